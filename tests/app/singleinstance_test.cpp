#include "app/singleinstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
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

// Starts the second copy and keeps this one's event loop turning, so that it can answer.
int RunSecondCopy(const QString& directory, qint64* elapsedMs = nullptr)
{
    QProcess child;
    QElapsedTimer clock;
    clock.start();
    child.start(QStringLiteral(LUMO_SINGLE_INSTANCE_CHILD), {directory, QStringLiteral("claim")});
    if (!child.waitForStarted(5000))
        return -1;
    while (child.state() != QProcess::NotRunning && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    if (elapsedMs)
        *elapsedMs = clock.elapsed();
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

TEST(SingleInstance, ASecondCopyAsksTheFirstToTheFrontAndEnds)
{
    QTemporaryDir directory;
    CSingleInstance first(directory.path());
    ASSERT_TRUE(first.Claim());
    int activations = 0;
    QObject::connect(&first, &CSingleInstance::ActivationRequested, [&] { ++activations; });

    EXPECT_EQ(RunSecondCopy(directory.path()), kOtherAnswered);
    test::WaitUntil([&] { return activations != 0; });
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(RunSecondCopy(directory.path()), kOtherAnswered) << "and again";
}

TEST(SingleInstance, AFirstCopyThatDoesNotAnswerIsGivenUpAfter200ms)
{
    QTemporaryDir directory;
    const QString path = QDir(directory.path()).filePath(CSingleInstance::InstanceName());
    QLockFile lock(path + ".lock");
    ASSERT_TRUE(lock.tryLock(0));
    QLocalServer hung;
    ASSERT_TRUE(hung.listen(path)); // accepts, never answers
    qint64 elapsed = 0;
    EXPECT_EQ(RunSecondCopy(directory.path(), &elapsed), kOtherSilent);
    // The start of the child on a loaded machine included; far below the ten seconds waited.
    EXPECT_LT(elapsed, 5000);
}

TEST(SingleInstance, ACrashedCopyDoesNotKeepTheNextOneOut)
{
    QTemporaryDir directory;
    QProcess holder;
    holder.start(QStringLiteral(LUMO_SINGLE_INSTANCE_CHILD),
                 {directory.path(), QStringLiteral("hold")});
    ASSERT_TRUE(holder.waitForReadyRead(5000));
    ASSERT_EQ(holder.readAll().trimmed(), "held");
    {
        CSingleInstance second(directory.path());
        EXPECT_FALSE(second.Claim()) << "the holder still runs";
    }
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(5000));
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
