#include "app/singleinstance.h"

#include <algorithm>
#include <ostream>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMetaEnum>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "support/eventwait.h"

namespace lumo {

void PrintTo(CSingleInstance::Outcome outcome, std::ostream* out)
{
    *out << QMetaEnum::fromType<CSingleInstance::Outcome>().valueToKey(static_cast<int>(outcome));
}

namespace {

using Outcome = CSingleInstance::Outcome;

constexpr int kPrimary = 0;
constexpr int kOtherAnswered = 1;
// How long a child copy may take to start or end: a sanitizer build on a loaded machine takes
// seconds. Only a fault waits this long.
constexpr int kChildWaitMs = 60000;

// Starts the second copy and keeps this one's event loop turning, so that it can answer.
int RunSecondCopy(const QString& directory)
{
    QProcess child;
    QElapsedTimer clock;
    clock.start();
    child.start(QStringLiteral(LUMO_SINGLE_INSTANCE_CHILD), {directory, QStringLiteral("claim")});
    if (!child.waitForStarted(kChildWaitMs))
        return -1;
    while (child.state() != QProcess::NotRunning && clock.elapsed() < kChildWaitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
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
        ASSERT_EQ(first.Claim(), Outcome::Alone);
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
            EXPECT_EQ(first.Claim(), Outcome::Alone);
            CSingleInstance second(directory);
            EXPECT_EQ(second.Claim(), Outcome::Alone) << "no copy holds the lock";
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
    ASSERT_EQ(first.Claim(), Outcome::Alone);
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

// A copy that holds the lock without answering is busy, most often closing. The second start
// asks once and gives it the answer's 200 ms, then says that it waits, and waits on up to the
// bound, all on the program's tick, which the test holds.
TEST(SingleInstance, ASilentFirstCopyHas200msToAnswerAndIsThenWaitedForUpToTheBound)
{
    FakeClock clock;
    ScopedClock useClock(clock);
    QTemporaryDir directory;
    const QString path = QDir(directory.path()).filePath(CSingleInstance::InstanceName());
    QLockFile lock(path + ".lock");
    ASSERT_TRUE(lock.tryLock(0));
    QLocalServer hung;
    ASSERT_TRUE(hung.listen(path)); // accepts, never answers

    CSingleInstance second(directory.path());
    int told = 0;
    QObject::connect(&second, &CSingleInstance::WaitingForRunningCopy, [&] { ++told; });
    const TickMs start = clock.Now();
    second.Start();
    QLocalSocket* asked = nullptr; // the holder's
    ASSERT_TRUE(test::WaitUntil([&] {
        if (!asked)
            asked = hung.nextPendingConnection();
        return asked && asked->canReadLine();
    }));
    EXPECT_EQ(asked->readLine().trimmed(), CSingleInstance::AreYouMeMessage());

    struct Step
    {
        TickMs at;
        int told;
        Outcome outcome;
    };
    const Step steps[] = {
        {0, 0, Outcome::Undecided},
        {CSingleInstance::kAnswerTimeoutMs - 1, 0, Outcome::Undecided},
        {CSingleInstance::kAnswerTimeoutMs, 1, Outcome::Undecided},
        {CSingleInstance::kGiveUpMs - 1, 1, Outcome::Undecided},
        {CSingleInstance::kGiveUpMs, 1, Outcome::GaveUp},
    };
    for (const Step& step : steps) {
        clock.Set(start + step.at);
        second.Poll();
        test::Settle();
        EXPECT_EQ(told, step.told) << "after " << step.at << " ms";
        EXPECT_EQ(second.GetOutcome(), step.outcome) << "after " << step.at << " ms";
    }
    EXPECT_FALSE(hung.hasPendingConnections()) << "the unanswered question stays the only one";
}

// A copy whose windows have all closed is on its way out and has nothing to bring to the
// front: it leaves the question unanswered, and the second start asks again until it gets an
// answer (a window opened again) or the lock.
TEST(SingleInstance, ACopyWithoutAWindowDoesNotTakeOverTheNextStart)
{
    QTemporaryDir directory;
    CSingleInstance first(directory.path());
    bool windowOpen = false;
    int questions = 0;
    first.SetAnswerCondition([&] {
        ++questions;
        return windowOpen;
    });
    ASSERT_EQ(first.Claim(), Outcome::Alone);
    int activations = 0;
    QObject::connect(&first, &CSingleInstance::ActivationRequested, [&] { ++activations; });

    // The tick stands still: the second start neither gives up nor tells of a wait meanwhile.
    FakeClock clock;
    ScopedClock useClock(clock);
    CSingleInstance second(directory.path());
    second.Start();
    test::WaitUntil(
        [&] { return questions >= 2 || second.GetOutcome() != Outcome::Undecided; });
    EXPECT_GE(questions, 2) << "asked again";
    EXPECT_EQ(second.GetOutcome(), Outcome::Undecided);
    EXPECT_EQ(activations, 0);

    windowOpen = true;
    ASSERT_TRUE(test::WaitUntil([&] { return second.GetOutcome() != Outcome::Undecided; }));
    EXPECT_EQ(second.GetOutcome(), Outcome::HandedOver);
    EXPECT_EQ(activations, 1);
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
        EXPECT_EQ(second.Claim(), Outcome::HandedOver) << "the holder still runs";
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
