// Hiding or showing a keypanel's auxiliary channel in Preferences only changes what the windows
// show: the changes pending on that channel stay pending, come back into view, and the random
// run's watch over pending changes does not take the hiding for a loss.
#include <QCheckBox>

#include "app/mainframe.h"
#include "app/ppchanprefs.h"
#include "app/pspreferences.h"
#include "comm/lumattributeflags.h"
#include "controls/controlid.h"
#include "editing/commandids.h"
#include "mainframe_fixture.h"
#include "modalscript.h"
#include "model/devicetypes.h"
#include "robust/pendingguard.h"

namespace lumo::testing_frame {
namespace {

// The fixture works the Preferences sheet itself, and the test compares the device's pending flags
// around it. Two unsent changes are made on the last channel, then the hiding is switched on and
// off again; after each switch the flags must equal the first snapshot and the same guard must
// report no loss.
class FrameHideAuxTest : public MainFrameTest
{
protected:
    // The flags are returned by value, so snapshots can be compared after the lock is released. An
    // unknown address fails the test and yields default flags.
    static CLUMAttributeFlags AllPending(std::uint32_t address)
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        CLUMAttributeFlags flags;
        const CLUMDevice* device = GlobalDeviceList().FindByKey(address);
        EXPECT_NE(device, nullptr);
        if (device)
            flags.FromDevice(*device, false);
        return flags;
    }

    // A click flips the box, so the result depends on the setting before; the test asserts the
    // setting after each call.
    void ToggleHideAux(CMainFrame* frame)
    {
        ModalScript script;
        script.Then<CPSPreferences>([](CPSPreferences* sheet) {
            qobject_cast<QCheckBox*>(FindControl(sheet->GetPage(CPPChanPrefs::kIndex),
                                                 CPPChanPrefs::IDC_HIDE_AUX_CHANNEL))
                ->click();
            sheet->accept();
        });
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_TRUE(frame->RunCommand(ID_EDIT_PREFERENCES));
        EXPECT_TRUE(script.AllAnswered());
        Settle();
    }
};

TEST_F(FrameHideAuxTest, PendingChangesOfTheAuxChannelOutliveHidingIt)
{
    // The first toggle hides only if the channel starts out shown.
    AppSettings().SetHideLUMOWrenAuxChannel(false);
    const std::uint32_t address = StartDevice(kKeypanelType);
    WriteCatalog();
    CMainFrame* frame = NewFrame();
    Pick(frame, address);
    ASSERT_TRUE(WaitUntil([&] { return frame->IsLoggedIn() && ShowsDevice(frame, address); }));
    std::size_t aux = 0;
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        CLUMDevice* device = GlobalDeviceList().FindByKey(address);
        ASSERT_NE(device, nullptr);
        ASSERT_GE(device->GetChannelCount(), 2u);
        // The last channel serves as the auxiliary one: with 5 channels, index 4.
        aux = device->GetChannelCount() - 1u;
        CLUMChannel* channel = device->GetChannel(aux);
        channel->SetDescription("pending aux", true);
        channel->SetInputGain(3, true);
    }
    Settle();
    const CLUMAttributeFlags before = AllPending(address);
    // Without these two checks, equal but empty snapshots would pass.
    ASSERT_TRUE(before.GetChannelDescription(aux));
    ASSERT_TRUE(before.GetInputGain(aux));
    // Nothing is sent here: no commits.
    robust::PendingGuard guard([](std::uint32_t) { return 0u; });
    std::string lost;
    ASSERT_TRUE(guard.Check(true, &lost)) << lost;

    ToggleHideAux(frame);
    ASSERT_TRUE(AppSettings().GetHideLUMOWrenAuxChannel());
    EXPECT_EQ(AllPending(address), before) << "hidden";
    EXPECT_TRUE(guard.Check(true, &lost)) << "hidden: " << lost;
    ToggleHideAux(frame);
    ASSERT_FALSE(AppSettings().GetHideLUMOWrenAuxChannel());
    EXPECT_EQ(AllPending(address), before) << "shown again";
    EXPECT_TRUE(guard.Check(true, &lost)) << "shown again: " << lost;
}

} // namespace
} // namespace lumo::testing_frame
