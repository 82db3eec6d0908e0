#pragma once
// The whole program over fake devices, its first window showing the first device connected,
// and the user's typing in a window's pages and attribute grid: a field of the device page,
// or the grid cell of an attribute's row in the first channel's column, typed into as a user
// does and left uncommitted.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "app/catalogtreeview.h"
#include "app/framedialogs.h"
#include "app/lumeditapp.h"
#include "app/lumeditapp_fixture.h"
#include "app/lumeditformview.h"
#include "app/lumeditgridview.h"
#include "app/mainframe.h"
#include "app/modalscript.h"
#include "comm/framelist.h"
#include "controls/controlid.h"
#include "controls/editex.h"
#include "e2e/userinput.h"
#include "editing/commandids.h"
#include "editing/dlgdev.h"
#include "editing/editgrid.h"
#include "grid/gridarea.h"
#include "model/ipaddress.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "platform/autolock.h"
#include "qtplatform/settingsprofile.h"
#include "res/stringids.h"
#include "sim/simcatalog.h"
#include "support/leasedsims.h"
#include "support/savedsettings.h"
#include "support/storedlogins.h"

namespace lumo::testing_frame {

inline CDlgDev* DevicePage(const CMainFrame* frame)
{
    return dynamic_cast<CDlgDev*>(frame->GetFormView()->GetPage(FormPage::kDevice));
}

inline CEditEx* PageField(const CMainFrame* frame, int id)
{
    return dynamic_cast<CEditEx*>(FindControl(DevicePage(frame), id));
}

inline long RowOf(const CEditGrid* grid, std::uint32_t attribute)
{
    for (long row = 0; row < grid->GetNumberRows(); ++row) {
        if (grid->GetRowAttributeId(row) == attribute)
            return row;
    }
    return -1;
}

// Where typing goes: a field of the device page, or the grid cell of an attribute's row in the
// first channel's column.
struct Target
{
    const char* name;
    int field = 0;               // a control id of the device page, or 0
    std::uint32_t attribute = 0; // the grid row's attribute when field is 0
    // What the device holds there, as text.
    std::function<std::string(const CLUMDevice&)> held;
    // What the field says of a text it refuses.
    std::uint32_t refusalId = 0;
};

inline const Target kDescription{"page field Description", CDlgDev::IDC_DESCRIPTION, 0,
                                 [](const CLUMDevice& device) { return device.GetDescription(); }};
inline const Target kGateway{
    "page field Gateway", CDlgDev::IDC_GATEWAY, 0,
    [](const CLUMDevice& device) { return FormatIPAddress(device.GetGateway()); },
    IDS_INVALID_GATEWAY};
inline const Target kChannelDescription{
    "grid cell Description", 0, IDS_CHANNEL_DESCRIPTION,
    [](const CLUMDevice& device) { return device.GetChannel(0)->GetDescription(); }};
inline const Target kDestination{"grid cell Destination IP Address", 0, IDS_DESTINATION_IP_ADDRESS,
                                 [](const CLUMDevice& device) {
                                     return FormatIPAddress(
                                         device.GetChannel(0)->GetDestIPAddress());
                                 },
                                 IDS_INVALID_IP_ADDRESS};

// Typing into a target: text typed after what the field shows (appended) or over it.
struct Typing
{
    const Target* target;
    QString text;
    bool appended = false;
};

inline const Typing kValidTypings[] = {
    {&kDescription, QStringLiteral(" Stage Left"), true},
    {&kGateway, QStringLiteral("10.9.9.9")},
    {&kChannelDescription, QStringLiteral("Stage Left")},
    {&kDestination, QStringLiteral("10.9.9.9")},
};

inline const Typing kInvalidTypings[] = {
    {&kGateway, QStringLiteral("10.9.9")},
    {&kDestination, QStringLiteral("10.9.9")},
};

// What the device holds at the target once the typing has been taken.
inline std::string Typed(const Typing& typing, const std::string& before)
{
    return typing.appended ? before + typing.text.toStdString() : typing.text.toStdString();
}

class WindowTypingTest : public LumeditAppTest
{
protected:
    // The program over deviceCount fake devices, all in its catalog; its first window shows the
    // first one, with the Authentication page when userTables.
    void StartProgram(std::size_t deviceCount, bool userTables = false)
    {
        environment.startPresencePoller = false;
        std::vector<DeviceIdentity> identities;
        for (std::size_t index = 0; index < deviceCount; ++index) {
            const sim::SimDevice& device = sims_.Start(sim::MakeSampleState());
            addresses_.push_back(device.Address());
            identities.push_back(sim::SimIdentity(device.Address(), device.GetState()));
        }
        const QDir data(environment.userDataDirectory);
        ASSERT_TRUE(data.mkpath("CATALOG"));
        ASSERT_TRUE(
            sim::WriteSimCatalog(data.filePath("CATALOG/Catalog.lmc").toStdString(), identities));
        {
            SettingsProfile settings(environment.profilePath);
            for (const std::uint32_t address : addresses_)
                test::StoreLogin(settings, address, "admin", "secret");
            settings.WriteInt(kSettingsDevicesSection, CMainFrame::kLastDeviceValue,
                              static_cast<int>(addresses_.front()));
            if (userTables)
                settings.WriteInt(kSettingsDevicesSection, "HideAuthTable", 0);
            ASSERT_TRUE(settings.Flush());
        }
        app_ = std::make_unique<CLumeditApp>(environment);
        ASSERT_TRUE(app_->InitInstance());
        ASSERT_NO_FATAL_FAILURE(WaitShowing(First(), addresses_.front()));
    }

    void TearDown() override
    {
        {
            // A case cut short may leave a question open at shut-down: it is cancelled.
            ModalScript unanswered;
            app_.reset();
        }
        ResetFrameDialogs();
        LumeditAppTest::TearDown();
        GlobalDeviceList().DeleteAll();
    }

    CLumeditApp& App() { return *app_; }
    CMainFrame* First() { return dynamic_cast<CMainFrame*>(app_->GetMainWindow()); }
    std::uint32_t Address(std::size_t index) const { return addresses_.at(index); }

    // Waits until the window shows the device connected, its page and grid filled.
    void WaitShowing(CMainFrame* frame, std::uint32_t address)
    {
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(e2e::WaitFor([&] {
            CAutoLock lock(GlobalDeviceList().GetLock());
            const CLUMDevice* shown = frame->GetCurrentDevice();
            return shown && shown->GetIPAddress() == address && frame->IsLoggedIn();
        }));
        ASSERT_NE(DevicePage(frame), nullptr);
        const std::string description = Listed(address).GetDescription();
        ASSERT_TRUE(e2e::WaitFor([&] {
            return PageField(frame, CDlgDev::IDC_DESCRIPTION)->text().toStdString() == description;
        }));
        ASSERT_TRUE(e2e::WaitFor([&] {
            return RowOf(frame->GetGridView()->GetGrid(), IDS_DESTINATION_IP_ADDRESS) >= 0;
        }));
    }

    // A further window, showing the device of that address.
    CMainFrame* NewWindow(std::uint32_t address)
    {
        const std::size_t before = App().GetFrameCount();
        App().OnNewWindow();
        EXPECT_EQ(App().GetFrameCount(), before + 1);
        CMainFrame* made = nullptr;
        for (MessageSink* sink : App().Frames().GetFrames())
            made = dynamic_cast<CMainFrame*>(sink);
        EXPECT_TRUE(made->GetTreeView()->SelectKey(address));
        EXPECT_NO_FATAL_FAILURE(WaitShowing(made, address));
        return made;
    }

    // A copy of the listed device of that address (an empty device when none is listed).
    static CLUMDevice Listed(std::uint32_t address)
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        const CLUMDevice* device = GlobalDeviceList().FindByKey(address);
        return device ? *device : CLUMDevice();
    }
    static bool IsListed(std::uint32_t address)
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        return GlobalDeviceList().FindByKey(address) != nullptr;
    }

    // Types into the target in the window as a user does, leaving the field or the cell
    // editor open; returns the widget that holds the typing.
    static QLineEdit* Type(CMainFrame* frame, const Typing& typing)
    {
        const Target& target = *typing.target;
        if (target.field != 0) {
            CEditEx* field = PageField(frame, target.field);
            EXPECT_TRUE(e2e::GiveFocus(field));
            test::Settle();
            if (typing.appended) {
                e2e::PressKey(Qt::Key_End);
                e2e::TypeText(typing.text);
            } else {
                e2e::ReplaceText(typing.text);
            }
            EXPECT_TRUE(field->IsBeingTyped());
            return field;
        }
        // The cell is made current, and the first key typed opens its editor.
        CEditGrid* grid = frame->GetGridView()->GetGrid();
        const long row = RowOf(grid, target.attribute);
        EXPECT_GE(row, 0);
        EXPECT_TRUE(e2e::GiveFocus(grid->GetArea()));
        grid->GotoCell(0, row);
        // The window system's activation of the window comes after the focus.
        test::Settle();
        e2e::TypeText(typing.text);
        EXPECT_TRUE(grid->IsEditing());
        auto* editor = qobject_cast<QLineEdit*>(grid->GetEditCtrl());
        EXPECT_NE(editor, nullptr);
        return editor;
    }

    // Abort All, confirmed: every device as it was.
    void AbortAll(CMainFrame* frame)
    {
        {
            CAutoLock lock(GlobalDeviceList().GetLock());
            if (GlobalDeviceList().FindFirstChanged() == nullptr)
                return;
        }
        ModalScript script;
        script.Answer(QMessageBox::Yes);
        ASSERT_TRUE(frame->RunCommand(ID_CHANGES_ABORT_ALL));
        EXPECT_TRUE(script.AllAnswered());
        ASSERT_TRUE(e2e::WaitFor([this] {
            CAutoLock lock(GlobalDeviceList().GetLock());
            return GlobalDeviceList().FindFirstChanged() == nullptr;
        }));
    }

private:
    test::SavedSettings saved_;
    test::LeasedSims sims_;
    std::unique_ptr<CLumeditApp> app_;
    std::vector<std::uint32_t> addresses_;
};

} // namespace lumo::testing_frame
