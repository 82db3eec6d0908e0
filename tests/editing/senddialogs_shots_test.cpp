// Pictures of the send-changes and download dialogs for a person to look at: set LUMO_SHOTS_DIR
// to a directory and they are drawn there in review, mid-way and at the end with one device
// failing, and once at a large font. Without the variable the test only checks that drawing
// works.
#include <QApplication>
#include <QFont>
#include <QPixmap>
#include <QPushButton>

#include "controls/historycombo.h"
#include "controls/quicklist.h"
#include "editing/dlgdownload.h"
#include "editing/dlgsendchanges.h"
#include "editing/flaggrid.h"
#include "editing/senddialogs_fixture.h"
#include "model/lumsettings.h"
#include "platform/profile.h"
#include "sim/simfirmware.h"
#include "sim/simfirmwareimage.h"
#include "support/shots.h"

namespace lumo::test {
namespace {

// Runs each dialog from review to finish against simulated devices on loopback addresses and takes
// a picture at each stage. A test starts its simulators, puts a matching entry in the global
// device list, hands that list to the dialog and clicks the dialog's own button. It then waits on
// the dialog's state, not on a fixed time, before each later picture. The test parameter goes to
// the font object and picks the file name suffix. The list is shared by the whole process, so it
// is emptied after each test.
class SendDialogShots : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override { suffix_ = GetParam() > 0 ? "_large" : ""; }
    void TearDown() override { GlobalDeviceList().DeleteAll(); }

    std::string Name(const char* base) const { return base + suffix_; }

    // Built with the fixture, so the font size is handed over before a test creates its dialog.
    ApplicationFontSize font_{GetParam()};
    std::string suffix_;
    MemoryProfile profile_;
};

TEST_P(SendDialogShots, SendChanges)
{
    // Declared before the dialog, so the simulators are destroyed after it and a running send
    // never loses its peer.
    std::vector<std::unique_ptr<SendSim>> sims;
    // The position here is also the index into sims: sims[1] is the type 4 device and sims[2] the
    // type 1 device.
    const std::uint8_t types[] = {0, 4, 1};
    for (std::uint8_t type : types) {
        sims.push_back(std::make_unique<SendSim>(type));
        ASSERT_NE(sims.back()->Start(), 0u);
        CLUMDevice* device = AddListedDevice(sims.back()->lease.Address(), type, "admin", "secret");
        // The trailing true marks the field as changed, which is what gives the dialog something
        // to review and send.
        device->SetDescription("Studio " + std::to_string(type) + " east wall", true);
        device->SetNetmask(0xFFFFFF00, true);
        device->GetChannel(1)->SetInputGain(3, true);
        device->GetChannel(0)->SetDestIPAddress(0x0A000042, true);
        if (type == 4) {
            device->SetPTIPAddress(1, 0x0A000010, true);
            device->GetChannel(14)->SetCodingProfile(2, true);
            device->SetSysLocation("rack 9", true);
        }
    }
    // Faults go in before the click, as the send starts with it. The one in sims[1] produces the
    // failed device of the last picture.
    sims[1]->tcp.AddFault(sim::SimSendFault::Status, kSendDevice, -1, 5);
    sims[2]->tcp.AddFault(sim::SimSendFault::Busy, kSendFinish, 2);

    CDlgSendChanges dialog(0, GlobalDeviceList(), profile_, AppSettings());
    dialog.show();
    QCoreApplication::processEvents();
    dialog.GetDeviceGrid()->GotoRow(1);
    // The row change is posted; deliver it, or the attributes shown are the old row's.
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(WaitUntil([&] { return dialog.GetDeviceGrid()->GetCurrentRow() == 1; }));
    Shoot(dialog, Name("send_review_channels").c_str());
    dialog.GetFlagGrid()->SetTabSelected(CFlagGrid::kDeviceTab);
    Shoot(dialog, Name("send_review_device").c_str());

    dialog.GetSendButton()->click();
    ASSERT_TRUE(WaitUntil([&] { return dialog.GetStatusText(2) == "Activating..."; }));
    Shoot(dialog, Name("send_midway").c_str());
    ASSERT_TRUE(WaitUntil([&] { return !dialog.IsSending(); }));
    Shoot(dialog, Name("send_end_one_failed").c_str());
}

TEST_P(SendDialogShots, Download)
{
    ScratchDirectory scratch;
    // The directory object stands first in the test, so the image file outlives the dialog that
    // reads it.
    const std::string image = (scratch.Path() / "lumoheron.bib").string();
    ASSERT_TRUE(sim::WriteFirmwareFile(image, sim::MakeFirmwareImage(2 * 1024 * 1024)));
    struct Fake
    {
        // The server keeps a reference to the device, so the device must be declared, and thus
        // built, before it. The fakes are held by pointer to keep their addresses fixed while the
        // vector grows.
        Fake() : device(sim::MakeSampleState(0)) {}
        LoopbackLease lease;
        sim::SimDevice device;
        sim::SimFirmwareServer server{device};
    };
    std::vector<std::unique_ptr<Fake>> fakes;
    for (int i = 0; i < 3; ++i) {
        fakes.push_back(std::make_unique<Fake>());
        Fake& f = *fakes.back();
        f.lease = AllocateLoopbackAddress([&f](std::uint32_t a) { return f.server.Start(a); });
        ASSERT_TRUE(f.lease);
        AddListedDevice(f.lease.Address(), 0, "admin", "secret");
    }
    sim::SimFirmwareFaults hangUp;
    // A quarter of the 2 MiB image, so the third device hangs up well before its download is
    // complete.
    hangUp.closeAfterImageBytes = 512 * 1024;
    fakes[2]->server.SetFaults(hangUp);

    CDlgDownload dialog(fakes[0]->lease.Address(), GlobalDeviceList(), profile_, AppSettings());
    // Takes the larger value in each direction: a hint of 600 by 400 becomes 760 by 400.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(760, 0)));
    dialog.show();
    dialog.GetFileCombo()->setEditText(QString::fromStdString(image));
    for (int row = 0; row < 3; ++row)
        dialog.GetDeviceList()->SetRowSelected(row, true);
    Shoot(dialog, Name("download_ready").c_str());
    dialog.GetBeginButton()->click();
    bool shot = false;
    // The predicate also takes the mid-way picture, because progress can only be caught while
    // polling. With a maximum of 100 the first poll that sees 34 or more shoots, and the flag
    // keeps later polls from overwriting it.
    ASSERT_TRUE(WaitUntil([&] {
        QuickListCellInfo cell;
        cell.row = 1;
        cell.column = CDlgDownload::kColumnStatus;
        dialog.OnGetCellInfo(*dialog.GetDeviceList(), cell);
        if (!shot && cell.HasProgressBar() && cell.progressValue > cell.progressMaximum / 3) {
            Shoot(dialog, Name("download_midway").c_str());
            shot = true;
        }
        return !dialog.IsRunning() && dialog.GetQueueLength() == 0;
    }));
    // Fails if the second device's download went by without any poll seeing it past a third.
    EXPECT_TRUE(shot);
    Shoot(dialog, Name("download_end_one_failed").c_str());
}

INSTANTIATE_TEST_SUITE_P(Fonts, SendDialogShots, ::testing::Values(0, 16), FontCaseName);

} // namespace
} // namespace lumo::test
