#pragma once
// A fake device on a leased loopback address and a session thread that logs in to it as
// "admin" and polls it, as a main window runs them: the session's posts to all windows reach
// onMessage through a main window's message sink, on the event loop. The test's fake main
// window posts there too, so a view sees its own announcements.
#include <cstdint>
#include <functional>

#include <gtest/gtest.h>

#include "comm/enginecommand.h"
#include "comm/framelist.h"
#include "comm/lumsession.h"
#include "comm/sessiondriver.h"
#include "model/devicelogin.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "qtplatform/qtmessagesink.h"
#include "sim/simdevice.h"
#include "support/fakeframecontext.h"
#include "support/loopbacklease.h"
#include "support/recordingsink.h"

namespace lumo::test {

class RoadDevice
{
public:
    using Handler = std::function<void(std::uint32_t, WPARAM, LPARAM)>;

    RoadDevice(std::uint8_t type, Handler onMessage)
        : simDevice(sim::MakeSampleState(type)), window(std::move(onMessage))
    {
        settings.SetAutoConnect(true);
        lease = StartOnLoopback(simDevice);
    }
    ~RoadDevice() { Stop(); }

    // Routes the session and the fake main window to the sink; false when nothing listens on
    // the device's address.
    bool Connect(FakeFrameContext& frame)
    {
        if (!lease)
            return false;
        frame.onPostToAll = [this](std::uint32_t message, WPARAM wParam, LPARAM lParam) {
            window.Sink().PostMessage(message, wParam, lParam);
        };
        frames.RegisterFrame(&window.Sink());
        registered_ = true;
        session.SetNotifySink(&own);
        session.SetFrameList(&frames);
        return true;
    }

    // Starts the session thread and sends it to the device with the "admin" login.
    bool Start()
    {
        if (!thread.Start())
            return false;
        CDeviceLogin login;
        login.SetUser("admin", false);
        login.SetPassword("secret", false);
        thread.QueueCommand({kSessionChangeDevice, lease.Address(), 0, login});
        return true;
    }

    // Before the listed device goes: the thread reads it.
    void Stop()
    {
        thread.Stop();
        if (registered_)
            frames.UnregisterFrame(&window.Sink());
        registered_ = false;
    }

    std::uint32_t Address() const { return lease.Address(); }

    CLumSettings settings;
    sim::SimDevice simDevice;
    LoopbackLease lease;
    CFrameList frames;
    MessageReceiver window;
    RecordingSink own;
    CLUMSession session{GlobalDeviceList(), settings};
    CSessionThread thread{session};

private:
    bool registered_ = false;
};

} // namespace lumo::test
