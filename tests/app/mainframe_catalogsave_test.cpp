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

QString NotSaved(const std::string& path, int error)
{
    return LoadQString(IDS_CATALOG_NOT_SAVED)
        .arg(QString::fromStdString(path),
             QString::fromStdString(std::system_category().message(error)));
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

TEST_F(FrameCatalogSaveTest, AFailedSaveIsToldWithThePathAndTheReasonAndTheOldFileStays)
{
    enum class Caller
    {
        Add,
        Remove,
        Close,
    };
    struct Case
    {
        const char* name;
        Caller caller;
        bool diskFull; // else the folder is a file
    };
    const Case cases[] = {
        {"Add, folder is a file", Caller::Add, false},
        {"Add, disk full", Caller::Add, true},
        {"Remove, folder is a file", Caller::Remove, false},
        {"Remove, disk full", Caller::Remove, true},
        {"close, folder is a file", Caller::Close, false},
        {"close, disk full", Caller::Close, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own each time: every case is a new failure.
        test::ScratchDirectory folder{"catalog-save"};
        QPointer<CMainFrame> frame = FrameOver(folder.Path());
        const fs::path file = CatalogFilePath(folder.String());
        const std::string before = Contents(file);
        ASSERT_FALSE(before.empty());
        const std::string target = c.diskFull ? file.string() : FolderBecomesAFile(folder.Path());

        ModalScript script;
        script.Answer(QMessageBox::Ok);
        {
            std::optional<test::FileSizeLimit> full;
            if (c.diskFull) {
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
        EXPECT_EQ(script.Seen()[0].text, NotSaved(target, c.diskFull ? EFBIG : ENOTDIR));
        EXPECT_EQ(Contents(file), before);
        std::set<std::string> left{file.filename().string()};
        if (!c.diskFull)
            left.insert("plain");
        EXPECT_EQ(Entries(folder.Path()), left) << "nothing left beside";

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
    EXPECT_EQ(script.Seen()[0].text, NotSaved(target, ENOTDIR));
}

// Reading a FIFO waits for a writer: a catalog that is one is told, left unopened where it is,
// and never replaced by the window's saves.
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
                  LoadQString(IDS_CATALOG_NOT_REGULAR).arg(QString::fromStdString(path)));
        EXPECT_FALSE(fifo.ReaderWaited());

        frame->AddDevice(Found(kFirstAddress));
        Settle();
        ASSERT_EQ(script.Boxes(), 2u);
        EXPECT_EQ(script.Seen()[1].text,
                  LoadQString(IDS_CATALOG_NOT_SAVED)
                      .arg(QString::fromStdString(path), LoadQString(IDS_CATALOG_KEPT_UNREAD)));
    }
    EXPECT_TRUE(fs::is_fifo(path));
    EXPECT_FALSE(fifo.ReaderWaited());
    EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{fs::path(path).filename().string()})
        << "nothing set aside";
}

} // namespace
} // namespace lumo::testing_frame
