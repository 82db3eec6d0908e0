// Pictures of the device pages for a person to look at: set LUMO_SHOTS_DIR to a directory and
// the pages are drawn there for an 8-channel and a 16-channel unit, the GPIO unit and the
// keypanel, with pending changes under an Admin login and read-only under a Read login, and
// once at a large font. Without the variable the test only checks that drawing works.
#include <QFont>
#include <QPixmap>

#include "dlgpage_fixture.h"
#include "editing/dlgauth.h"
#include "editing/dlgdev.h"
#include "editing/dlgpt.h"
#include "editing/dlgsnmp.h"
#include "support/shots.h"

namespace lumo::test {
namespace {

// Draws the device pages for each entry of a case table and hands one picture of the whole host
// window to SaveShot. Populate fills the device with fixed sample values, Shoot brings device,
// font and pages together in that order, and the parameterized test feeds Shoot from kShots. No
// expectation compares the result.
void Populate(CLUMDevice& device, bool changes)
{
    const unsigned type = device.GetType();
    // The closing false makes this the device's own value; true, as further down, makes it a
    // pending change. Setters without that argument carry status values.
    device.SetDescription("Studio " + std::to_string(type) + " east wall", false);
    device.SetConfigIPAddress(0x0A000001, false);
    device.SetNetmask(0xFFFFFF00, false);
    device.SetGateway(0x0A0000FE, false);
    device.SetFirmwareVersion("3.2.17 (build 1144)");
    device.SetTotalSessions(4);
    device.SetAvailableSessions(2);
    device.SetLocalMode(1);
    device.SetIndicatorMask3(0xFFFFFFFF);
    device.SetIndicatorMask1(0xA5A5A5A5);
    device.SetIndicatorMask2(0x0F0F0F0F);
    for (std::size_t port = 0; port < device.GetPortCount(); ++port) {
        device.SetPTIPAddress(port, 0x0A000020 + static_cast<std::uint32_t>(port), false);
        device.SetPTTxBytesTransferred(port, 1234567);
        device.SetPTRxBytesTransferred(port, 7654321);
        device.SetPTRxIPAddress(port, 0x0A000030);
        device.SetPTRxDestPort(port, 2);
        device.SetPTTxErrors(port, 3);
    }
    device.SetGPIOInputs(0x35);
    device.SetGPIOOutputs(0xC2);
    device.SetGPIOIPAddress(0x0A000040, false);
    device.SetSysName("lumo-" + std::to_string(type), false);
    device.SetSysLocation("Building 2, rack 14", false);
    device.SetContactInfo("noc@example.org", false);
    device.SetReadCommunity("public", false);
    device.SetWriteCommunity("private", false);
    device.SetTrapCommunity("public", false);
    // Hosts 0 and 2 are set and 1 is skipped; the pending changes below fill that gap.
    device.SetValidHost(0, 0x0A000101, false);
    device.SetValidHost(2, 0x0A000102, false);
    device.SetTrapTarget(0, 0xC0A80105, false);
    const char* users[] = {"admin", "operator", "guest"};
    const AccessRights rights[] = {0x8013, 0x800B, 0x8001};
    for (std::size_t i = 0; i < 3; ++i) {
        device.GetAuthEntry(i)->SetUser(users[i], false);
        device.GetAuthEntry(i)->SetRights(rights[i], false);
    }
    if (!changes)
        return;
    // Set after the device's own values, so that both exist and differ: the description goes from
    // "east wall" to "west wall".
    device.SetContactInfo("studio-ops@example.org", true);
    device.SetUseHostList(1, true);
    device.SetValidHost(1, 0x0A000103, true);
    device.GetAuthEntry(2)->SetRights(0x8005, true);
    device.SetDescription("Studio " + std::to_string(type) + " west wall", true);
    device.SetGateway(0x0A000001, true);
    device.SetEthernetState(2, true);
    device.SetPTBaudRate(0, 19200, true);
    device.SetGPIOMode(1, true);
}

struct ShotCase
{
    const char* name; // of the picture, and of the case
    unsigned type;
    std::uint16_t rights;
    // Independent of the rights: one read-only case has it set, so pending values are also drawn
    // under a Read login.
    bool changes;
    int fontPoints; // 0: the normal font
};

const ShotCase kShots[] = {
    {"pages_8ch_admin_changed", 0, kAdmin, true, 0},
    {"pages_8ch_read_only", 0, kRead, true, 0},
    {"pages_16ch_admin_changed", 4, kAdmin, true, 0},
    {"pages_gpio_write_changed", 2, kWrite, true, 0},
    {"pages_gpio_read_only", 2, kRead, false, 0},
    {"pages_keypanel_admin_changed", 1, kAdmin, true, 0},
    {"pages_16ch_large_font", 4, kAdmin, true, 16},
};

class DlgShotsTest : public PageTest, public ::testing::WithParamInterface<ShotCase>
{
protected:
    void Shoot(unsigned type, std::uint16_t rights, bool changes, const char* name,
               int fontPoints = 0)
    {
        CLUMDevice* device = UseDevice(type, rights);
        Populate(*device, changes);
        // Set before the pages are made, so they are built with this font. A point size must be
        // above 0, which leaves 0 free to mean no change.
        if (fontPoints > 0) {
            QFont font = host.font();
            font.setPointSize(fontPoints);
            host.setFont(font);
        }
        auto* dev = MakePage<CDlgDev>();
        dev->setWindowTitle(QStringLiteral("Device Information"));
        // One page for each port, so the picture grows with the device type.
        for (unsigned port = 0; port < device->GetPortCount(); ++port)
            MakePage<CDlgPT>(port);
        MakePage<CDlgSNMP>();
        MakePage<CDlgAuth>();
        // Done after the last page is added, since the hint depends on them. The larger value wins
        // in each direction: a hint of 700 by 1200 becomes 900 by 1200.
        host.resize(host.sizeHint().expandedTo(QSize(900, 0)));
        SaveShot(host.grab(), name);
    }
};

TEST_P(DlgShotsTest, DrawsThePages)
{
    const ShotCase& shot = GetParam();
    Shoot(shot.type, shot.rights, shot.changes, shot.name, shot.fontPoints);
}

// The result becomes part of the test's name, so names in kShots must be unique and use only
// letters, digits and underscores.
std::string ShotName(const ::testing::TestParamInfo<ShotCase>& shot)
{
    return shot.param.name;
}

INSTANTIATE_TEST_SUITE_P(Devices, DlgShotsTest, ::testing::ValuesIn(kShots), ShotName);

} // namespace
} // namespace lumo::test
