// The program's device traffic without its windows, as the other side of a measurement of
// what the user interface costs: the catalog file read into a device list, the presence poller
// over it, and one session that logs in to the first device and polls it, all with the
// program's own classes, so the datagrams and their schedule are the program's. Whatever the
// session and the poller would tell a window is dropped.
//
//   lumo_bareclient --catalog FILE [--connect ADDRESS]
//     --catalog the catalog the program would read (as lumo_simdevices writes it)
//     --connect the device the session logs in to; default: the first device of the catalog
//
// Logs in with each device's stored login as the program does without stored logins (its
// built-in login), prints "ready" and keeps going until SIGINT or SIGTERM.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>

#include <pthread.h>
#include <signal.h>

#include "app/catalog/devicecatalog.h"
#include "comm/enginecommand.h"
#include "comm/framelist.h"
#include "comm/lumsession.h"
#include "comm/presencepoller.h"
#include "comm/sessiondriver.h"
#include "model/devicelogin.h"
#include "model/ipaddress.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "platform/autolock.h"
#include "platform/messagesink.h"
#include "platform/profile.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void OnSignal(int)
{
    stopRequested = 1;
}

// Where a main window would be: takes every message and does nothing with it.
class DroppingSink final : public lumo::MessageSink
{
public:
    bool PostMessage(std::uint32_t, lumo::WPARAM, lumo::LPARAM) override { return true; }
};

int Usage()
{
    std::fprintf(stderr, "usage: lumo_bareclient --catalog FILE [--connect ADDRESS]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string catalogPath;
    std::uint32_t connect = 0;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--catalog" && index + 1 < argc) {
            catalogPath = argv[++index];
        } else if (argument == "--connect" && index + 1 < argc) {
            connect = lumo::ParseIPAddress(std::string(argv[++index]));
            if (connect == lumo::kInvalidIPAddress || connect == 0)
                return Usage();
        } else {
            return Usage();
        }
    }
    if (catalogPath.empty())
        return Usage();

    lumo::MemoryProfile profile;
    lumo::CLUMDeviceList devices;
    lumo::CDeviceCatalog catalog;
    if (catalog.Load(catalogPath, devices, profile) != lumo::CatalogLoadStatus::Read) {
        std::fprintf(stderr, "cannot read the catalog %s\n", catalogPath.c_str());
        return 1;
    }
    lumo::CDeviceLogin login;
    {
        lumo::CAutoLock lock(devices.GetLock());
        const lumo::CLUMDevice* device =
            connect != 0 ? devices.FindByKey(connect) : devices.GetAt(0);
        if (device == nullptr) {
            std::fprintf(stderr, "no such device in the catalog\n");
            return 1;
        }
        connect = device->GetIPAddress();
        static_cast<lumo::CLoginEntry&>(login) = *device->GetLogin();
    }

    // Blocked in every thread from here on, and taken only while the main thread waits, so a
    // stop request between the check and the wait is not lost.
    sigset_t stopSignals;
    sigset_t waiting;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    pthread_sigmask(SIG_BLOCK, &stopSignals, &waiting);

    lumo::CLumSettings settings;
    settings.SetAutoConnect(true);
    lumo::CFrameList frames;
    DroppingSink window;
    frames.RegisterFrame(&window);
    lumo::CLUMSession session(devices, settings);
    session.SetNotifySink(&window);
    session.SetFrameList(&frames);
    lumo::CSessionThread thread(session);
    lumo::CPresencePoller poller(&devices, &frames);
    if (!thread.Start() || !poller.Start()) {
        std::fprintf(stderr, "cannot start the session or the presence poller\n");
        return 1;
    }
    thread.QueueCommand(lumo::EngineCommand(lumo::kSessionChangeDevice, connect, 0, login));

    std::printf("ready\n");
    std::fflush(stdout);
    while (!stopRequested)
        sigsuspend(&waiting);
    poller.Stop();
    thread.Shutdown();
    frames.UnregisterFrame(&window);
    return 0;
}
