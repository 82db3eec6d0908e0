#pragma once
// A timer that reports its ticks with its own identifier, so one receiver can tell several
// timers apart: a first interval, then a repeat interval (or one tick only).
#include <functional>

#include <QObject>
#include <QTimer>

namespace lumo {

class CWndTimer final : public QObject
{
    Q_OBJECT

public:
    using Procedure = std::function<void(int identifier)>;

    static constexpr int kDefaultIntervalMs = 1000;

    // Takes the next default identifier of the process (the first timer gets 1).
    explicit CWndTimer(QObject* parent = nullptr);
    ~CWndTimer() override;

    // Stops the timer, then takes the settings: a negative repeat interval means the first
    // interval; an identifier of 0 or below means the default identifier. Tick is emitted
    // only while there is a target; the procedure gets every tick.
    void Setup(QObject* target, int firstMs, int repeatMs = -1, int identifier = 0,
               bool start = false, bool oneShot = false, Procedure procedure = {});

    // Nothing before Setup. Restarts a running timer; false when it could not start.
    bool Start();
    void Stop();
    void SetIntervals(int firstMs, int repeatMs);
    void SetProcedure(Procedure procedure);

    bool IsCreated() const { return created_; }
    bool IsRunning() const { return running_; }
    bool IsOneShot() const { return oneShot_; }
    int GetIdentifier() const { return identifier_; }
    int GetDefaultIdentifier() const { return defaultIdentifier_; }
    int GetFirstInterval() const { return firstMs_; }
    int GetRepeatInterval() const { return repeatMs_; }

    // Runs one tick as if the interval had ended (tests drive time with it).
    void FireForTest() { OnTimeout(); }

signals:
    void Tick(int identifier);

private:
    void OnTimeout();

    int defaultIdentifier_;
    bool created_ = false;
    QObject* target_ = nullptr;
    int identifier_ = 0;
    int firstMs_ = kDefaultIntervalMs;
    int repeatMs_ = kDefaultIntervalMs;
    bool oneShot_ = false;
    bool running_ = false;
    bool firstTickPending_ = false;
    unsigned starts_ = 0;
    Procedure procedure_;
    QTimer timer_;
};

} // namespace lumo
