#pragma once
// The open main windows, in one locked list, so that any thread can post to all of them.
// A window's slot position is its frame index (it names the window's profile section); a
// closed window leaves its slot empty and the next window to register takes the lowest one.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/autolock.h"
#include "platform/messagesink.h"

namespace lumo {

// What the user-interface thread can do at once with a main window. A window that implements
// it takes part in sends, enabling and closing; a plain MessageSink only receives posts.
class FrameSink : public MessageSink
{
public:
    // Runs the window's handler now, on the calling (user-interface) thread.
    virtual LPARAM SendMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void EnableFrame(bool enable) = 0;
    // Asks the window to close (posted, like a close request).
    virtual void PostCloseRequest() = 0;
};

class CFrameList
{
public:
    static constexpr std::uint32_t kNoIndex = 0xFFFFFFFF;

    CFrameList() = default;
    CFrameList(const CFrameList&) = delete;
    CFrameList& operator=(const CFrameList&) = delete;

    // Takes the lowest free slot; the first frame registered becomes the main frame. Returns
    // the frame index (the index it already has when registered twice); kNoIndex for null.
    std::uint32_t RegisterFrame(MessageSink* frame);
    // Empties the frame's slot. Once this returns, no post to the frame is in flight.
    void UnregisterFrame(MessageSink* frame);
    std::uint32_t GetFrameIndex(const MessageSink* frame) const;
    bool IsRegistered(const MessageSink* frame) const;
    std::size_t GetFrameCount() const;
    // The registered frames in list order.
    std::vector<MessageSink*> GetFrames() const;

    MessageSink* GetMainFrame() const;
    // A registered frame that is not the main frame becomes it.
    void SetMainFrame(MessageSink* frame);
    // When the frame is the main frame, the first other registered frame takes over (none:
    // unchanged).
    void ReplaceMainFrame(MessageSink* frame);

    // Posts to every registered frame in list order; safe from any thread. Posting runs no
    // handler, so it happens under the lock: a frame that unregistered gets nothing.
    void PostToAllFrames(std::uint32_t message, WPARAM wParam, LPARAM lParam) const;
    // User-interface thread only. Handlers run without the lock, over a copy of the list; a
    // frame that a handler unregistered meanwhile is skipped.
    void SendToAllFrames(std::uint32_t message, WPARAM wParam, LPARAM lParam) const;
    void EnableAllFrames(bool enable) const;
    // Close requests to every frame but the main frame, each followed by dispatchPending (the
    // caller's "run the queued messages"), then to the main frame.
    void CloseAllFrames(const std::function<void()>& dispatchPending) const;

private:
    struct Entry
    {
        std::uint32_t index;
        FrameSink* frame;
    };
    std::vector<Entry> FrameSinks() const;
    bool StillRegistered(const Entry& entry) const;

    mutable CCriticalSection lock_;
    std::vector<MessageSink*> frames_;
    MessageSink* mainFrame_ = nullptr;
};

// The program's list of main windows.
CFrameList& GlobalFrameList();

} // namespace lumo
