#pragma once
// A kernel-style event over eventfd. A manual-reset event stays set until Reset(); an
// auto-reset event wakes one waiter and is reset by that wake. Waiting goes through
// WaitForObjects (wait.h), which can wait on events and sockets together.
namespace lumo {

class Event
{
public:
    explicit Event(bool manualReset = false, bool initiallySet = false);
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // False when the kernel refused the descriptor; such an event never fires.
    bool IsValid() const { return fd_ >= 0; }
    bool IsManualReset() const { return manualReset_; }

    void Set();
    void Reset();
    // Waits up to timeoutMs (negative: without limit); consumes an auto-reset event.
    bool Wait(int timeoutMs);

    // For the wait: the descriptor is readable while the event is set.
    int Fd() const { return fd_; }
    // For the wait: claims a readable event. A manual-reset event is left set; an auto-reset
    // event is consumed, and false means another waiter took it first.
    bool Claim();

private:
    int fd_ = -1;
    bool manualReset_;
};

} // namespace lumo
