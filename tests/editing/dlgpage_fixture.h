#pragma once
// A device page in a stand-in form view (a notice target that records what the page forwards)
// of a fake main window whose current device sits in the global device list, as the form view
// makes them: page created in the view, context set, refreshed.
#include <cstdint>
#include <memory>
#include <vector>

#include <QApplication>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "comm/devicechangemask.h"
#include "controls/controlid.h"
#include "controls/controls_fixture.h"
#include "controls/editex.h"
#include "controls/skipnextfieldcheck.h"
#include "editing/dlgbase.h"
#include "model/devicetypes.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "support/fakeframecontext.h"
#include "support/listeddevice.h"
#include "support/savedsettings.h"

namespace lumo::test {

// The rights a test logs in with; kNoLogin leaves the login without any right.
inline constexpr std::uint16_t kNoLogin = 0;
inline constexpr std::uint16_t kRead = FakeFrameContext::kReadRight;
inline constexpr std::uint16_t kWrite = FakeFrameContext::kWriteRight | kRead;
inline constexpr std::uint16_t kAdmin = FakeFrameContext::kAdminRight | kWrite;

// The logins of the rights tables and what each may do.
struct RightsCase
{
    const char* name;
    std::uint16_t rights;
    bool write; // Write or Admin
    bool admin;
};
inline constexpr RightsCase kRightsCases[] = {
    {"none", kNoLogin, false, false},
    {"Read", kRead, false, false},
    {"Write", kWrite, true, false},
    {"Admin", kAdmin, true, true},
};

class PageTest : public ::testing::Test
{
protected:
    static constexpr std::uint32_t kDeviceAddress = 0x0A000001; // 10.0.0.1, never dialled

    void SetUp() override
    {
        SetSkipNextFieldCheck(false);
        host.resize(1200, 800);
        new QVBoxLayout(&host);
    }

    void TearDown() override
    {
        host.hide();
        DeliverPosted();
        frame.device = nullptr;
        GlobalDeviceList().DeleteAll();
        SetSkipNextFieldCheck(false);
    }

    // A listed device of that type with its default channels, ports, GPIO and capabilities.
    static CLUMDevice* AddDevice(unsigned type, std::uint32_t address = kDeviceAddress)
    {
        return ListDevice(MakeEquippedDevice(type, address));
    }

    // Deletes a page and forgets every device, for the next case of a table.
    template <class Page> void StartOver(Page*& page)
    {
        delete page;
        page = nullptr;
        frame.device = nullptr;
        GlobalDeviceList().DeleteAll();
    }

    CLUMDevice* UseDevice(unsigned type, std::uint16_t rights = kAdmin)
    {
        frame.device = AddDevice(type);
        LogIn(rights);
        return frame.device;
    }

    void LogIn(std::uint16_t rights)
    {
        if (rights == kNoLogin) {
            frame.login.SetRights(0, false);
            frame.LogOut();
        } else {
            frame.LogIn(rights);
        }
    }

    // The page in the view, given its main window and refreshed.
    template <class Page> Page* MakePage(unsigned port = 0)
    {
        auto* page = new Page(&host);
        if constexpr (requires { page->SetPort(port); })
            page->SetPort(port);
        host.layout()->addWidget(page);
        page->SetContext(&frame);
        page->UpdateFromDevice();
        return page;
    }

    // Shows the view as the active window, so that focus and typing behave as for a person.
    void ShowView()
    {
        ShowActive(host);
        host.notices.clear();
    }

    template <class Control> Control* Find(const QWidget* page, int id)
    {
        return dynamic_cast<Control*>(FindControl(page, id));
    }

    // The UWM_DEVICE_CHANGED posts to every main window since the last call.
    std::vector<PostedMessage> TakeDeviceChanged()
    {
        auto posts = frame.toAllFrames.Messages(UWM_DEVICE_CHANGED);
        frame.toAllFrames.Clear();
        return posts;
    }

    static PostedMessage Changed(std::uint16_t groups)
    {
        return {UWM_DEVICE_CHANGED, kDeviceAddress,
                static_cast<LPARAM>(MakeDeviceChangeMask(groups, 0))};
    }

    // Types into a field that has the focus and leaves it with Tab.
    static void TypeAndLeave(CEditEx* field, const QString& text)
    {
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        Key(field, Qt::Key_Delete);
        Type(field, text);
        Key(field, Qt::Key_Tab);
        DeliverPosted();
    }

    // The device has exactly one undo step, which restores check() to true.
    static void ExpectOneUndoStep(CLUMDevice* device, const std::function<bool()>& check)
    {
        ASSERT_TRUE(device->CanUndo());
        ASSERT_TRUE(device->Undo());
        EXPECT_TRUE(check());
        EXPECT_FALSE(device->CanUndo()) << "one edit, one undo step";
    }

    FakeFrameContext frame;
    NoticeRecorder<QWidget> host;

private:
    SavedSettings saved_;
};

} // namespace lumo::test

#include "controls/quickedit.h"
#include "controls/quicklist.h"

namespace lumo::test {

// In-place editing of a page's list as a person does it.
struct ListEditing
{
    // Ends the open edit with text (Enter) or cancels it (Escape).
    static void Finish(CQuickList* list, const std::optional<QString>& text)
    {
        CQuickEdit* editor = list->GetEditor();
        ASSERT_NE(editor, nullptr);
        if (text) {
            editor->setText(*text);
            Key(editor, Qt::Key_Return);
        } else {
            Key(editor, Qt::Key_Escape);
        }
        DeliverPosted();
    }

    static void EditCell(CQuickList* list, int row, int column, const std::optional<QString>& text)
    {
        ASSERT_NE(list->EditSubItem(row, column), nullptr);
        Finish(list, text);
    }

    static QString CellText(CQuickList* list, int row, int column)
    {
        return list->GetCellInfo(row, column).text;
    }
};

} // namespace lumo::test
