// Pictures of Paste Special, Change User, Manage Logins and the send dialog's device list for a
// person to look at: set LUMO_SHOTS_DIR to a directory and they are drawn there (Paste Special
// on both sheets and for a narrow target, Manage Logins for a collection of mixed devices, and
// once at a large font). Without the variable the test only checks that drawing works.
#include <memory>
#include <string>

#include <QFont>
#include <QPixmap>

#include <gtest/gtest.h>

#include "checkgrid_fixture.h"
#include "controls/editex.h"
#include "controls/editnc.h"
#include "editing/clipboard.h"
#include "editing/devgrid.h"
#include "editing/dlgdevicelogin.h"
#include "editing/dlgmanagepasswords.h"
#include "editing/dlgpastespecial.h"
#include "model/devicelogin.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "model/storedlogin.h"
#include "platform/profile.h"
#include "support/readability.h"
#include "support/shots.h"

namespace lumo::test {
namespace {

// The tests here build a dialog or grid from made-up devices or logins, show it, bring it into the
// state worth seeing and hand it to Save, which fails when the picture is not more than 100 pixels
// wide. PasteSpecial and ManageLogins do this for the pictures that differ in device type, sheet
// or font. The Paste Special dialog is not passed a clipboard, so its helper fills the global
// theClipBoard before building it. That global and the application font outlive a test, so the
// fixture saves both and puts them back.
void Save(QWidget& window, const char* name)
{
    // A failed assertion leaves only this function, so a test with several pictures still goes on
    // to the next one.
    ASSERT_GT(Shoot(window, name).width(), 100);
}

class ClipboardShotsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved_ = theClipBoard;
        font_ = QApplication::font();
        settings_.SetUseDescriptions(true);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion, so later tests don't inherit the sample
        // clipboard or the large font.
        theClipBoard = saved_;
        QApplication::setFont(font_);
    }

    static void LargeFont()
    {
        // Starts from a copy of the current font, so only the size changes; callers do this before
        // they build the dialog.
        QFont font = QApplication::font();
        font.setPointSize(16);
        QApplication::setFont(font);
    }

    void PasteSpecial(unsigned targetType, int sheet, const char* name)
    {
        const auto source = MakeDevice(targetType, 0x0A000001);
        const auto target = MakeDevice(targetType, 0x0A000002);
        theClipBoard = CClipBoard();
        theClipBoard.SetDevice(source.get());
        // Has to follow SetDevice, which turns the all-attributes state on; the picture is meant
        // to show a partial selection.
        theClipBoard.SetAllAttributes(false);
        auto* selection = theClipBoard.GetSelection();
        for (std::size_t w : {CLUMAttributeFlags::kDescription, CLUMAttributeFlags::kGateway,
                              CLUMAttributeFlags::kPTIPAddress})
            selection->SetWord(w, true);
        // Gives a mixed pattern: destination types on channels 0 to 3 and coding profiles on 0, 2,
        // 4 and 6, so channels 0 and 2 have both, 1 and 3 only the type, 4 and 6 only the profile.
        for (std::size_t ch = 0; ch < 4; ++ch) {
            selection->SetDestType(ch, true);
            selection->SetCodingProfile(ch * 2, true);
        }
        MemoryProfile profile;
        CDlgPasteSpecial dialog(*target, true, profile, settings_);
        dialog.show();
        dialog.GetGrid()->SetTabSelected(sheet);
        Save(dialog, name);
    }

    void ManageLogins(const char* name)
    {
        CLUMDeviceList node;
        node.Add(MakeDevice(0, 0x0A000011, "Studio A east wall"));
        node.Add(MakeDevice(4, 0x0A000012, "Machine room rack 14"));
        // Left without a description, so the picture also shows how such a device is listed.
        node.Add(MakeDevice(2, 0x0A000013));
        node.Add(MakeDevice(1, 0x0A000014, "Keypanel, desk 3"));
        node.Add(MakeDevice(3, 0x0A000015, "Outside broadcast van"));
        MemoryProfile profile;
        CDlgManagePasswords dialog(&node, GlobalDeviceList(), kStoredLoginValueName, profile,
                                   settings_);
        dialog.show();
        dialog.GetGrid()->GotoCell(0, 1);
        dialog.GetGrid()->ClearSelections();
        SendKey(dialog.GetGrid()->GetArea(), Qt::Key_Minus, QStringLiteral("-"));
        dialog.GetPasswordField()->setText(QStringLiteral("secret"));
        // What the field tells the dialog when the user starts typing.
        QCoreApplication::postEvent(&dialog, new MessageEvent(UWM_EDIT_UPDATE, 0, 0));
        Save(dialog, name);
    }

    QFont font_;

private:
    CClipBoard saved_;
    CLumSettings settings_;
};

TEST_F(ClipboardShotsTest, PasteSpecialChannelSheet)
{
    PasteSpecial(4, CPasteGrid::kChannelSheet, "paste_special_16ch_channels");
}

TEST_F(ClipboardShotsTest, PasteSpecialDeviceSheet)
{
    PasteSpecial(2, CPasteGrid::kDeviceSheet, "paste_special_gpio_device");
}

TEST_F(ClipboardShotsTest, PasteSpecialLargeFont)
{
    LargeFont();
    PasteSpecial(0, CPasteGrid::kChannelSheet, "paste_special_8ch_large_font");
}

TEST_F(ClipboardShotsTest, ChangeUser)
{
    CDeviceLogin login;
    login.SetUser("operator", false);
    MemoryProfile profile;
    CDlgDeviceLogin dialog(&login, 0x0A000001, kStoredLoginValueName, &profile);
    dialog.show();
    dialog.GetPasswordField()->setText(QStringLiteral("secret"));
    Save(dialog, "change_user");
    CDlgDeviceLogin noSave(&login, 0x0A000001, "", nullptr);
    noSave.show();
    Save(noSave, "change_user_no_save");
    const QString notice =
        QStringLiteral("The device 10.0.0.1 refused the login: authentication failed.");
    CDlgDeviceLogin refused(&login, 0x0A000001, kStoredLoginValueName, &profile);
    refused.SetNotice(notice);
    refused.show();
    Save(refused, "change_user_refused");
    // Declared before the dialog, so the dialog is built under the dark palette and destroyed
    // while it is still in place.
    ApplicationPalette dark(DarkPalette());
    CDlgDeviceLogin refusedDark(&login, 0x0A000001, kStoredLoginValueName, &profile);
    refusedDark.SetNotice(notice);
    refusedDark.show();
    Save(refusedDark, "change_user_refused_dark");
}

TEST_F(ClipboardShotsTest, ManageLoginsForACollection)
{
    ManageLogins("manage_logins_collection");
}

TEST_F(ClipboardShotsTest, ManageLoginsLargeFont)
{
    LargeFont();
    ManageLogins("manage_logins_large_font");
}

TEST_F(ClipboardShotsTest, SendDeviceList)
{
    RecordingDialog dialog(218, 1011);
    DevGridEntries entries;
    for (unsigned type : {0u, 4u, 2u, 7u}) {
        auto entry = std::make_unique<CClipBoard>();
        // This device is gone at the end of the pass while the entry lives on in the list, so the
        // entry needs its own copy of it.
        const auto device =
            MakeDevice(type, 0x0A000020 + type, type == 4 ? "" : "Rack " + std::to_string(type));
        entry->SetDevice(device.get());
        entry->SetHasContent(type != 2);
        entries.push_back(std::move(entry));
    }
    CDevGrid grid;
    // The grid is given a pointer to the list, which is declared first and so outlives it.
    grid.SetItems(&entries);
    ASSERT_TRUE(grid.AttachGrid(&dialog, 1011));
    dialog.resize(260, 200);
    dialog.show();
    Save(dialog, "send_device_list");
}

} // namespace
} // namespace lumo::test
