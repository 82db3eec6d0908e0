#pragma once
// One running copy of the program per user: a lock file and a local server, both named from
// "LUMOEDIT-" and a fixed GUID, in the user's runtime directory. A second start asks the first
// to come to the front over the server and ends. A copy that holds the lock without answering
// is busy, most often closing and writing a large catalog or settings file: the second start
// keeps asking and keeps trying the lock, and runs as soon as the lock is free, for a bounded
// time. Where no lock can be made at all (the runtime directory cannot be written), no other
// copy can hold one either: the program runs unguarded.
#include <functional>

#include <QByteArray>
#include <QLocalSocket>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include "app/localsocketpath.h"
#include "platform/clock.h"

class QLocalServer;

namespace lumo {

class CSingleInstance final : public QObject
{
    Q_OBJECT

public:
    // How long a second start waits for the first copy's answer before it tells the user that
    // it waits.
    static constexpr TickMs kAnswerTimeoutMs = 200;
    // How long a second start waits at most for the running copy to answer or to end.
    static constexpr TickMs kGiveUpMs = 30000;
    // How often a waiting start tries the lock again.
    static constexpr int kRetryIntervalMs = 100;
    // The only request is one short line; a connection that sends more without a line break is
    // dropped.
    static constexpr qint64 kMaxRequestBytes = 1024;

    enum class Outcome
    {
        Undecided,
        // This is the only copy: the lock is taken and the server answers from now on (or no
        // lock can be made at all).
        Alone,
        // The running copy answered; it was asked to come to the front.
        HandedOver,
        // The running copy neither answered nor let go of the lock within kGiveUpMs.
        GaveUp,
        // The user stopped the wait.
        Cancelled,
    };
    Q_ENUM(Outcome)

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

    // The whole check: Start, then an event loop of its own until the outcome is decided.
    Outcome Claim();
    // Takes the lock when it is free, else asks the running copy; while undecided, Poll runs
    // every kRetryIntervalMs until Decided. The waits are measured on the program's tick.
    void Start();
    // One step of the wait: the lock tried again, the question asked again when it went
    // unheard, the time checked.
    void Poll();
    // Ends an undecided wait as Cancelled.
    void Cancel();
    Outcome GetOutcome() const { return outcome_; }

    QString GetLockFilePath() const { return lock_.fileName(); }
    // The process that holds the lock, or 0 when it cannot be read.
    qint64 GetLockHolder() const;

    // This copy answers a second start only while condition holds (always, when it is empty):
    // a copy whose windows have closed has nothing to bring to the front, and the second start
    // waits for its end instead.
    void SetAnswerCondition(std::function<bool()> condition);

signals:
    // A second start asked this copy to come to the front.
    void ActivationRequested();
    // The running copy has not answered within kAnswerTimeoutMs: the wait goes on.
    void WaitingForRunningCopy();
    void Decided(lumo::CSingleInstance::Outcome outcome);

private:
    // True when this copy may run: the lock taken (the server then listens), or no lock can
    // be made at all.
    bool TryLock();
    void Listen();
    void Ask();
    void OnAnswerReadable();
    void Decide(Outcome outcome);
    void OnNewConnection();

    QString serverPath_;
    CLocalSocketPath serverAddress_;
    QLockFile lock_;
    QLocalServer* server_ = nullptr;
    std::function<bool()> answerCondition_;

    Outcome outcome_ = Outcome::Undecided;
    TickMs waitStart_ = 0;
    bool toldWaiting_ = false;
    QLocalSocket asker_;
    QByteArray answer_;
    QTimer retry_;
};

} // namespace lumo
