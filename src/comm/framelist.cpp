/*
 * Keeps window pointers in numbered slots under one lock and delivers posts, direct calls and
 * close requests to them. Posts go out while the lock is held, whereas direct calls work from a
 * snapshot and recheck each entry just before using it, because a handler may change the list.
 * Some methods call others that take the same lock, so the lock must allow the same thread to
 * enter it again.
 */
#include "comm/framelist.h"

#include <algorithm>

namespace lumo {

std::uint32_t CFrameList::RegisterFrame(MessageSink* frame)
{
    if (frame == nullptr)
        return kNoIndex;
    CAutoLock hold(lock_);
    const auto known = std::find(frames_.begin(), frames_.end(), frame);
    if (known != frames_.end())
        return static_cast<std::uint32_t>(known - frames_.begin());
    // Also applies when the list has emptied in between: the next frame to register becomes the
    // main frame.
    if (mainFrame_ == nullptr)
        mainFrame_ = frame;
    const auto free = std::find(frames_.begin(), frames_.end(), nullptr);
    if (free != frames_.end()) {
        *free = frame;
        return static_cast<std::uint32_t>(free - frames_.begin());
    }
    frames_.push_back(frame);
    return static_cast<std::uint32_t>(frames_.size() - 1);
}

void CFrameList::UnregisterFrame(MessageSink* frame)
{
    if (frame == nullptr)
        return;
    CAutoLock hold(lock_);
    // The slot is set to null rather than erased, since erasing would shift the indexes of later
    // frames. With A, B, C registered, removing B leaves C at 2 and the next frame gets 1.
    std::replace(frames_.begin(), frames_.end(), frame, static_cast<MessageSink*>(nullptr));
    // The main-frame pointer never outlives the frame it names.
    if (mainFrame_ == frame) {
        const auto other = std::find_if(frames_.begin(), frames_.end(),
                                        [](const MessageSink* f) { return f != nullptr; });
        mainFrame_ = other != frames_.end() ? *other : nullptr;
    }
}

std::uint32_t CFrameList::GetFrameIndex(const MessageSink* frame) const
{
    CAutoLock hold(lock_);
    const auto found = std::find(frames_.begin(), frames_.end(), frame);
    // Searching for null would find an empty slot, so null has to be refused explicitly.
    if (frame == nullptr || found == frames_.end())
        return kNoIndex;
    return static_cast<std::uint32_t>(found - frames_.begin());
}

bool CFrameList::IsRegistered(const MessageSink* frame) const
{
    return GetFrameIndex(frame) != kNoIndex;
}

std::size_t CFrameList::GetFrameCount() const
{
    CAutoLock hold(lock_);
    return static_cast<std::size_t>(
        std::count_if(frames_.begin(), frames_.end(), [](const MessageSink* f) { return f; }));
}

std::vector<MessageSink*> CFrameList::GetFrames() const
{
    CAutoLock hold(lock_);
    std::vector<MessageSink*> frames;
    for (MessageSink* frame : frames_) {
        if (frame != nullptr)
            frames.push_back(frame);
    }
    return frames;
}

MessageSink* CFrameList::GetMainFrame() const
{
    CAutoLock hold(lock_);
    return mainFrame_;
}

void CFrameList::SetMainFrame(MessageSink* frame)
{
    CAutoLock hold(lock_);
    // IsRegistered locks again inside this lock; holding it throughout keeps the frame from being
    // unregistered between the test and the assignment.
    if (frame != nullptr && frame != mainFrame_ && IsRegistered(frame))
        mainFrame_ = frame;
}

// Only the main role moves, to the lowest occupied slot other than this one; the frame itself
// stays registered.
void CFrameList::ReplaceMainFrame(MessageSink* frame)
{
    CAutoLock hold(lock_);
    if (frame == nullptr || frame != mainFrame_)
        return;
    for (MessageSink* other : frames_) {
        if (other != nullptr && other != frame) {
            mainFrame_ = other;
            return;
        }
    }
}

void CFrameList::PostToAllFrames(std::uint32_t message, WPARAM wParam, LPARAM lParam) const
{
    CAutoLock hold(lock_);
    for (MessageSink* frame : frames_) {
        if (frame != nullptr)
            frame->PostMessage(message, wParam, lParam);
    }
}

std::vector<CFrameList::Entry> CFrameList::FrameSinks() const
{
    CAutoLock hold(lock_);
    std::vector<Entry> sinks;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        // The cast yields null both for an empty slot and for a sink that is not a FrameSink, so
        // one test drops both.
        if (auto* frame = dynamic_cast<FrameSink*>(frames_[i]))
            sinks.push_back({static_cast<std::uint32_t>(i), frame});
    }
    return sinks;
}

bool CFrameList::StillRegistered(const Entry& entry) const
{
    CAutoLock hold(lock_);
    // Slot and pointer must both match, so a frame that re-registered into another slot during the
    // loop is skipped.
    return entry.index < frames_.size() && frames_[entry.index] == entry.frame;
}

void CFrameList::SendToAllFrames(std::uint32_t message, WPARAM wParam, LPARAM lParam) const
{
    // The snapshot is taken once, so a frame registered by a handler during the loop does not get
    // this message.
    for (const Entry& entry : FrameSinks()) {
        if (StillRegistered(entry))
            entry.frame->SendMessage(message, wParam, lParam);
    }
}

void CFrameList::EnableAllFrames(bool enable) const
{
    for (const Entry& entry : FrameSinks()) {
        if (StillRegistered(entry))
            entry.frame->EnableFrame(enable);
    }
}

void CFrameList::CloseAllFrames(const std::function<void()>& dispatchPending) const
{
    // The main frame is fixed before any close request, because closing frames can change it. With
    // A as main frame and B, C open, the order is B, dispatch, C, dispatch, A.
    const MessageSink* main = GetMainFrame();
    FrameSink* mainSink = nullptr;
    for (const Entry& entry : FrameSinks()) {
        if (entry.frame == main) {
            mainSink = entry.frame;
            continue;
        }
        if (!StillRegistered(entry))
            continue;
        entry.frame->PostCloseRequest();
        if (dispatchPending)
            dispatchPending();
    }
    // dispatchPending may have unregistered the main frame meanwhile, so it is looked up again
    // before use.
    if (mainSink != nullptr && IsRegistered(mainSink))
        mainSink->PostCloseRequest();
}

CFrameList& GlobalFrameList()
{
    static CFrameList list;
    return list;
}

} // namespace lumo
