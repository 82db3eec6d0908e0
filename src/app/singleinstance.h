#pragma once
// One running copy of the program per user: a lock file and a local server, both named from
// "LUMOEDIT-" and a fixed GUID, in the user's runtime directory. A second start asks the first
// to come to the front over the server and ends. Where no lock can be made at all (the runtime
// directory cannot be written), no other copy can hold one either: the program runs unguarded.
#include <memory>

#include <QLockFile>
#include <QObject>
#include <QString>

#include "app/localsocketpath.h"

class QLocalServer;

namespace lumo {

class CSingleInstance final : public QObject
{
    Q_OBJECT

public:
    // How long a second start waits for the first copy's answer.
    static constexpr int kAnswerTimeoutMs = 200;
    // The only request is one short line; a connection that sends more without a line break is
    // dropped.
    static constexpr qint64 kMaxRequestBytes = 1024;

    // The base name of the lock and the server.
    static QString InstanceName();
    // The question a second start asks, and the answer that shows the first copy is this
    // program: "UWM_ARE_YOU_ME-" and a fixed GUID in braces.
    static QByteArray AreYouMeMessage();
    // base, extended by scope: 0 unchanged; 1 the display; 2 the login session; 3 the domain
    // and the user. Anything else unchanged.
    static QString MakeUniqueName(const QString& base, int scope);

    // directory: where the lock and the server live (default: the user's runtime directory).
    explicit CSingleInstance(QString directory = {}, QString name = InstanceName(),
                             QObject* parent = nullptr);
    ~CSingleInstance() override;

    // True when this is the only copy: the lock is taken and the server answers from now on;
    // also true, with a warning, when the lock cannot be made at all. False when another copy
    // holds the lock; it was asked to come to the front.
    bool Claim();
    // After a false Claim: whether the running copy answered in time.
    bool OtherAnswered() const { return otherAnswered_; }

signals:
    // A second start asked this copy to come to the front.
    void ActivationRequested();

private:
    bool AskRunningInstance();
    void OnNewConnection();

    QString serverPath_;
    CLocalSocketPath serverAddress_;
    QLockFile lock_;
    QLocalServer* server_ = nullptr;
    bool unguarded_ = false;
    bool otherAnswered_ = false;
};

} // namespace lumo
