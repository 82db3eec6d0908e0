#pragma once
// Recursive lock and its scoped holder: a thread that holds a lock may take it again.
#include <mutex>

namespace lumo {

class CCriticalSection
{
public:
    void Lock() { mutex_.lock(); }
    void Unlock() { mutex_.unlock(); }
    bool TryLock() { return mutex_.try_lock(); }
    // BasicLockable, so std::scoped_lock and std::unique_lock work too.
    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }
    bool try_lock() { return mutex_.try_lock(); }

private:
    std::recursive_mutex mutex_;
};

class CAutoLock
{
public:
    explicit CAutoLock(CCriticalSection& section) : section_(section) { section_.Lock(); }
    ~CAutoLock() { section_.Unlock(); }
    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;

private:
    CCriticalSection& section_;
};

} // namespace lumo
