// The setup-file commands of a main window against fake devices: Save into the device's folder
// (made, reused, removed when left empty), Load back as pending changes, Open of the file of a
// listed, an unlisted and the shown device without connecting, and files that do not read.
#include <cerrno>
#include <fstream>
#include <system_error>

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

#include "comm/udpprotocol.h"
#include "controls/loadqstring.h"
#include "editing/commandids.h"
#include "editing/dlgsendchanges.h"
#include "mainframe_fixture.h"
#include "modalscript.h"
#include "model/ipaddress.h"
#include "model/setupfileoptions.h"
#include "model/setupfilewriter.h"
#include "res/stringids.h"
#include "sim/simtcpsend.h"
#include "support/filesizelimit.h"
#include "support/watchedfifo.h"

namespace lumo::testing_frame {
namespace {

namespace fs = std::filesystem;

// A wait of this length is given a condition that stays false, so it ends by its timeout. That
// leaves room for polls or an automatic login to happen before a test asserts that they did not.
constexpr int kQuietMs = 1500;

// Tests queue the dialog answers in a ModalScript first and then run the command, because the
// command stays inside its modal dialogs until they are answered. Afterwards they compare copies
// of the listed devices, the window title and what the fake devices received with the state
// before. The setup-file directory is a scratch directory, so folders that Save makes or removes
// stay inside it.
class FrameSetupFilesTest : public MainFrameTest
{
protected:
    // The settings come back with the main window fixture's.
    FrameSetupFilesTest() { AppSettings().SetDeviceFilesDirectory(root_.String()); }

    // The first window, showing the first fake device connected.
    CMainFrame* ConnectedFrame(std::size_t devices = 1)
    {
        // Addresses are appended and not cleared, so a test that calls this twice must empty the
        // vector in between, or addresses[0] would still name the first round's device.
        for (std::size_t i = 0; i < devices; ++i)
            addresses.push_back(StartDevice());
        WriteCatalog();
        // Nothing here picks a device: the new window takes it from this entry, which therefore
        // has to be written before NewFrame.
        profile.WriteInt(kSettingsDevicesSection, "LastDevice", static_cast<int>(addresses[0]));
        CMainFrame* frame = NewFrame();
        // Being logged in does not mean the identity has arrived, so both are waited for. These
        // are EXPECTs because an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(WaitUntil([frame] { return frame->IsLoggedIn(); }));
        EXPECT_TRUE(WaitUntil([this] { return !Description(addresses[0]).empty(); }));
        return frame;
    }

    // Must give the same folder name as the program does, since tests compare it with the
    // directory the Save and Load dialogs open in.
    fs::path Folder(std::uint32_t address) const { return Root() / FormatAddressKey(address); }
    QString Path(const fs::path& path) const { return QString::fromStdString(path.string()); }

    // The lock is held for the lookup and the copying, so the caller can read the result without
    // it while polls go on changing the list. An address that is not listed gives a default
    // device, not a null pointer.
    static CLUMDevice Copy(std::uint32_t address)
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        const CLUMDevice* device = GlobalDeviceList().FindByKey(address);
        return device ? *device : CLUMDevice();
    }
    // Each call copies the device anew, so a WaitUntil condition built on this sees the list move
    // on. Two calls in a row may differ; a test that compares several values takes one Copy.
    static std::string Description(std::uint32_t address) { return Copy(address).GetDescription(); }
    static bool Changed(std::uint32_t address) { return Copy(address).IsAnyChanged(); }

    // A setup file of the listed device with other descriptions. The device's own description
    // is its name, which each identify reply brings back; the channel's stays as the file says.
    fs::path WriteFileOf(std::uint32_t address, const std::string& description,
                         const std::string& name = "device.lmn")
    {
        // The edits are made to a copy, so the listed device keeps its values and the file differs
        // from it in the descriptions. An address not in the list would yield a file of a default
        // device.
        CLUMDevice device = Copy(address);
        device.SetIPAddress(address);
        device.SetConfigIPAddress(address, false);
        // False sets a value without marking it as a pending change; tests that need a pending
        // edit pass true.
        device.SetDescription(description, false);
        device.GetChannel(0)->SetDescription(description + " channel", false);
        const fs::path path = Root() / name;
        EXPECT_TRUE(
            SaveSetupFile(device, path.string(), SetupFileOptionsFrom(AppSettings()), {"1", "2"}));
        return path;
    }

    // Counts the login requests that reached the fake device, answered or not. Comparing the count
    // before and after a command also catches an attempt that IsLoggedIn would no longer show.
    static std::size_t Logins(sim::SimDevice& device)
    {
        std::size_t count = 0;
        for (const sim::SimReceived& received : device.Received())
            count += received.request.command == kCmdLogin ? 1 : 0;
        return count;
    }

    // The title while a window shows a setup file: /tmp/a.lmn gives "LUMOedit - [/tmp/a.lmn]".
    // Without a file it is plain "LUMOedit".
    static QString TitleOf(const fs::path& path)
    {
        return QStringLiteral("LUMOedit - [%1]").arg(QString::fromStdString(path.string()));
    }

    // In the order the devices were started, so addresses[0] goes with Device(0) and addresses[1]
    // with Device(1).
    std::vector<std::uint32_t> addresses;

private:
    // Members are constructed before the constructor's body runs, so the path is ready when the
    // settings receive it.
    test::ScratchDirectory root_{"setups"};

protected:
    const fs::path& Root() const { return root_.Path(); }
};

TEST_F(FrameSetupFilesTest, SaveMakesReusesAndRemovesTheDeviceFolder)
{
    CMainFrame* frame = ConnectedFrame();
    const fs::path folder = Folder(addresses[0]);
    struct Case
    {
        // The four rows are the combinations of a folder with or without a file and a Save that is
        // cancelled or done. Only the first, where nothing was there and nothing was written, ends
        // without the folder.
        const char* name;
        bool folderHasFile; // before Save
        bool save;          // false: cancelled
        bool folderAfter;
    };
    const Case cases[] = {
        {"made and removed when cancelled", false, false, false},
        {"made and kept for the file", false, true, true},
        {"reused and kept with its files", true, false, true},
        {"reused for another file", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code error;
        // The cases share one window and one folder, so each starts by clearing it. The overload
        // with an error code does not throw, and a folder that is already missing is no error.
        fs::remove_all(folder, error);
        if (c.folderHasFile) {
            fs::create_directories(folder);
            // The temporary stream closes at the end of the statement, so the file is on disk
            // before Save looks at the folder.
            std::ofstream(folder / "older.lmn") << "<DEVICE/>";
        }
        const fs::path file = folder / "saved.lmn";
        ModalScript script;
        if (c.save)
            script.Choose(Path(file));
        else
            script.CancelFile();
        ASSERT_TRUE(frame->RunCommand(ID_FILE_SAVE));
        ASSERT_EQ(script.Seen().size(), 1u);
        EXPECT_TRUE(script.AllAnswered());
        EXPECT_EQ(script.Seen()[0].title, LoadQString(IDS_SETUP_SAVE_TITLE));
        // This holds even where the folder did not exist before the command: Save makes it ahead
        // of the dialog, which is why a cancelled Save has something to remove.
        EXPECT_EQ(script.Seen()[0].directory, Path(folder)) << "the dialog opens in the folder";
        EXPECT_EQ(fs::is_directory(folder), c.folderAfter);
        EXPECT_EQ(fs::exists(file), c.save);
        // Removing an empty device folder must stop there and not go on to the directory that
        // holds it.
        EXPECT_TRUE(fs::is_directory(Root()));
    }
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("LUMOedit")) << "Save alone shows no file";
}

// Save needs a device; without one the setup-file directory is left alone, even when empty.
TEST_F(FrameSetupFilesTest, SaveWithoutADeviceDoesNothing)
{
    // ConnectedFrame is not used because it stores a last device; without that entry the window
    // comes up with no current device.
    addresses.push_back(StartDevice());
    WriteCatalog();
    CMainFrame* frame = NewFrame();
    ASSERT_EQ(frame->GetCurrentDevice(), nullptr);
    ModalScript script;
    // This answer is meant to stay unused. Should a dialog open after all, it is cancelled and the
    // test fails on Seen() instead of hanging.
    script.CancelFile();
    frame->RunCommand(ID_FILE_SAVE);
    Settle();
    EXPECT_TRUE(script.Seen().empty());
    EXPECT_TRUE(fs::is_directory(Root()));
}

// The description goes from the saved value to "moved on" and back. The last step comes from the
// file alone, since the device itself still reports "moved on".
TEST_F(FrameSetupFilesTest, LoadBringsASavedFileBackAsPendingChanges)
{
    CMainFrame* frame = ConnectedFrame();
    const std::uint32_t address = addresses[0];
    const std::string saved = Description(address);
    const fs::path file = Folder(address) / "round.lmn";
    {
        ModalScript script;
        script.Choose(Path(file));
        ASSERT_TRUE(frame->RunCommand(ID_FILE_SAVE));
    }
    ASSERT_TRUE(fs::exists(file));

    // The device moves on; a pending edit is there when Load asks.
    Device(0).Modify(
        [](sim::SimDeviceState& state) { state.name = state.description = "moved on"; });
    // Without this wait the list could still hold the saved text, and finding it after Load would
    // prove nothing.
    ASSERT_TRUE(WaitUntil([address] { return Description(address) == "moved on"; }));
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        GlobalDeviceList().FindByKey(address)->GetChannel(1)->SetDescription("edited", true);
    }
    {
        ModalScript script;
        // No file choice is queued: the question about pending changes comes first, and No has to
        // end the command there.
        script.Answer(QMessageBox::No);
        ASSERT_TRUE(frame->RunCommand(ID_FILE_LOAD));
        ASSERT_EQ(script.Seen().size(), 1u) << "No ends the command before the file dialog";
        EXPECT_EQ(script.Seen()[0].text, LoadQString(IDS_CHANGES_PENDING_ABORT_ALL));
    }
    EXPECT_EQ(Copy(address).GetChannel(1)->GetDescription(), "edited");

    ModalScript script;
    // Answers are used in the order they are queued, first the question and then the file dialog,
    // so Seen()[1] below is the file dialog.
    script.Answer(QMessageBox::Yes).Choose(Path(file));
    ASSERT_TRUE(frame->RunCommand(ID_FILE_LOAD));
    ASSERT_EQ(script.Seen().size(), 2u);
    EXPECT_TRUE(script.AllAnswered());
    EXPECT_EQ(script.Seen()[1].title, LoadQString(IDS_SETUP_LOAD_TITLE));
    EXPECT_EQ(script.Seen()[1].directory, Path(Folder(address)));
    const CLUMDevice loaded = Copy(address);
    EXPECT_EQ(loaded.GetDescription(), saved);
    EXPECT_TRUE(loaded.IsDescriptionChanged()) << "the file's values are pending changes";
    EXPECT_NE(loaded.GetChannel(1)->GetDescription(), "edited") << "the old edit was abandoned";
    EXPECT_TRUE(frame->QueryCommand(ID_EDIT_UNDO).enabled) << "one undo step";
    // The device keeps reporting "moved on" during this wait, so a poll that ignored the pending
    // mark would put that text back.
    WaitUntil([] { return false; }, kQuietMs);
    EXPECT_EQ(Description(address), saved) << "polls do not overwrite pending changes";
}

TEST_F(FrameSetupFilesTest, SendFileLoadsTheFileAndSendsItToTheDevice)
{
    CMainFrame* frame = ConnectedFrame();
    const std::uint32_t address = addresses[0];
    sim::SimTcpSend tcp(Device(0));
    ASSERT_TRUE(tcp.Start(address));
    // The channels come with a poll of their own, after the device's identity.
    ASSERT_TRUE(
        WaitUntil([address] { return !Copy(address).GetChannel(0)->GetDescription().empty(); }));
    const std::string saved = Copy(address).GetChannel(0)->GetDescription();
    const fs::path file = Folder(address) / "send.lmn";
    {
        ModalScript script;
        script.Choose(Path(file));
        ASSERT_TRUE(frame->RunCommand(ID_FILE_SAVE));
    }
    // The device now differs from the file, so finding the saved text in it later can only be the
    // work of the send.
    Device(0).Modify([](sim::SimDeviceState& state) { state.channels[0].description = "moved"; });
    ASSERT_TRUE(
        WaitUntil([address] { return Copy(address).GetChannel(0)->GetDescription() == "moved"; }));

    ModalScript script;
    bool sendShown = false;
    // Runs while the send dialog is open and drives it from within. Auto-close has to be on, as
    // nothing else here closes the dialog and RunCommand would not return. A click toggles the
    // box, hence the test for its state first.
    script.Choose(Path(file)).Then<CDlgSendChanges>([&sendShown](CDlgSendChanges* dialog) {
        // Read before the send, and kept in a local because the dialog is not looked at after the
        // command returns.
        sendShown = dialog->HasDevices();
        if (!dialog->GetAutoCloseCheck()->isChecked())
            dialog->GetAutoCloseCheck()->click();
        dialog->GetSendButton()->click();
    });
    ASSERT_TRUE(frame->RunCommand(ID_FILE_SEND));
    EXPECT_TRUE(script.AllAnswered());
    EXPECT_EQ(script.Seen()[0].title, LoadQString(IDS_SETUP_SEND_TITLE));
    EXPECT_TRUE(sendShown);
    EXPECT_EQ(Device(0).GetState().channels[0].description, saved) << "the file reached it";
    // The device has the values as soon as the command returns, but the list may clear its pending
    // marks later, so this is waited for and not checked at once.
    ASSERT_TRUE(WaitUntil([address] { return !Changed(address); })) << "nothing left pending";
    EXPECT_TRUE(WaitUntil(
        [address, &saved] { return Copy(address).GetChannel(0)->GetDescription() == saved; }));
}

TEST_F(FrameSetupFilesTest, OpenShowsTheFilesListedDeviceWithoutConnectingAndTouchesNoOther)
{
    CMainFrame* frame = ConnectedFrame(2);
    const std::uint32_t shown = addresses[0];
    const std::uint32_t other = addresses[1];
    const CLUMDevice before = Copy(shown);
    const fs::path file = WriteFileOf(other, "from the file");
    // The baseline belongs to Device(1), the one the file is for; the device shown at the start is
    // already logged in to.
    const std::size_t loginsBefore = Logins(Device(1));

    ModalScript script;
    script.Choose(Path(file));
    ASSERT_TRUE(frame->RunCommand(ID_FILE_OPEN));
    EXPECT_TRUE(script.AllAnswered());
    EXPECT_EQ(script.Seen()[0].title, LoadQString(IDS_SETUP_OPEN_TITLE));

    EXPECT_TRUE(ShowsDevice(frame, other));
    const CLUMDevice opened = Copy(other);
    EXPECT_EQ(opened.GetChannel(0)->GetDescription(), "from the file channel");
    // This sets Open apart from Load, which brings the same kind of file in as pending changes.
    EXPECT_FALSE(opened.IsAnyChanged()) << "shown as the device's own values";
    EXPECT_EQ(frame->windowTitle(), TitleOf(file));
    EXPECT_EQ(Copy(shown).GetDescription(), before.GetDescription());
    EXPECT_EQ(Copy(shown).GetChannel(0)->GetDescription(), before.GetChannel(0)->GetDescription());

    // "AutoConnect" is on, and still the file's device is not logged in to.
    WaitUntil([] { return false; }, kQuietMs);
    EXPECT_FALSE(frame->IsLoggedIn());
    EXPECT_EQ(Logins(Device(1)), loginsBefore);
    // The login must be held back for this file, not by switching the user's setting off.
    EXPECT_TRUE(AppSettings().IsAutoConnect());
    EXPECT_EQ(frame->windowTitle(), TitleOf(file));
}

TEST_F(FrameSetupFilesTest, OpenOfAnUnlistedDeviceAddsItToEveryCatalog)
{
    CMainFrame* first = ConnectedFrame();
    CMainFrame* second = NewFrame();
    Pick(second, addresses[0]);
    // Started apart from the fixture's devices, so its address is not in the catalog. It does run
    // and would answer, so zero logins means none was tried, not that none got through.
    auto stranger = std::make_unique<sim::SimDevice>(sim::MakeSampleState(0));
    test::LoopbackLease lease = test::StartOnLoopback(*stranger);
    ASSERT_TRUE(lease);
    const std::uint32_t address = lease.Address();

    CLUMDevice device = Copy(addresses[0]);
    // Only the configured address is changed; the copy's other address is left as it was. That the
    // window then shows the stranger proves that Open goes by the configured one.
    device.SetConfigIPAddress(address, false);
    device.GetChannel(0)->SetDescription("stranger channel", false);
    const fs::path file = Root() / "stranger.lmn";
    ASSERT_TRUE(
        SaveSetupFile(device, file.string(), SetupFileOptionsFrom(AppSettings()), {"1", "2"}));

    ModalScript script;
    script.Choose(Path(file));
    ASSERT_TRUE(first->RunCommand(ID_FILE_OPEN));
    EXPECT_TRUE(script.AllAnswered());
    EXPECT_TRUE(ShowsDevice(first, address));
    const CLUMDevice opened = Copy(address);
    EXPECT_EQ(opened.GetChannel(0)->GetDescription(), "stranger channel");
    EXPECT_FALSE(opened.IsAnyChanged());
    EXPECT_EQ(first->windowTitle(), TitleOf(file));
    WaitUntil([] { return false; }, kQuietMs);
    EXPECT_FALSE(first->IsLoggedIn());
    EXPECT_EQ(Logins(*stranger), 0u);

    // Checked before the tree selection below, which itself switches the second window to the new
    // device.
    EXPECT_TRUE(ShowsDevice(second, addresses[0])) << "the other window keeps its device";
    EXPECT_TRUE(second->GetTreeView()->SelectKey(address)) << "but lists the new one";
    EXPECT_TRUE(ShowsDevice(second, address));
}

// The file is for the device the window is connected to. The connection has to go, or the next
// polls would replace the file's values with the device's own.
TEST_F(FrameSetupFilesTest, OpenOfTheShownDeviceDisconnectsAndShowsTheFile)
{
    CMainFrame* frame = ConnectedFrame();
    const fs::path file = WriteFileOf(addresses[0], "offline copy");
    const std::size_t loginsBefore = Logins(Device(0));
    ModalScript script;
    script.Choose(Path(file));
    ASSERT_TRUE(frame->RunCommand(ID_FILE_OPEN));
    EXPECT_FALSE(frame->IsLoggedIn());
    EXPECT_EQ(Copy(addresses[0]).GetChannel(0)->GetDescription(), "offline copy channel");
    // With automatic connecting on, a reconnect would show within this wait, as a login or as a
    // higher count.
    WaitUntil([] { return false; }, kQuietMs);
    EXPECT_FALSE(frame->IsLoggedIn());
    EXPECT_EQ(Logins(Device(0)), loginsBefore);
    EXPECT_EQ(frame->windowTitle(), TitleOf(file));
}

// The file's device is not the one shown and holds pending changes: the question before Open
// was about the shown device, so Open asks again, and only Yes lets the file replace them.
TEST_F(FrameSetupFilesTest, OpenAsksBeforeReplacingTheFilesDevicesPendingChanges)
{
    // Each round builds its own devices and window and takes them down at the end, so the Yes
    // round starts without what the No round left pending.
    for (const bool abandon : {false, true}) {
        SCOPED_TRACE(abandon ? "Yes" : "No");
        CMainFrame* frame = ConnectedFrame(2);
        const std::uint32_t other = addresses[1];
        const fs::path file = WriteFileOf(other, "from the file");
        {
            CAutoLock lock(GlobalDeviceList().GetLock());
            CLUMDevice* device = GlobalDeviceList().FindByKey(other);
            // The snapshot is taken before the edit and pushed as the undo step, as a real edit
            // would leave it. It gives the device something to undo, so the CanUndo check below
            // has a meaning.
            const CLUMDevice before(*device);
            device->PushUndo(&before);
            device->GetChannel(1)->SetDescription("pending", true);
        }

        ModalScript script;
        // The file choice comes first here: the shown device has nothing pending, so no question
        // precedes the dialog. Seen()[0] is the file dialog and Seen()[1] the question, while
        // Boxes() counts message boxes alone.
        script.Choose(Path(file)).Answer(abandon ? QMessageBox::Yes : QMessageBox::No);
        ASSERT_TRUE(frame->RunCommand(ID_FILE_OPEN));
        EXPECT_TRUE(script.AllAnswered());
        ASSERT_EQ(script.Boxes(), 1u);
        EXPECT_EQ(script.Seen()[1].text, LoadQString(IDS_CHANGES_PENDING_ABORT_ALL));

        const CLUMDevice after = Copy(other);
        if (abandon) {
            EXPECT_TRUE(ShowsDevice(frame, other));
            EXPECT_EQ(after.GetChannel(0)->GetDescription(), "from the file channel");
            EXPECT_FALSE(after.IsAnyChanged());
            EXPECT_FALSE(after.CanUndo()) << "the abandoned edit does not come back by Undo";
        } else {
            EXPECT_TRUE(ShowsDevice(frame, addresses[0])) << "nothing was opened";
            EXPECT_TRUE(frame->IsLoggedIn());
            EXPECT_EQ(after.GetChannel(1)->GetDescription(), "pending");
            EXPECT_TRUE(after.GetChannel(1)->IsDescriptionChanged());
            EXPECT_EQ(frame->windowTitle(), QStringLiteral("LUMOedit"));
        }
        // The cast gives null for a sink that is not a main window, and deleting null does
        // nothing. The windows go before the devices they show are deleted from the list.
        for (MessageSink* sink : frames.GetFrames())
            delete dynamic_cast<CMainFrame*>(sink);
        Settle();
        GlobalDeviceList().DeleteAll();
        // ConnectedFrame appends, so without this the next round would take addresses[0] from
        // devices that are gone.
        addresses.clear();
    }
}

// A listed device the window's catalog cannot select: the file is refused and the device the
// window shows keeps its values.
TEST_F(FrameSetupFilesTest, OpenWhoseDeviceCannotBeSelectedOverwritesNothing)
{
    CMainFrame* frame = ConnectedFrame();
    // No fake device is started for this address. It is put into the device list but not into the
    // catalog, so Open finds the device and the window still has no entry to select.
    const std::uint32_t hidden = addresses[0] + 50;
    {
        auto device = std::make_unique<CLUMDevice>();
        device->SetIPAddress(hidden);
        device->SetDescription("hidden", false);
        CAutoLock lock(GlobalDeviceList().GetLock());
        GlobalDeviceList().Add(std::move(device));
    }
    const fs::path file = WriteFileOf(hidden, "from the file");
    const std::string shownBefore = Description(addresses[0]);

    ModalScript script;
    script.Choose(Path(file));
    ASSERT_TRUE(frame->RunCommand(ID_FILE_OPEN));
    ASSERT_EQ(script.Boxes(), 1u);
    EXPECT_EQ(script.Seen()[1].icon, QMessageBox::Warning);
    // The warning must say which device could not be selected, in the form a user reads addresses.
    EXPECT_TRUE(script.Seen()[1].text.contains(QString::fromStdString(FormatIPAddress(hidden))));
    EXPECT_TRUE(ShowsDevice(frame, addresses[0]));
    EXPECT_EQ(Description(addresses[0]), shownBefore);
    // The refusal comes before the file's values are applied, so the hidden device keeps its own
    // too.
    EXPECT_EQ(Description(hidden), "hidden");
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("LUMOedit"));
}

TEST_F(FrameSetupFilesTest, FilesThatDoNotReadAreReportedAndChangeNothing)
{
    CMainFrame* frame = ConnectedFrame();
    const std::uint32_t address = addresses[0];
    struct Bad
    {
        const char* name;
        std::string contents;
    };
    // 5u << 20 is 5,242,880 characters of text inside well-formed XML, so the parser has no syntax
    // error to stop at.
    const std::string huge = "<?xml version=\"1.0\"?><DEVICE><DESCRIPTION>" +
                             std::string(5u << 20, 'x') + "</DESCRIPTION></DEVICE>";
    // Each entry fails in its own way: an element left open, a well-formed file with another root
    // element, a very large text, and a device whose address is zero.
    const Bad files[] = {
        {"malformed.lmn", "<DEVICE><DESCRIPTION>half</DESCRIPTION>"},
        {"catalog.lmn", "<?xml version=\"1.0\"?><CATALOG><NODE NAME=\"x\"/></CATALOG>"},
        {"huge.lmn", huge},
        {"noaddress.lmn",
         "<DEVICE><DESCRIPTION>zero</DESCRIPTION><IPADDRESS>0.0.0.0</IPADDRESS></DEVICE>"},
    };
    const std::uint32_t commands[] = {ID_FILE_LOAD, ID_FILE_OPEN, ID_FILE_SEND};
    // Open adds unlisted devices, so the count shows whether a refused file left an entry behind.
    const std::size_t listed = GlobalDeviceList().GetCount();
    for (const Bad& bad : files) {
        const fs::path path = Root() / bad.name;
        std::ofstream(path, std::ios::binary) << bad.contents;
        // Four files and three commands make twelve runs on one window, so whatever one run
        // changed would also upset the next.
        for (const std::uint32_t command : commands) {
            SCOPED_TRACE(testing::Message() << bad.name << " " << command);
            const std::string description = Description(address);
            ModalScript script;
            script.Choose(Path(path)).Answer(QMessageBox::Ok);
            ASSERT_TRUE(frame->RunCommand(command));
            EXPECT_TRUE(script.AllAnswered());
            ASSERT_EQ(script.Boxes(), 1u) << "the failure is reported";
            EXPECT_EQ(script.Seen()[1].icon, QMessageBox::Warning);
            EXPECT_TRUE(script.Seen()[1].text.contains(QString::fromUtf8(bad.name)));
            EXPECT_EQ(Description(address), description);
            EXPECT_FALSE(Changed(address));
            EXPECT_TRUE(ShowsDevice(frame, address));
            EXPECT_TRUE(frame->IsLoggedIn()) << "Open does not disconnect for a bad file";
            EXPECT_EQ(frame->windowTitle(), QStringLiteral("LUMOedit"));
            EXPECT_EQ(GlobalDeviceList().GetCount(), listed);
        }
    }
}

// A file the user picked that is a FIFO would hold the window until some writer came.
TEST_F(FrameSetupFilesTest, AFifoIsRefusedUnopened)
{
    CMainFrame* frame = ConnectedFrame();
    const std::uint32_t address = addresses[0];
    const std::string description = Description(address);
    test::WatchedFifo fifo((Root() / "fifo.lmn").string());
    ASSERT_TRUE(fifo.Made());
    for (const std::uint32_t command : {ID_FILE_LOAD, ID_FILE_OPEN, ID_FILE_SEND}) {
        SCOPED_TRACE(command);
        ModalScript script;
        script.Choose(Path(fifo.Path())).Answer(QMessageBox::Ok);
        ASSERT_TRUE(frame->RunCommand(command));
        EXPECT_TRUE(script.AllAnswered());
        ASSERT_EQ(script.Boxes(), 1u);
        // This text marks the path with %s, which QString::arg does not fill, so the test replaces
        // it by hand.
        EXPECT_EQ(script.Seen()[1].text, LoadQString(IDS_SETUP_FILE_NOT_REGULAR)
                                             .replace(QStringLiteral("%s"), Path(fifo.Path())));
        // Opening a FIFO to read blocks until a writer opens it, so the refusal has to come from
        // looking at the file's type beforehand.
        EXPECT_FALSE(fifo.ReaderWaited());
        EXPECT_EQ(Description(address), description);
        EXPECT_TRUE(frame->IsLoggedIn());
    }
}

TEST_F(FrameSetupFilesTest, ASaveThatFailsSaysWhy)
{
    CMainFrame* frame = ConnectedFrame();
    const fs::path folder = Folder(addresses[0]);
    const fs::path file = folder / "full.lmn";
    ModalScript script;
    script.Choose(Path(file)).Answer(QMessageBox::Ok);
    {
        // Far below a setup file: the disk is full before the file is.
        const test::FileSizeLimit full(1024);
        // If the limit did not take hold, the save would succeed and the queued Ok would find no
        // box. The block ends the limit right after the command, before the checks.
        ASSERT_TRUE(full.Applied());
        ASSERT_TRUE(frame->RunCommand(ID_FILE_SAVE));
    }
    EXPECT_TRUE(script.AllAnswered());
    ASSERT_EQ(script.Boxes(), 1u);
    EXPECT_EQ(script.Seen()[1].icon, QMessageBox::Warning);
    // A write beyond the file size limit fails with EFBIG, and the message has to carry the
    // system's own text for that error along with the path.
    EXPECT_EQ(script.Seen()[1].text,
              LoadQString(IDS_SETUP_FILE_NOT_WRITTEN)
                  .arg(Path(file), QString::fromStdString(std::system_category().message(EFBIG))));
    EXPECT_FALSE(fs::exists(folder)) << "nothing written, and the folder made for it is gone";
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("LUMOedit"));
}

// A save looks at what it would replace: a FIFO the user picked, or one at the end of a link, is
// named and left as it is, and nothing waits on it.
TEST_F(FrameSetupFilesTest, ASaveOverAFifoIsRefusedAndNamesIt)
{
    CMainFrame* frame = ConnectedFrame();
    test::WatchedFifo fifo((Root() / "fifo.lmn").string());
    ASSERT_TRUE(fifo.Made());
    // A relative target is resolved from the directory of the link, so link.lmn leads to the FIFO
    // beside it.
    fs::create_symlink("fifo.lmn", Root() / "link.lmn");
    for (const char* name : {"fifo.lmn", "link.lmn"}) {
        SCOPED_TRACE(name);
        const fs::path picked = Root() / name;
        ModalScript script;
        // Typed, and replacing it confirmed, as the user would (the question a replacing save
        // asks waits within the dialog's own accept, where no script reaches it).
        script.Then<QFileDialog>([this, &picked](QFileDialog* dialog) {
            dialog->setOption(QFileDialog::DontConfirmOverwrite);
            // This is the object name of the line edit in Qt's own file dialog; a native dialog
            // would have no such child, and findChild would return null.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(Path(picked));
            // QFileDialog declares accept as protected, while QDialog has it public. The call is
            // virtual, so the file dialog's version still runs.
            static_cast<QDialog*>(dialog)->accept();
        });
        script.Answer(QMessageBox::Ok);
        ASSERT_TRUE(frame->RunCommand(ID_FILE_SAVE));
        EXPECT_TRUE(script.AllAnswered());
        ASSERT_EQ(script.Boxes(), 1u);
        // Through the link, the file not written is the one it leads to.
        const fs::path named = picked == fifo.Path() ? picked : fs::canonical(Root()) / "fifo.lmn";
        // For fifo.lmn the expected name is the picked path itself. For link.lmn it is the
        // canonical directory plus fifo.lmn, because following the link also resolves links in the
        // directories above it.
        EXPECT_EQ(script.Seen().back().text,
                  LoadQString(IDS_SETUP_FILE_IN_THE_WAY)
                      .arg(Path(named), LoadQString(IDS_FILE_KIND_PIPE)));
        // A save that wrote elsewhere and renamed the result into place would leave a regular file
        // here without ever opening the FIFO.
        EXPECT_TRUE(fs::is_fifo(fifo.Path()));
        EXPECT_FALSE(fifo.ReaderWaited());
    }
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("LUMOedit"));
}

} // namespace
} // namespace lumo::testing_frame
