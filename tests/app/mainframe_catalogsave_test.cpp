// Catalog saves the user hears of: a save after Add, after Remove or on closing that fails is
// told with the catalog's path and the system's reason, once for as long as the same failure
// lasts, and the earlier file keeps what it held. A catalog that is a FIFO is neither opened
// nor replaced.
#include <cerrno>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

#include <QPointer>

#include "comm/lumdiscoveryinfo.h"
#include "controls/loadqstring.h"
#include "editing/commandids.h"
#include "mainframe_fixture.h"
#include "modalscript.h"
#include "res/stringids.h"
#include "support/filesizelimit.h"
#include "support/watchedfifo.h"

namespace lumo::testing_frame {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kFirstAddress = 0x0A000005; // 10.0.0.5
// Far below any catalog file: a save of one runs out of room.
constexpr std::size_t kFullDisk = 256;

DeviceIdentity Identity(std::uint32_t address)
{
    DeviceIdentity identity;
    identity.responderAddress = address;
    identity.version = 2;
    identity.deviceType = 0;
    identity.channelCount = 8;
    identity.name = "device";
    return identity;
}

CLUMDiscoveryInfo Found(std::uint32_t address)
{
    CLUMDiscoveryInfo record;
    record.SetData(Identity(address));
    return record;
}

std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> Entries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

QString Reason(int error)
{
    return QString::fromStdString(std::system_category().message(error));
}

QString NotSaved(const std::string& path, int error)
{
    return LoadQString(IDS_CATALOG_NOT_SAVED).arg(QString::fromStdString(path), Reason(error));
}

QString NotWritten(const std::string& path, int error)
{
    return LoadQString(IDS_CATALOG_NOT_WRITTEN).arg(QString::fromStdString(path), Reason(error));
}

QString FolderNotMade(const std::string& path, const std::string& folder, int error)
{
    return LoadQString(IDS_CATALOG_FOLDER_NOT_MADE)
        .arg(QString::fromStdString(path), QString::fromStdString(folder), Reason(error));
}

class FrameCatalogSaveTest : public MainFrameTest
{
protected:
    FrameCatalogSaveTest() { AppSettings().SetAutoConnect(false); }

    // A window over a catalog of two devices in folder, showing the first.
    CMainFrame* FrameOver(const fs::path& folder)
    {
        AppSettings().SetDeviceCatalogDirectory(folder.string());
        EXPECT_TRUE(sim::WriteSimCatalog(CatalogFilePath(folder.string()),
                                         {Identity(kFirstAddress), Identity(kFirstAddress + 1)}));
        CMainFrame* frame = NewFrame();
        Pick(frame, kFirstAddress);
        return frame;
    }

    // What the user reads when the window closes on a full disk: the one message told.
    static QString CloseOnAFullDisk(CMainFrame* closing)
    {
        ModalScript script;
        script.Answer(QMessageBox::Ok);
        {
            test::FileSizeLimit full(kFullDisk);
            EXPECT_TRUE(full.Applied());
            closing->close();
        }
        Settle();
        EXPECT_EQ(script.Boxes(), 1u);
        return script.Boxes() == 1 ? script.Seen()[0].text : QString();
    }

    // The catalog directory becomes a path below a plain file, which nobody can write into,
    // root included; returns the catalog path the windows now save to.
    static std::string FolderBecomesAFile(const fs::path& folder)
    {
        const fs::path plain = folder / "plain";
        std::ofstream(plain) << "not a folder";
        AppSettings().SetDeviceCatalogDirectory(plain.string());
        return CatalogFilePath(plain.string());
    }
};

// What the user reads names the step that failed and what became of the file: an old file
// keeps what it held; where there was none, or its folder cannot be made (a read-only data
// folder, or a file in the folder's place), nothing was written; a folder in the file's place
// is named and left as it is.
TEST_F(FrameCatalogSaveTest, AFailedSaveIsToldWithThePathTheReasonAndWhatBecameOfTheFile)
{
    enum class Caller
    {
        Add,
        Remove,
        Close,
    };
    enum class Fault
    {
        DiskFull,           // the catalog file was there before
        DiskFullNoFileYet,  // the folder stands, the file is not there yet
        FolderCannotBeMade, // a plain file where a folder above the catalog's would go
        FolderInTheWay,     // a folder stands where the catalog file would go
    };
    struct Case
    {
        const char* name;
        Caller caller;
        Fault fault;
    };
    const Case cases[] = {
        {"Add, disk full", Caller::Add, Fault::DiskFull},
        {"Add, no file yet", Caller::Add, Fault::DiskFullNoFileYet},
        {"Add, folder cannot be made", Caller::Add, Fault::FolderCannotBeMade},
        {"Remove, disk full", Caller::Remove, Fault::DiskFull},
        {"Remove, folder cannot be made", Caller::Remove, Fault::FolderCannotBeMade},
        {"close, disk full", Caller::Close, Fault::DiskFull},
        {"close, no file yet", Caller::Close, Fault::DiskFullNoFileYet},
        {"close, folder cannot be made", Caller::Close, Fault::FolderCannotBeMade},
        {"Add, a folder in the file's place", Caller::Add, Fault::FolderInTheWay},
        {"close, a folder in the file's place", Caller::Close, Fault::FolderInTheWay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own each time: every case is a new failure.
        test::ScratchDirectory folder{"catalog-save"};
        QPointer<CMainFrame> frame = FrameOver(folder.Path());
        const fs::path file = CatalogFilePath(folder.String());
        const std::string before = Contents(file);
        ASSERT_FALSE(before.empty());

        QString expected;
        std::set<std::string> left{file.filename().string()};
        switch (c.fault) {
        case Fault::DiskFull:
            expected = NotSaved(file.string(), EFBIG);
            break;
        case Fault::DiskFullNoFileYet: {
            const fs::path empty = folder.Path() / "empty";
            fs::create_directory(empty);
            AppSettings().SetDeviceCatalogDirectory(empty.string());
            expected = NotWritten(CatalogFilePath(empty.string()), EFBIG);
            left.insert("empty");
            break;
        }
        case Fault::FolderCannotBeMade: {
            const fs::path plain = folder.Path() / "plain";
            std::ofstream(plain) << "not a folder";
            const fs::path below = plain / "CATALOG";
            AppSettings().SetDeviceCatalogDirectory(below.string());
            expected = FolderNotMade(CatalogFilePath(below.string()), below.string(), ENOTDIR);
            left.insert("plain");
            break;
        }
        case Fault::FolderInTheWay: {
            const fs::path other = folder.Path() / "other";
            fs::create_directories(CatalogFilePath(other.string()));
            AppSettings().SetDeviceCatalogDirectory(other.string());
            expected = LoadQString(IDS_CATALOG_IN_THE_WAY)
                           .arg(QString::fromStdString(CatalogFilePath(other.string())),
                                LoadQString(IDS_FILE_KIND_FOLDER));
            left.insert("other");
            break;
        }
        }

        // The catalog is saved at every close: only a save that held changes, or one to a new
        // place, says that devices are not in the file; a folder that cannot be made comes
        // from the settings, and the message says where to choose another.
        if (c.caller != Caller::Close || c.fault != Fault::DiskFull)
            expected += QStringLiteral("\n\n") + LoadQString(IDS_CATALOG_CHANGES_NOT_KEPT);
        if (c.fault == Fault::FolderCannotBeMade)
            expected += QStringLiteral("\n\n") + LoadQString(IDS_DATA_FOLDER_HINT);

        ModalScript script;
        script.Answer(QMessageBox::Ok);
        {
            std::optional<test::FileSizeLimit> full;
            if (c.fault == Fault::DiskFull || c.fault == Fault::DiskFullNoFileYet) {
                ASSERT_TRUE(full.emplace(kFullDisk).Applied());
            }
            switch (c.caller) {
            case Caller::Add:
                frame->AddDevice(Found(kFirstAddress + 2));
                break;
            case Caller::Remove:
                ASSERT_TRUE(frame->RunCommand(ID_LUMO_REMOVE));
                break;
            case Caller::Close:
                frame->close();
                break;
            }
        }
        Settle();
        ASSERT_EQ(script.Boxes(), 1u);
        EXPECT_TRUE(script.AllAnswered());
        EXPECT_EQ(script.Seen()[0].icon, QMessageBox::Warning);
        EXPECT_EQ(script.Seen()[0].text, expected);
        EXPECT_EQ(Contents(file), before);
        EXPECT_EQ(Entries(folder.Path()), left) << "nothing left beside";
        if (c.fault == Fault::DiskFullNoFileYet) {
            EXPECT_TRUE(Entries(folder.Path() / "empty").empty()) << "nothing written";
        }
        if (c.fault == Fault::FolderInTheWay) {
            EXPECT_TRUE(fs::is_empty(CatalogFilePath((folder.Path() / "other").string())))
                << "left as it was";
        }

        delete frame.data();
        Settle();
        GlobalDeviceList().DeleteAll();
    }
}

// Adding several devices at once, or closing every window, meets one failure many times: it is
// told once, until a save works again.
TEST_F(FrameCatalogSaveTest, TheSameFailureIsToldOnceUntilASaveWorks)
{
    test::ScratchDirectory folder{"catalog-save"};
    CMainFrame* first = FrameOver(folder.Path());
    CMainFrame* second = NewFrame();
    const std::string target = FolderBecomesAFile(folder.Path());
    {
        ModalScript script;
        script.Answer(QMessageBox::Ok);
        first->AddDevice(Found(kFirstAddress + 2));
        first->AddDevice(Found(kFirstAddress + 3));
        Settle();
        second->close();
        Settle();
        EXPECT_EQ(script.Boxes(), 1u);
        EXPECT_TRUE(script.AllAnswered());
    }

    AppSettings().SetDeviceCatalogDirectory(folder.String());
    {
        ModalScript script;
        first->AddDevice(Found(kFirstAddress + 4));
        Settle();
        EXPECT_EQ(script.Boxes(), 0u);
    }
    FolderBecomesAFile(folder.Path());
    ModalScript script;
    script.Answer(QMessageBox::Ok);
    first->close();
    Settle();
    ASSERT_EQ(script.Boxes(), 1u) << "a failure after a save that worked is new";
    EXPECT_EQ(script.Seen()[0].text,
              FolderNotMade(target, fs::path(target).parent_path().string(), ENOTDIR) +
                  QStringLiteral("\n\n") + LoadQString(IDS_CATALOG_CHANGES_NOT_KEPT) +
                  QStringLiteral("\n\n") + LoadQString(IDS_DATA_FOLDER_HINT));
}

// Whether the message adds that devices are not in the file depends on the file as it stands
// when the save fails, whoever wrote it or removed it since the window read it, and on the
// devices alone: a file another build or program wrote with the window's devices (the
// simulator's stamp is not the program's), with more or named otherwise, or one where another
// window saved the addition or removal both windows hold, lacks nothing, and neither does one
// the window only shows otherwise (a branch collapsed); a file removed or replaced by one
// without the window's devices lacks them.
TEST_F(FrameCatalogSaveTest, AFailedSaveComparesWithTheFileAsItStandsNow)
{
    enum class Since
    {
        Nothing,
        Removed,
        Replaced,
        SavedByAnotherWindow,
        RemovalSavedByAnotherWindow,
        BranchCollapsed,
        DeviceAddedByAnotherProgram,
        DeviceRenamedByAnotherProgram,
    };
    struct Case
    {
        const char* name;
        Since since;
        bool lost;
    };
    const Case cases[] = {
        {"nothing: the file is as another build wrote it", Since::Nothing, false},
        {"the file removed", Since::Removed, true},
        {"the file replaced by one of a single device", Since::Replaced, true},
        {"a change saved by another window", Since::SavedByAnotherWindow, false},
        {"a removal saved by another window", Since::RemovalSavedByAnotherWindow, false},
        {"a branch collapsed", Since::BranchCollapsed, false},
        {"a device added to the file by another program", Since::DeviceAddedByAnotherProgram,
         false},
        {"a device renamed in the file by another program", Since::DeviceRenamedByAnotherProgram,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDirectory folder{"catalog-save"};
        QPointer<CMainFrame> frame = FrameOver(folder.Path());
        QPointer<CMainFrame> closing = frame;
        const fs::path file = CatalogFilePath(folder.String());
        QString expected = NotSaved(file.string(), EFBIG);
        switch (c.since) {
        case Since::Nothing:
            break;
        case Since::Removed:
            fs::remove(file);
            expected = NotWritten(file.string(), EFBIG);
            break;
        case Since::Replaced:
            ASSERT_TRUE(sim::WriteSimCatalog(file.string(), {Identity(kFirstAddress)}));
            break;
        case Since::SavedByAnotherWindow:
            closing = NewFrame();
            frame->AddDevice(Found(kFirstAddress + 2));
            Settle();
            break;
        case Since::RemovalSavedByAnotherWindow:
            closing = NewFrame();
            ASSERT_TRUE(frame->RunCommand(ID_LUMO_REMOVE));
            Settle();
            ASSERT_EQ(closing->GetTreeView()->GetCatalog()->FindByKey(kFirstAddress), nullptr);
            break;
        case Since::BranchCollapsed: {
            CLumeditTreeView* tree = frame->GetTreeView();
            tree->collapseItem(
                static_cast<QTreeWidgetItem*>(tree->GetAllDevicesNode()->GetTreeItem()));
            ASSERT_FALSE(tree->GetAllDevicesNode()->IsExpanded());
            break;
        }
        case Since::DeviceAddedByAnotherProgram:
            ASSERT_TRUE(sim::WriteSimCatalog(file.string(),
                                             {Identity(kFirstAddress), Identity(kFirstAddress + 1),
                                              Identity(kFirstAddress + 2)}));
            break;
        case Since::DeviceRenamedByAnotherProgram: {
            DeviceIdentity renamed = Identity(kFirstAddress + 1);
            renamed.name = "renamed";
            ASSERT_TRUE(sim::WriteSimCatalog(file.string(), {Identity(kFirstAddress), renamed}));
            break;
        }
        }
        const std::string before = Contents(file);
        if (c.lost)
            expected += QStringLiteral("\n\n") + LoadQString(IDS_CATALOG_CHANGES_NOT_KEPT);

        EXPECT_EQ(CloseOnAFullDisk(closing), expected);
        EXPECT_EQ(Contents(file), before);

        delete closing.data();
        delete frame.data();
        Settle();
        GlobalDeviceList().DeleteAll();
    }
}

// The catalog knew a device by an older description: logged in, the window learns the one the
// device has and shows it. That is the device's to tell at every login, not a change of the
// user's: a close that cannot save says nothing is missing from the file.
TEST_F(FrameCatalogSaveTest, AFailedCloseAfterADeviceToldItsDescriptionLosesNothing)
{
    AppSettings().SetAutoConnect(true);
    const std::uint32_t address = StartDevice();
    DeviceIdentity identity = sim::SimIdentity(address, Device(0).GetState());
    const std::string told = identity.name;
    ASSERT_FALSE(told.empty());
    identity.name = "Known before the login";
    const std::string file = CatalogFilePath(AppSettings().GetDeviceCatalogDirectory());
    ASSERT_TRUE(sim::WriteSimCatalog(file, {identity}));
    profile.WriteInt(kSettingsDevicesSection, CMainFrame::kLastDeviceValue,
                     static_cast<int>(address));
    QPointer<CMainFrame> frame = NewFrame();
    ASSERT_TRUE(WaitUntil([&frame, &told] {
        const CLUMONode* node = frame->GetCurrentNode();
        return frame->IsLoggedIn() && node && node->GetDescription() == told;
    }));
    const std::string before = Contents(file);

    EXPECT_EQ(CloseOnAFullDisk(frame), NotSaved(file, EFBIG));
    EXPECT_EQ(Contents(file), before);
}

// Reading a FIFO waits for a writer: a catalog that is one is told as what it is, left unopened
// where it is, and never replaced by the window's saves, which name it too.
TEST_F(FrameCatalogSaveTest, AFifoAsTheCatalogIsNeitherOpenedNorReplaced)
{
    test::ScratchDirectory folder{"catalog-fifo"};
    const std::string path = CatalogFilePath(folder.String());
    test::WatchedFifo fifo(path);
    ASSERT_TRUE(fifo.Made());
    AppSettings().SetDeviceCatalogDirectory(folder.String());
    {
        ModalScript script;
        script.Answer(QMessageBox::Ok).Answer(QMessageBox::Ok);
        QPointer<CMainFrame> frame = NewFrame();
        ASSERT_TRUE(WaitUntil([&script] { return script.Boxes() == 1; }));
        EXPECT_EQ(script.Seen()[0].text,
                  LoadQString(IDS_CATALOG_NOT_REGULAR)
                      .arg(QString::fromStdString(path), LoadQString(IDS_FILE_KIND_PIPE)));
        EXPECT_FALSE(fifo.ReaderWaited());

        frame->AddDevice(Found(kFirstAddress));
        Settle();
        ASSERT_EQ(script.Boxes(), 2u);
        EXPECT_EQ(script.Seen()[1].text,
                  LoadQString(IDS_CATALOG_IN_THE_WAY)
                          .arg(QString::fromStdString(path), LoadQString(IDS_FILE_KIND_PIPE)) +
                      QStringLiteral("\n\n") + LoadQString(IDS_CATALOG_CHANGES_NOT_KEPT));
    }
    EXPECT_TRUE(fs::is_fifo(path));
    EXPECT_FALSE(fifo.ReaderWaited());
    EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{fs::path(path).filename().string()})
        << "nothing set aside";
}

} // namespace
} // namespace lumo::testing_frame
