// The program starting on the user's catalog: a large one shows whole, and a catalog that could
// not be read is reported over the main window once it stands where the user sees it.
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <QApplication>
#include <QDir>
#include <QMessageBox>

#include <gtest/gtest.h>

#include "app/catalogtreeview.h"
#include "app/lumeditapp_fixture.h"
#include "app/mainframe.h"
#include "catalog/catalogmaker.h"
#include "catalog/catalogtestutil.h"
#include "controls/loadqstring.h"
#include "modalscript.h"
#include "model/ipaddress.h"
#include "res/stringids.h"
#include "support/eventwait.h"

namespace lumo {
namespace {

class StartupCatalogTest : public LumeditAppTest
{
protected:
    void SetUp() override
    {
        LumeditAppTest::SetUp();
        // The catalog's devices are never polled: only the tree is looked at.
        environment.startPresencePoller = false;
        ASSERT_TRUE(QDir(environment.userDataDirectory).mkpath("CATALOG"));
        path_ = QDir(environment.userDataDirectory).filePath("CATALOG/Catalog.lmc").toStdString();
    }

    void WriteCatalog(const std::string& text) const
    {
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << text;
    }

    CLumeditTreeView* TreeOf(QWidget* window) const
    {
        return window ? window->findChild<CLumeditTreeView*>() : nullptr;
    }

    std::string path_;
};

TEST_F(StartupCatalogTest, TenThousandDevicesAllStandInTheTree)
{
    constexpr int kDevices = 10000;
    // Loopback keys outside the block the tests' fake devices lease.
    const testing_catalog::CatalogShape shape{kDevices, 25,
                                              ParseIPAddress(std::string_view("127.1.0.1"))};
    WriteCatalog(testing_catalog::MakeCatalogText(shape, testing_catalog::kStamp));

    CLumeditApp app(environment);
    ASSERT_TRUE(app.InitInstance());
    CLumeditTreeView* tree = TreeOf(app.GetMainWindow());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(FindTopLevel<QMessageBox>(), nullptr);
    ASSERT_GE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* all = tree->topLevelItem(0);
    EXPECT_EQ(all->text(0), "All Devices");
    ASSERT_EQ(all->childCount(), kDevices);
    EXPECT_EQ(all->child(kDevices - 1)->text(0), "127.1.39.16");
    const auto read = std::filesystem::file_size(path_);
    app.OnAppExit();
    test::Settle();
    app.ExitInstance();

    // Saved on the way out as it was read: the same nodes, once each.
    const auto saved = std::filesystem::file_size(path_);
    EXPECT_LT(saved, read + read / 100) << read << " bytes read, " << saved << " saved";
    EXPECT_GT(saved, read - read / 100) << read << " bytes read, " << saved << " saved";
}

TEST_F(StartupCatalogTest, AnUnreadableCatalogIsReportedOverThePlacedWindow)
{
    WriteCatalog("<CATALOG><NODE>cut short");
    CLumeditApp app(environment);
    ASSERT_TRUE(app.InitInstance());
    QWidget* window = app.GetMainWindow();
    ASSERT_NE(window, nullptr);
    QMessageBox* box = nullptr;
    ASSERT_TRUE(test::WaitUntil([&] { return (box = FindTopLevel<QMessageBox>()) != nullptr; }));
    EXPECT_TRUE(box->text().contains(QString::fromStdString(path_ + ".bad")));
    const QPoint off = box->frameGeometry().center() - window->frameGeometry().center();
    EXPECT_LE(off.manhattanLength(), 4)
        << "box at " << box->x() << "," << box->y() << ", window centre at "
        << window->frameGeometry().center().x() << "," << window->frameGeometry().center().y();
    box->close();
    app.OnAppExit();
    test::Settle();
    app.ExitInstance();
}

// A catalog kept as a link that could not be read: the file it leads to is set aside beside
// itself, and the link stays to take the fresh catalog.
TEST_F(StartupCatalogTest, AnUnreadableLinkedCatalogIsSetAsideWhereItsFileIs)
{
    const std::filesystem::path dots =
        std::filesystem::canonical(root.path().toStdString()) / "dots";
    std::filesystem::create_directories(dots);
    std::ofstream(dots / "Catalog.lmc") << "<CATALOG><NODE>cut short";
    std::filesystem::create_symlink(dots / "Catalog.lmc", path_);

    CLumeditApp app(environment);
    ASSERT_TRUE(app.InitInstance());
    QMessageBox* box = nullptr;
    ASSERT_TRUE(test::WaitUntil([&] { return (box = FindTopLevel<QMessageBox>()) != nullptr; }));
    EXPECT_TRUE(box->text().contains(QString::fromStdString((dots / "Catalog.lmc.bad").string())))
        << box->text().toStdString();
    box->close();
    app.OnAppExit();
    test::Settle();
    app.ExitInstance();

    EXPECT_TRUE(std::filesystem::is_symlink(path_));
    std::ifstream setAside(dots / "Catalog.lmc.bad");
    std::string kept;
    std::getline(setAside, kept);
    EXPECT_EQ(kept, "<CATALOG><NODE>cut short");
    EXPECT_TRUE(std::filesystem::is_regular_file(dots / "Catalog.lmc")) << "saved through the link";
}

// A catalog that is a loop of links can be neither read nor put aside: the message tells why, as
// the system says it, and the loop is left as it is. The save at the close finds the same loop
// and says that nothing was written; having lost no device, it says no more.
TEST_F(StartupCatalogTest, ACatalogThatIsALoopOfLinksIsToldWithTheReason)
{
    const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    std::filesystem::create_symlink("loop-b", folder / "loop-a");
    std::filesystem::create_symlink("loop-a", folder / "loop-b");
    std::filesystem::create_symlink("loop-a", path_);
    const QString path = QString::fromStdString(path_);
    const QString loop = QString::fromStdString(std::system_category().message(ELOOP));

    testing_frame::ModalScript script;
    script.Answer(QMessageBox::Ok).Answer(QMessageBox::Ok);
    CLumeditApp app(environment);
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(test::WaitUntil([&script] { return script.Boxes() == 1; }));
    EXPECT_EQ(script.Seen()[0].text, LoadQString(IDS_CATALOG_NOT_READ_NOT_SAVED).arg(path, loop));
    app.OnAppExit();
    test::Settle();
    app.ExitInstance();
    ASSERT_EQ(script.Boxes(), 2u);
    EXPECT_EQ(script.Seen()[1].text, LoadQString(IDS_CATALOG_NOT_WRITTEN).arg(path, loop));
    EXPECT_EQ(std::filesystem::read_symlink(path_), "loop-a");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 3);
}

} // namespace
} // namespace lumo
