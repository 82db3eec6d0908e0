#include <cstdlib>

#include <QApplication>

#include "app/lumeditapp.h"
#include "comm/lumsessionbase.h"
#include "model/ipaddress.h"

namespace {

// Fake devices on loopback addresses hear discovery only on the loopback broadcast address;
// scripts/run-with-sim.sh names it here.
void TakeDiscoveryBroadcastAddress()
{
    const char* text = std::getenv("LUMO_DISCOVERY_BROADCAST");
    if (text == nullptr)
        return;
    const std::uint32_t address = lumo::ParseIPAddress(std::string_view(text));
    if (address != lumo::kInvalidIPAddress && address != 0)
        lumo::SetDiscoveryBroadcastAddress(address);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    TakeDiscoveryBroadcastAddress();
    lumo::CLumeditApp app;
    if (!app.InitInstance())
        return app.GetInstanceExitCode();
    return app.ExitInstance(QApplication::exec());
}
