// The main window's commands on pending changes and catalog devices: Abort and Abort All with
// their questions, Undo and Redo refreshing every window that shows the device, Open abandoning
// another device's changes, and Remove.
#include <map>

#include "app/catalog/lumonode.h"
#include "comm/devicechangemask.h"
#include "controls/loadqstring.h"
#include "editing/commandids.h"
#include "mainframe_fixture.h"
#include "modalscript.h"
#include "model/lumdeviceedit.h"
#include "model/setupfileoptions.h"
#include "model/setupfilewriter.h"
#include "res/stringids.h"
#include "res/stringtable.h"
#include "support/scratchdirectory.h"

namespace lumo::testing_frame {
namespace {

constexpr std::uint32_t kFirstAddress = 0x0A000005; // 10.0.0.5
constexpr int kQuietMs = 300;
const char* const kNames[] = {"one", "two", "three"};

DeviceIdentity Identity(std::uint32_t address, const char* name)
{
    DeviceIdentity identity;
    identity.responderAddress = address;
    identity.version = 2;
    identity.deviceType = 0;
    identity.channelCount = 8;
    identity.name = name;
    return identity;
}

class FrameDeviceCommandsTest : public MainFrameTest
{
protected:
    FrameDeviceCommandsTest()
    {
        AppSettings().SetAutoConnect(false);
        // Each window's pages count their own refreshes.
        SetFormPagesFactory([this](IFrameContext* frame) {
            auto& record = records_[frame];
            if (!record)
                record = std::make_shared<PageRecord>();
            return std::make_unique<RecordingPages>(record);
        });
    }

    // Windows over a catalog of three devices that are not running; every window shows the
    // first.
    void MakeFrames(int count)
    {
        WriteCatalog({Identity(kFirstAddress, kNames[0]), Identity(kFirstAddress + 1, kNames[1]),
                      Identity(kFirstAddress + 2, kNames[2])});
        for (int i = 0; i < count; ++i) {
            CMainFrame* frame = NewFrame();
            Pick(frame, kFirstAddress);
            windows.push_back(frame);
        }
        Settle();
    }

    static CLUMDevice* Listed(std::uint32_t address)
    {
        return GlobalDeviceList().FindByKey(address);
    }

    // A user's edit: one undo step with the description pending.
    static void Edit(std::uint32_t address, const std::string& description)
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        CLUMDevice* device = Listed(address);
        ASSERT_NE(device, nullptr);
        CLUMDeviceEdit edit(device);
        device->SetDescription(description, true);
        edit.Commit();
    }

    static std::string Description(std::uint32_t address)
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        const CLUMDevice* device = Listed(address);
        return device ? device->GetDescription() : std::string("<gone>");
    }

    static bool Changed(std::uint32_t address)
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        const CLUMDevice* device = Listed(address);
        return device && device->IsAnyChanged();
    }

    PageRecord& Pages(CMainFrame* frame) { return *records_.at(frame); }
    void ResetPages()
    {
        for (auto& [frame, record] : records_)
            record->Reset();
    }
    // Resets the counts once no window has refreshed a page for a quiet spell: what showing
    // another device posts may still be on its way after Settle on a loaded machine.
    void ResetPagesWhenQuiet()
    {
        for (int round = 0; round < 20; ++round) {
            ResetPages();
            WaitUntil([] { return false; }, kQuietMs);
            bool quiet = true;
            for (CMainFrame* frame : windows)
                quiet = quiet && Pages(frame).Count(FormPage::kDevice) == 0;
            if (quiet)
                break;
        }
        ResetPages();
    }
    // Every window's device page was refreshed since the last reset.
    bool EveryWindowRefreshed()
    {
        for (CMainFrame* frame : windows) {
            if (Pages(frame).Count(FormPage::kDevice) == 0)
                return false;
        }
        return true;
    }

    std::vector<CMainFrame*> windows;

private:
    std::map<IFrameContext*, std::shared_ptr<PageRecord>> records_;
};

TEST_F(FrameDeviceCommandsTest, AbortQuestionsAndTheirAnswers)
{
    MakeFrames(2);
    struct Case
    {
        std::uint32_t command;
        QMessageBox::StandardButton answer;
        std::uint32_t question;
        std::vector<bool> changedAfter; // the three devices
    };
    const Case cases[] = {
        {ID_CHANGES_ABORT, QMessageBox::No, IDS_ABORT_DEVICE_QUESTION, {true, true, true}},
        {ID_CHANGES_ABORT, QMessageBox::Yes, IDS_ABORT_DEVICE_QUESTION, {false, true, true}},
        {ID_CHANGES_ABORT_ALL, QMessageBox::No, IDS_ABORT_ALL_DEVICES_QUESTION, {true, true, true}},
        {ID_CHANGES_ABORT_ALL,
         QMessageBox::Yes,
         IDS_ABORT_ALL_DEVICES_QUESTION,
         {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " " << c.answer);
        for (std::uint32_t i = 0; i < 3; ++i) {
            Edit(kFirstAddress + i, "first edit");
            Edit(kFirstAddress + i, "second edit");
        }
        Settle();
        ResetPages();
        ModalScript script;
        script.Answer(c.answer);
        ASSERT_TRUE(windows[0]->RunCommand(c.command));
        ASSERT_EQ(script.Boxes(), 1u);
        EXPECT_EQ(script.Seen()[0].text, LoadQString(c.question));
        EXPECT_TRUE(script.AllAnswered());
        for (std::uint32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(Changed(kFirstAddress + i), c.changedAfter[i]) << i;
            // Abandoned changes roll back to the values before the first of them.
            EXPECT_EQ(Description(kFirstAddress + i),
                      c.changedAfter[i] ? "second edit" : kNames[i]);
        }
        if (c.answer == QMessageBox::Yes) {
            EXPECT_TRUE(WaitUntil([this] { return EveryWindowRefreshed(); }));
        }
        // Back to a clean start for the next case.
        CAutoLock lock(GlobalDeviceList().GetLock());
        for (std::uint32_t i = 0; i < 3; ++i)
            Listed(kFirstAddress + i)->DiscardChanges();
    }
}

TEST_F(FrameDeviceCommandsTest, UndoAndRedoStepAndRefreshEveryWindowShowingTheDevice)
{
    MakeFrames(2);
    Edit(kFirstAddress, "A");
    Edit(kFirstAddress, "B");
    Settle();
    CMainFrame* frame = windows[1];
    EXPECT_FALSE(frame->QueryCommand(ID_EDIT_REDO).enabled);

    ResetPages();
    ASSERT_TRUE(frame->RunCommand(ID_EDIT_UNDO));
    EXPECT_EQ(Description(kFirstAddress), "A");
    EXPECT_TRUE(WaitUntil([this] { return EveryWindowRefreshed(); }));
    EXPECT_TRUE(frame->QueryCommand(ID_EDIT_REDO).enabled);

    ASSERT_TRUE(frame->RunCommand(ID_EDIT_UNDO));
    EXPECT_EQ(Description(kFirstAddress), "one");
    EXPECT_FALSE(Changed(kFirstAddress));
    EXPECT_FALSE(frame->QueryCommand(ID_EDIT_UNDO).enabled);

    ResetPages();
    ASSERT_TRUE(windows[0]->RunCommand(ID_EDIT_REDO));
    EXPECT_EQ(Description(kFirstAddress), "A");
    EXPECT_TRUE(Changed(kFirstAddress));
    EXPECT_TRUE(WaitUntil([this] { return EveryWindowRefreshed(); }));

    // A window showing another device hears of it but does not refresh its pages.
    Pick(windows[1], kFirstAddress + 1);
    Settle();
    ResetPagesWhenQuiet();
    ASSERT_TRUE(windows[0]->RunCommand(ID_EDIT_REDO));
    EXPECT_EQ(Description(kFirstAddress), "B");
    EXPECT_TRUE(WaitUntil([&] { return Pages(windows[0]).Count(FormPage::kDevice) > 0; }));
    WaitUntil([] { return false; }, kQuietMs);
    EXPECT_EQ(Pages(windows[1]).Count(FormPage::kDevice), 0);
}

// Opening the setup file of a device another window shows with pending changes: Yes abandons
// them, and that window reads the device again like after Abort.
TEST_F(FrameDeviceCommandsTest, OpeningAnotherDevicesFileRefreshesEveryWindowShowingIt)
{
    MakeFrames(2);
    const std::uint32_t other = kFirstAddress + 1;
    Pick(windows[1], other);
    Edit(other, "pending");
    Settle();
    test::ScratchDirectory folder;
    const std::string file = (folder.Path() / "other.lmn").string();
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        CLUMDevice saved(*Listed(other));
        saved.SetDescription("from the file", false);
        ASSERT_TRUE(SaveSetupFile(saved, file, SetupFileOptionsFrom(AppSettings()), {"1", "2"}));
    }
    ResetPagesWhenQuiet();

    ModalScript script;
    script.Choose(QString::fromStdString(file)).Answer(QMessageBox::Yes);
    ASSERT_TRUE(windows[0]->RunCommand(ID_FILE_OPEN));
    EXPECT_TRUE(script.AllAnswered());
    EXPECT_FALSE(Changed(other));
    EXPECT_TRUE(WaitUntil([&] { return Pages(windows[1]).Count(FormPage::kDevice) > 0; }));
}

TEST_F(FrameDeviceCommandsTest, RemoveAsksForAChangedDeviceAndTakesItFromEveryCatalog)
{
    MakeFrames(2);
    Pick(windows[1], kFirstAddress + 1);
    Edit(kFirstAddress, "pending");
    Settle();
    {
        ModalScript script;
        script.Answer(QMessageBox::No);
        ASSERT_TRUE(windows[0]->RunCommand(ID_LUMO_REMOVE));
        ASSERT_EQ(script.Boxes(), 1u);
        EXPECT_EQ(script.Seen()[0].text, LoadQString(IDS_REMOVE_CHANGED_DEVICE_QUESTION));
    }
    EXPECT_NE(Listed(kFirstAddress), nullptr) << "No removes nothing";
    EXPECT_TRUE(ShowsDevice(windows[0], kFirstAddress));

    {
        ModalScript script;
        script.Answer(QMessageBox::Yes);
        ASSERT_TRUE(windows[0]->RunCommand(ID_LUMO_REMOVE));
        EXPECT_TRUE(script.AllAnswered());
    }
    EXPECT_EQ(Listed(kFirstAddress), nullptr);
    EXPECT_EQ(windows[0]->GetCurrentDevice(), nullptr);
    EXPECT_FALSE(windows[0]->GetTreeView()->SelectKey(kFirstAddress));
    EXPECT_FALSE(windows[1]->GetTreeView()->SelectKey(kFirstAddress));
    EXPECT_TRUE(ShowsDevice(windows[1], kFirstAddress + 1)) << "the other window keeps its own";

    // The saved catalog no longer names it; an unchanged device goes without a question.
    ModalScript script;
    ASSERT_TRUE(windows[1]->RunCommand(ID_LUMO_REMOVE));
    EXPECT_EQ(script.Boxes(), 0u);
    EXPECT_EQ(Listed(kFirstAddress + 1), nullptr);
    for (CMainFrame* frame : windows)
        delete frame;
    windows.clear();
    Settle();
    GlobalDeviceList().DeleteAll();
    CMainFrame* reopened = NewFrame();
    EXPECT_FALSE(reopened->GetTreeView()->SelectKey(kFirstAddress));
    EXPECT_FALSE(reopened->GetTreeView()->SelectKey(kFirstAddress + 1));
    EXPECT_TRUE(reopened->GetTreeView()->SelectKey(kFirstAddress + 2));
}

} // namespace
} // namespace lumo::testing_frame
