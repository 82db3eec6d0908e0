/*
 * Decides whether this start may run, using a lock file for the decision and a local socket for
 * the talk between copies. Start and then the retry timer drive Poll, which tries the lock, checks
 * the time and asks the running copy, until Decide records one outcome and stops the rest. The
 * copy that gets the lock becomes the listener and answers later starts through OnNewConnection.
 * Everything runs on the event loop, so one must be turning for a wait to progress; Claim brings
 * its own.
 */
#include "app/singleinstance.h"

#include <fstream>

#include <QDir>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace lumo {
namespace {

// Two copies find each other only when they build the same name and send the same message, so
// changing either constant makes a new build blind or mute to an older one still running.
constexpr char kInstanceGuid[] = "7f3c2a9e-5b1d-4e8a-9c6f-2d4b8e1a3f57";
constexpr char kAreYouMe[] = "UWM_ARE_YOU_ME-{c41e8b2d-93a7-4f05-b6d2-58e1f0a9c734}";
constexpr qsizetype kMaxNamePart = 64;
constexpr char kLockSuffix[] = ".lock";

QString RuntimeDirectory()
{
    QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (directory.isEmpty())
        directory = QDir::tempPath();
    return directory;
}

// Wayland is asked first, since a Wayland session often sets DISPLAY too for X programs. An empty
// variable counts as unset.
QString DisplayName()
{
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

} // namespace

QString CSingleInstance::InstanceName()
{
    return MakeUniqueName(QStringLiteral("LUMOEDIT-") + QLatin1String(kInstanceGuid), 0);
}

QByteArray CSingleInstance::AreYouMeMessage()
{
    return QByteArray(kAreYouMe);
}

// With scope 1 and only DISPLAY=":0" set, "base" becomes "base-:0". Scope 2 writes two fields of
// eight hex digits, the first always zero: session 3 gives "base-0000000000000003". When the
// system cannot supply the part, base comes back unchanged.
QString CSingleInstance::MakeUniqueName(const QString& base, int scope)
{
    switch (scope) {
    case 1: {
        const QString display = DisplayName();
        return display.isEmpty() ? base : base + u'-' + display;
    }
    case 2: {
        std::ifstream session("/proc/self/sessionid");
        unsigned long id = 0;
        if (!(session >> id))
            return base;
        return base + QStringLiteral("-%1%2")
                          .arg(0, 8, 16, QLatin1Char('0'))
                          .arg(id, 8, 16, QLatin1Char('0'));
    }
    case 3: {
        const passwd* user = ::getpwuid(::getuid());
        if (!user || !user->pw_name)
            return base;
        // One byte longer than the size passed on and zeroed, so the text is terminated even if
        // the call fills all it was given. Linux reports "(none)" for an unset domain; it is made
        // empty, which gives "base--user".
        char domain[kMaxNamePart + 1] = {};
        if (::getdomainname(domain, kMaxNamePart) != 0 || QByteArray(domain) == "(none)")
            domain[0] = '\0';
        return base + QStringLiteral("-%1-%2").arg(
                          QString::fromLocal8Bit(domain).left(kMaxNamePart),
                          QString::fromLocal8Bit(user->pw_name).left(kMaxNamePart));
    }
    default:
        return base;
    }
}

// The lock and the address are both built from serverPath_, so that member must stay declared
// before them: members are initialized in the order of declaration.
CSingleInstance::CSingleInstance(QString directory, QString name, QObject* parent)
    : QObject(parent),
      serverPath_(QDir(directory.isEmpty() ? RuntimeDirectory() : directory).filePath(name)),
      serverAddress_(serverPath_), lock_(serverPath_ + QLatin1String(kLockSuffix))
{
    // The lock is held for as long as the program runs, so its age must not count against it; with
    // Qt's default of 30 seconds another start could take it from a living copy. A holder that has
    // died is still recognized by its process id.
    lock_.setStaleLockTime(0);
    retry_.setInterval(kRetryIntervalMs);
    connect(&retry_, &QTimer::timeout, this, &CSingleInstance::Poll);
    // The line break ends the question: the listening side does not act before it has a whole
    // line.
    connect(&asker_, &QLocalSocket::connected, this,
            [this] { asker_.write(AreYouMeMessage() + '\n'); });
    connect(&asker_, &QLocalSocket::readyRead, this, &CSingleInstance::OnAnswerReadable);
}

CSingleInstance::~CSingleInstance()
{
    asker_.abort();
    if (server_) {
        // The server goes before the lock. In the other order a waiting start could take the lock
        // and listen at the same address, and closing this server would then remove the new copy's
        // socket file.
        server_->close();
        lock_.unlock();
    }
}

CSingleInstance::Outcome CSingleInstance::Claim()
{
    QEventLoop loop;
    // Connected before Start, which may decide at once. A quit sent before exec is lost, hence the
    // check of outcome_ below: without it the loop would wait for a signal that has already
    // passed.
    connect(this, &CSingleInstance::Decided, &loop, &QEventLoop::quit);
    Start();
    if (outcome_ == Outcome::Undecided)
        loop.exec();
    return outcome_;
}

void CSingleInstance::Start()
{
    if (outcome_ != Outcome::Undecided)
        return;
    // Set before the first Poll, which measures the wait from it.
    waitStart_ = GetTickCount64();
    Poll();
    if (outcome_ == Outcome::Undecided)
        retry_.start();
}

// The lock is tried before the time is checked, so a lock freed at the last moment still wins over
// giving up. With a free event loop, the polls near 0 and 100 ms only ask, the one near 200 ms
// also emits WaitingForRunningCopy, once, and the first at 30000 ms or later gives up.
void CSingleInstance::Poll()
{
    if (outcome_ != Outcome::Undecided)
        return;
    if (TryLock()) {
        Decide(Outcome::Alone);
        return;
    }
    const TickMs waited = GetTickCount64() - waitStart_;
    if (waited >= kGiveUpMs) {
        Decide(Outcome::GaveUp);
        return;
    }
    if (waited >= kAnswerTimeoutMs && !toldWaiting_) {
        toldWaiting_ = true;
        emit WaitingForRunningCopy();
    }
    Ask();
}

void CSingleInstance::Cancel()
{
    if (outcome_ == Outcome::Undecided)
        Decide(Outcome::Cancelled);
}

qint64 CSingleInstance::GetLockHolder() const
{
    qint64 process = 0;
    QString host;
    QString application;
    return lock_.getLockInfo(&process, &host, &application) ? process : 0;
}

void CSingleInstance::SetAnswerCondition(std::function<bool()> condition)
{
    answerCondition_ = std::move(condition);
}

bool CSingleInstance::TryLock()
{
    // A timeout of 0 keeps the event loop free; the waiting is done by the timer.
    if (lock_.tryLock(0)) {
        Listen();
        return true;
    }
    // This error means that another process holds the lock. Any other means that no lock can be
    // made, and the copy runs without a server, leaving server_ null.
    if (lock_.error() == QLockFile::LockFailedError)
        return false;
    qWarning("LUMOedit: cannot make the lock file %s; running without the check for another "
             "running copy",
             qPrintable(GetLockFilePath()));
    return true;
}

// Call only with the lock held: removing the server deletes the socket file, which without the
// lock could belong to a living copy.
void CSingleInstance::Listen()
{
    // A copy that crashed may have left its server behind.
    QLocalServer::removeServer(serverAddress_.Address());
    auto* server = new QLocalServer(this);
    // Restricts the socket to the same user; it takes effect only when set before listen.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(serverAddress_.Address())) {
        // Without the server later starts cannot reach us, but this copy still runs alone.
        qWarning("LUMOedit: %s", qPrintable(server->errorString()));
    }
    connect(server, &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
    server_ = server;
}

void CSingleInstance::Ask()
{
    // A question already on its way is answered when the busy copy gets to it; only one that
    // was refused or cut off is asked again.
    if (asker_.state() != QLocalSocket::UnconnectedState)
        return;
    // Drops what a broken connection left, so that half an old answer is not joined to the new
    // one.
    answer_.clear();
    asker_.connectToServer(serverAddress_.Address());
}

// An answer may arrive in pieces, so it is gathered until a line break shows. Too long or wrong an
// answer aborts the connection, which leaves the socket unconnected and lets the next Poll ask
// again.
void CSingleInstance::OnAnswerReadable()
{
    answer_ += asker_.read(kMaxRequestBytes - answer_.size());
    if (!answer_.contains('\n')) {
        if (answer_.size() >= kMaxRequestBytes)
            asker_.abort();
        return;
    }
    if (answer_.trimmed() == AreYouMeMessage())
        Decide(Outcome::HandedOver);
    else
        asker_.abort();
}

// The outcome is stored before anything else, so a Poll or Cancel set off by the steps after it
// finds the matter decided and does nothing.
void CSingleInstance::Decide(Outcome outcome)
{
    outcome_ = outcome;
    retry_.stop();
    asker_.abort();
    emit Decided(outcome);
}

void CSingleInstance::OnNewConnection()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Caps what Qt holds for one connection. A full buffer without a line break could never
        // become a request, so the handler below drops it.
        socket->setReadBufferSize(kMaxRequestBytes);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() >= kMaxRequestBytes) {
                    socket->abort();
                    socket->deleteLater();
                }
                return;
            }
            // Without an answer the second start goes on waiting, for this copy's end.
            if (socket->readLine().trimmed() != AreYouMeMessage() ||
                (answerCondition_ && !answerCondition_())) {
                socket->disconnectFromServer();
                return;
            }
            socket->write(AreYouMeMessage() + '\n');
            // The answer is pushed out before the signal, whose receivers may be slow to bring up
            // a window while the other start is still waiting.
            socket->flush();
            emit ActivationRequested();
        });
    }
}

} // namespace lumo
