#include "app/singleinstance.h"

#include <fstream>

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace lumo {
namespace {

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

CSingleInstance::CSingleInstance(QString directory, QString name, QObject* parent)
    : QObject(parent),
      serverPath_(QDir(directory.isEmpty() ? RuntimeDirectory() : directory).filePath(name)),
      serverAddress_(serverPath_), lock_(serverPath_ + QLatin1String(kLockSuffix))
{
    lock_.setStaleLockTime(0);
}

CSingleInstance::~CSingleInstance()
{
    if (server_) {
        server_->close();
        lock_.unlock();
    }
}

bool CSingleInstance::Claim()
{
    if (server_ || unguarded_)
        return true;
    if (!lock_.tryLock(0)) {
        if (lock_.error() == QLockFile::LockFailedError) {
            otherAnswered_ = AskRunningInstance();
            return false;
        }
        qWarning("LUMOedit: cannot make the lock file %s%s; running without the check for "
                 "another running copy",
                 qPrintable(serverPath_), kLockSuffix);
        unguarded_ = true;
        return true;
    }
    // A copy that crashed may have left its server behind.
    QLocalServer::removeServer(serverAddress_.Address());
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(serverAddress_.Address())) {
        // Without the server later starts cannot reach us, but this copy still runs alone.
        qWarning("LUMOedit: %s", qPrintable(server->errorString()));
    }
    connect(server, &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
    server_ = server;
    return true;
}

bool CSingleInstance::AskRunningInstance()
{
    QDeadlineTimer deadline(kAnswerTimeoutMs);
    QLocalSocket socket;
    socket.connectToServer(serverAddress_.Address());
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
        return false;
    socket.write(AreYouMeMessage() + '\n');
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
        return false;
    QByteArray answer;
    while (!answer.contains('\n')) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0 || !socket.waitForReadyRead(static_cast<int>(left)))
            return false;
        answer += socket.readAll();
    }
    return answer.trimmed() == AreYouMeMessage();
}

void CSingleInstance::OnNewConnection()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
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
            if (socket->readLine().trimmed() != AreYouMeMessage()) {
                socket->disconnectFromServer();
                return;
            }
            socket->write(AreYouMeMessage() + '\n');
            socket->flush();
            emit ActivationRequested();
        });
    }
}

} // namespace lumo
