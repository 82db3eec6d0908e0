#include "app/singleinstance.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/eventwait.h"

namespace lumo {
namespace {

constexpr int kPrimary = 0;
constexpr int kOtherAnswered = 1;
constexpr int kOtherSilent = 2;
// How long a child copy may take to start or end: a sanitizer build on a loaded machine takes
// seconds. Only a fault waits this long.
constexpr int kChildWaitMs = 60000;
// What the toolkit's socket waits take when given no time-out.
constexpr int kToolkitDefaultWaitMs = 30000;

// Starts the second copy and keeps this one's event loop turning, so that it can answer.
// claimMs receives how long the second copy's claim took, its start-up left out.
int RunSecondCopy(const QString& directory, qint64* claimMs = nullptr)
{
    QProcess child;
    QElapsedTimer clock;
    clock.start();
    child.start(QStringLiteral(LUMO_SINGLE_INSTANCE_CHILD), {directory, QStringLiteral("claim")});
    if (!child.waitForStarted(kChildWaitMs))
        return -1;
    while (child.state() != QProcess::NotRunning && clock.elapsed() < kChildWaitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    if (claimMs) {
        bool read = false;
        *claimMs = child.readAllStandardOutput().trimmed().toLongLong(&read);
        if (!read)
            *claimMs = -1;
    }
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

// A runtime folder below root whose path is length characters long.
QString FolderOfLength(const QTemporaryDir& root, qsizetype length)
{
    QString path = root.path() + QStringLiteral("/runtime-");
    path += QString(std::max<qsizetype>(length - path.size(), 1), u'r');
    return QDir().mkpath(path) ? path : QString();
}

TEST(SingleInstance, ASecondCopyAsksTheFirstToTheFrontAndEnds)
{
    QTemporaryDir root;
    // A socket address holds about a hundred bytes: a long runtime folder leaves no room for
    // the server's name in it.
    for (const QString& directory : {root.path(), FolderOfLength(root, 100)}) {
        SCOPED_TRACE(directory.toStdString());
        ASSERT_FALSE(directory.isEmpty());
        CSingleInstance first(directory);
        ASSERT_TRUE(first.Claim());
        int activations = 0;
        QObject::connect(&first, &CSingleInstance::ActivationRequested, [&] { ++activations; });

        EXPECT_EQ(RunSecondCopy(directory), kOtherAnswered);
        test::WaitUntil([&] { return activations != 0; });
        EXPECT_EQ(activations, 1);
        EXPECT_EQ(RunSecondCopy(directory), kOtherAnswered) << "and again";
    }
}

// A lock that cannot even be made is no sign of another copy: nothing could hold it.
TEST(SingleInstance, AnUnusableRuntimeFolderLeavesTheProgramRunningUnguarded)
{
    QTemporaryDir root;
    const QString file = QDir(root.path()).filePath("file");
    {
        QFile plain(file);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    // Unusable for root too, who may write into read-only folders.
    for (const QString& directory : {file, file + QStringLiteral("/runtime")}) {
        SCOPED_TRACE(directory.toStdString());
        QStringList warnings;
        {
            static QStringList* seen = nullptr;
            seen = &warnings;
            const QtMessageHandler previous =
                qInstallMessageHandler([](QtMsgType, const QMessageLogContext&,
                                          const QString& text) { seen->append(text); });
            CSingleInstance first(directory);
            EXPECT_TRUE(first.Claim());
            CSingleInstance second(directory);
            EXPECT_TRUE(second.Claim()) << "no copy holds the lock";
            EXPECT_FALSE(second.OtherAnswered());
            qInstallMessageHandler(previous);
        }
        ASSERT_EQ(warnings.size(), 2) << warnings.join(u'\n').toStdString();
        EXPECT_TRUE(warnings.front().contains(directory)) << warnings.front().toStdString();
    }
    EXPECT_EQ(RunSecondCopy(file), kPrimary) << "a second start runs as well";
}

// A client that sends an endless line is cut off instead of filling the program's memory.
TEST(SingleInstance, AnEndlessRequestIsCutOff)
{
    QTemporaryDir directory;
    CSingleInstance first(directory.path());
    ASSERT_TRUE(first.Claim());
    int activations = 0;
    QObject::connect(&first, &CSingleInstance::ActivationRequested, [&] { ++activations; });

    QLocalSocket client;
    client.connectToServer(QDir(directory.path()).filePath(CSingleInstance::InstanceName()));
    ASSERT_TRUE(client.waitForConnected(kChildWaitMs));
    const QByteArray chunk(64 * 1024, 'x');
    bool cutOff = test::WaitUntil([&] {
        if (client.state() != QLocalSocket::ConnectedState)
            return true;
        if (client.bytesToWrite() < chunk.size())
            client.write(chunk);
        return false;
    });
    EXPECT_TRUE(cutOff);
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(RunSecondCopy(directory.path()), kOtherAnswered) << "and still answers";
}

TEST(SingleInstance, AFirstCopyThatDoesNotAnswerIsGivenUpAfter200ms)
{
    QTemporaryDir directory;
    const QString path = QDir(directory.path()).filePath(CSingleInstance::InstanceName());
    QLockFile lock(path + ".lock");
    ASSERT_TRUE(lock.tryLock(0));
    QLocalServer hung;
    ASSERT_TRUE(hung.listen(path)); // accepts, never answers
    qint64 claimMs = -1;
    EXPECT_EQ(RunSecondCopy(directory.path(), &claimMs), kOtherSilent);
    // The claim waits 200 ms for the answer; only a copy that sat out a wait of the toolkit's
    // own (30 s by default) takes that long.
    RecordProperty("claim_ms", static_cast<int>(claimMs));
    EXPECT_GE(claimMs, 0);
    EXPECT_LT(claimMs, kToolkitDefaultWaitMs);
}

TEST(SingleInstance, ACrashedCopyDoesNotKeepTheNextOneOut)
{
    QTemporaryDir directory;
    QProcess holder;
    holder.start(QStringLiteral(LUMO_SINGLE_INSTANCE_CHILD),
                 {directory.path(), QStringLiteral("hold")});
    ASSERT_TRUE(holder.waitForReadyRead(kChildWaitMs));
    ASSERT_EQ(holder.readAll().trimmed(), "held");
    {
        CSingleInstance second(directory.path());
        EXPECT_FALSE(second.Claim()) << "the holder still runs";
    }
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(kChildWaitMs));
    EXPECT_EQ(RunSecondCopy(directory.path()), kPrimary) << "the lock of a dead copy is stale";
}

TEST(SingleInstance, UniqueNames)
{
    const QString base = CSingleInstance::InstanceName();
    EXPECT_TRUE(base.startsWith("LUMOEDIT-"));
    EXPECT_EQ(base.size(), 9 + 36);
    EXPECT_EQ(CSingleInstance::MakeUniqueName(base, 0), base);
    EXPECT_EQ(CSingleInstance::MakeUniqueName(base, 7), base);
    EXPECT_TRUE(CSingleInstance::MakeUniqueName(base, 3).startsWith(base + "-"));
    EXPECT_EQ(CSingleInstance::AreYouMeMessage().size(), 15 + 38);
}

} // namespace
} // namespace lumo
