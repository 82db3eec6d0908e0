// The catalog tree view: loading, labels, the current device's mark, selection and what the
// user sees of it.
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QMouseEvent>

#include "app/catalog/catalogformat.h"
#include "app/catalogtreeview_testutil.h"
#include "controls/appimages.h"
#include "controls/sharedcolors.h"
#include "model/lumdevice.h"
#include "platform/autolock.h"
#include "support/filesizelimit.h"
#include "support/readability.h"
#include "support/shots.h"
#include "support/waitlimits.h"

namespace lumo {
namespace {

using namespace testing_tree;

// Between an item's picture and its text.
constexpr int kIconGap = 4;
// Far below any catalog file: a save of one runs out of room.
constexpr std::size_t kFullDisk = 256;

class TreeView : public TreeViewTest
{
protected:
    TreeView()
    {
        // Two devices added through a first window, saved, and read by the window under test.
        RecordingFrame maker;
        auto first = MakeView(&maker);
        bool added = false;
        first->AddDevice(Identity("10.0.0.5", 2, "Stage"), added);
        added = false;
        first->AddDevice(Identity("10.0.0.6", 0, ""), added);
        first->SaveCatalog(path_);
        view_ = MakeView(&frame_);
    }

    CLUMDevice* Device(const char* address) { return devices_.FindByKey(Ip(address)); }

    // An edit left pending, or every change given up.
    void SetPending(const char* address, bool pending)
    {
        CAutoLock hold(devices_.GetLock());
        if (pending)
            Device(address)->SetDescription("Edited", true);
        else
            Device(address)->DiscardChanges();
    }

    // Whether the item's row is painted light yellow behind its text.
    static bool PaintedPending(CLumeditTreeView& view, const char* text)
    {
        const QImage shot = view.viewport()->grab().toImage();
        const QRect rect = view.visualItemRect(ItemOf(view, text));
        const QPoint at = QPoint(rect.right() - 2, rect.center().y()) * shot.devicePixelRatio();
        return shot.pixelColor(at) == ToQColor(kChangedColor);
    }

    void Click(QTreeWidgetItem* item, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        view_->scrollToItem(item);
        const QRect rect = view_->visualItemRect(item);
        const QPointF at =
            rect.topLeft() + QPoint(view_->iconSize().width() / 2, rect.height() / 2);
        const QPointF global = view_->viewport()->mapToGlobal(at);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, global, Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              modifiers);
            QApplication::sendEvent(view_->viewport(), &event);
        }
    }

    RecordingFrame frame_;
    std::unique_ptr<CLumeditTreeView> view_;
};

TEST_F(TreeView, LabelsFollowUseDescriptions)
{
    EXPECT_EQ(Outline(*view_), "All Devices\n"
                               "  10.0.0.5\n"
                               "  10.0.0.6\n"
                               "By Device Type\n"
                               "  LUMO-Rook\n"
                               "    10.0.0.6\n"
                               "  LUMO-Finch\n"
                               "    10.0.0.5\n");
    EXPECT_EQ(ItemOf(*view_, "10.0.0.5")->toolTip(0), "Stage");
    EXPECT_EQ(ItemOf(*view_, "10.0.0.6")->toolTip(0), "");

    // As the main window does on a preferences change: rebuild, then refresh every device.
    settings_.SetUseDescriptions(true);
    view_->Rebuild();
    view_->OnDeviceRefresh(0);
    EXPECT_EQ(Outline(*view_), "All Devices\n"
                               "  Stage\n"
                               "  [10.0.0.6]\n"
                               "By Device Type\n"
                               "  LUMO-Rook\n"
                               "    [10.0.0.6]\n"
                               "  LUMO-Finch\n"
                               "    Stage\n");
    EXPECT_EQ(ItemOf(*view_, "Stage")->toolTip(0), "10.0.0.5");
    EXPECT_EQ(ItemOf(*view_, "[10.0.0.6]")->toolTip(0), "");
    // The group's tooltip is its description.
    EXPECT_EQ(ItemOf(*view_, "LUMO-Finch")->toolTip(0), "LUMO-Finch devices");

    // A refresh of one address leaves the others alone.
    {
        CAutoLock hold(devices_.GetLock());
        Device("10.0.0.6")->SetDescription("Booth", false);
        Device("10.0.0.5")->SetDescription("Renamed", false);
    }
    view_->OnDeviceRefresh(Ip("10.0.0.6"));
    EXPECT_NE(ItemOf(*view_, "Booth"), nullptr);
    EXPECT_NE(ItemOf(*view_, "Stage"), nullptr);
}

TEST_F(TreeView, SelectingADeviceTellsTheFrameAndMarksTheCurrentItem)
{
    QTreeWidgetItem* stage = ItemOf(*view_, "10.0.0.5");
    Click(stage);
    ASSERT_EQ(frame_.navigated.size(), 1u);
    EXPECT_EQ(frame_.navigated[0]->GetKey(), Ip("10.0.0.5"));
    EXPECT_EQ(view_->GetCurrentDeviceItem(), stage);
    EXPECT_TRUE(stage->font(0).bold());

    // A filter node changes nothing in the frame and keeps the mark.
    Click(ItemOf(*view_, "LUMO-Finch"));
    EXPECT_EQ(frame_.navigated.size(), 1u);
    EXPECT_EQ(view_->GetCurrentDeviceItem(), stage);
    EXPECT_TRUE(stage->font(0).bold());

    // The frame reselecting quietly moves the mark without being told.
    CLUMONode* other = view_->GetCatalog()->FindByKey(Ip("10.0.0.6"));
    EXPECT_TRUE(view_->SelectNode(other, true));
    EXPECT_EQ(frame_.navigated.size(), 1u);
    EXPECT_FALSE(stage->font(0).bold());
    EXPECT_EQ(view_->GetCurrentDeviceItem(), other->GetTreeItem());

    // A handle the catalog does not have selects nothing.
    CLUMONode stranger;
    EXPECT_FALSE(view_->SelectNode(&stranger, false));

    // The current item is found again after a rebuild, with the selection, quietly.
    view_->Rebuild();
    EXPECT_EQ(view_->GetCurrentDeviceItem(), other->GetTreeItem());
    EXPECT_EQ(view_->currentItem(), other->GetTreeItem());
    EXPECT_TRUE(view_->GetCurrentDeviceItem()->font(0).bold());
    EXPECT_EQ(frame_.navigated.size(), 1u);
}

TEST_F(TreeView, CurrentItemShowsTheLoginOverlay)
{
    const auto iconOf = [](QTreeWidgetItem* item) {
        return item->icon(0).pixmap(16, 16).toImage();
    };
    const std::uint32_t image = view_->GetCatalog()->FindByKey(Ip("10.0.0.5"))->GetImage();
    const QImage plain = DeviceImageList().Pixmap(static_cast<int>(image)).toImage();
    QTreeWidgetItem* stage = ItemOf(*view_, "10.0.0.5");
    EXPECT_EQ(iconOf(stage), plain);
    view_->SelectKey(Ip("10.0.0.5"));
    EXPECT_EQ(iconOf(stage),
              DeviceImageList().Pixmap(static_cast<int>(image), kOverlayNotLoggedIn).toImage());
    frame_.loggedIn = true;
    view_->OnDeviceRefresh(Ip("10.0.0.5"));
    EXPECT_EQ(iconOf(stage),
              DeviceImageList().Pixmap(static_cast<int>(image), kOverlayLoggedIn).toImage());
    view_->SelectKey(Ip("10.0.0.6"));
    EXPECT_EQ(iconOf(stage), plain);
}

TEST_F(TreeView, ShiftClickAsksForANewWindowAndKeepsTheSelection)
{
    view_->SelectKey(Ip("10.0.0.6"));
    frame_.navigated.clear();
    Click(ItemOf(*view_, "10.0.0.5"), Qt::ShiftModifier);
    EXPECT_EQ(frame_.newWindowDevice, Ip("10.0.0.5"));
    EXPECT_EQ(frame_.commands, std::vector<std::uint32_t>{CLumeditTreeView::kCommandNewWindow});
    EXPECT_TRUE(frame_.navigated.empty());
    EXPECT_EQ(view_->currentItem(), ItemOf(*view_, "10.0.0.6"));
}

TEST_F(TreeView, ExpandingAndCollapsingIsRememberedByTheNode)
{
    QTreeWidgetItem* finches = ItemOf(*view_, "LUMO-Finch");
    finches->setExpanded(false);
    EXPECT_FALSE(view_->GetCatalog()->FindTypeGroup(2)->IsExpanded());
    view_->Rebuild();
    EXPECT_FALSE(ItemOf(*view_, "LUMO-Finch")->isExpanded());
    ItemOf(*view_, "LUMO-Finch")->setExpanded(true);
    EXPECT_TRUE(view_->GetCatalog()->FindTypeGroup(2)->IsExpanded());
}

TEST_F(TreeView, HiddenBranchesFollowTheSettings)
{
    settings_.SetShowAllDevices(false);
    view_->Rebuild();
    EXPECT_EQ(Outline(*view_), "By Device Type\n"
                               "  LUMO-Rook\n"
                               "    10.0.0.6\n"
                               "  LUMO-Finch\n"
                               "    10.0.0.5\n");
}

// The row of a device with unsent changes is light yellow from the moment its item is made
// and, after that, from each UWM_DEVICE_REFRESH on: what the view read of the device then.
TEST_F(TreeView, UnsentChangesAreColouredLightYellow)
{
    view_->show();
    view_->setFocus();
    view_->SelectKey(Ip("10.0.0.6"));
    EXPECT_FALSE(PaintedPending(*view_, "10.0.0.5"));

    SetPending("10.0.0.5", true);
    view_->OnDeviceRefresh(Ip("10.0.0.5"));
    EXPECT_TRUE(PaintedPending(*view_, "10.0.0.5"));
    EXPECT_FALSE(PaintedPending(*view_, "LUMO-Finch"));
    EXPECT_FALSE(PaintedPending(*view_, "10.0.0.6")); // selected, no changes

    // A window opened now, and a tree rebuilt, show it at once: no refresh has come yet.
    RecordingFrame frame;
    auto another = MakeView(&frame);
    another->show();
    EXPECT_TRUE(PaintedPending(*another, "10.0.0.5"));
    view_->Rebuild();
    EXPECT_TRUE(PaintedPending(*view_, "10.0.0.5"));

    SetPending("10.0.0.5", false);
    view_->OnDeviceRefresh(0);
    EXPECT_FALSE(PaintedPending(*view_, "10.0.0.5"));
}

// A session thread, a send dialog's worker or the presence poller may hold the device-list lock
// at any time: a repaint must not wait for it.
TEST_F(TreeView, PaintingTakesNoDeviceListLock)
{
    view_->show();
    SetPending("10.0.0.5", true);
    view_->OnDeviceRefresh(0);

    std::promise<void> locked;
    std::promise<void> painted;
    std::future<void> paintedSignal = painted.get_future();
    bool paintedWhileHeld = false;
    std::thread holder([&] {
        CAutoLock hold(devices_.GetLock());
        locked.set_value();
        // Only a fault waits this long: painting that wants the lock goes on once it is free.
        paintedWhileHeld = paintedSignal.wait_for(test::kEventWait) == std::future_status::ready;
    });
    locked.get_future().wait();
    const bool pending = PaintedPending(*view_, "10.0.0.5");
    painted.set_value();
    holder.join();
    EXPECT_TRUE(paintedWhileHeld) << "the repaint waited for the device-list lock";
    EXPECT_TRUE(pending);
}

// The pending row's text stays readable on light yellow whatever the palette: a dark palette's
// light text would vanish there.
// A pending row reads under either palette, and so does its light yellow text on the selection
// when the pending row is the one selected, with the tree focused or not.
TEST_F(TreeView, APendingRowReadsUnderEitherPalette)
{
    SetPending("10.0.0.5", true);
    enum class Row
    {
        Plain,
        Selected,
        SelectedFocused,
    };
    for (const test::DesktopPalette& palette : test::kDesktopPalettes)
        for (const Row row : {Row::Plain, Row::Selected, Row::SelectedFocused}) {
            SCOPED_TRACE(palette.name);
            SCOPED_TRACE(static_cast<int>(row));
            const test::ApplicationPalette shown(palette.make());
            RecordingFrame frame;
            auto view = MakeView(&frame);
            view->show();
            view->SelectKey(Ip(row == Row::Plain ? "10.0.0.6" : "10.0.0.5"));
            if (row == Row::SelectedFocused) {
                QApplication::setActiveWindow(view.get());
                view->setFocus(Qt::OtherFocusReason);
            }
            if (row == Row::Plain) {
                ASSERT_TRUE(PaintedPending(*view, "10.0.0.5"));
            }
            const QImage image = test::Shoot(*view, QStringLiteral("catalog_pending_%1_%2")
                                                        .arg(QLatin1String(palette.name))
                                                        .arg(static_cast<int>(row)))
                                     .toImage();
            const qreal ratio = image.devicePixelRatio();
            QRect text = view->visualItemRect(ItemOf(*view, "10.0.0.5"));
            text.setLeft(text.left() + view->iconSize().width() + kIconGap);
            text.translate(view->viewport()->mapTo(view.get(), QPoint(0, 0)));
            const QRect pixels(text.topLeft() * ratio, text.size() * ratio);
            EXPECT_GE(test::MeasuredTextContrast(image, pixels.adjusted(0, 1, 0, -1)),
                      kMinTextContrast);
        }
}

TEST_F(TreeView, EmptyTreeSaysSo)
{
    for (const char* address : {"10.0.0.5", "10.0.0.6"})
        view_->RemoveDevice(Ip(address));
    view_->show();
    const QImage shot = view_->viewport()->grab().toImage();
    int textPixels = 0;
    const QColor base = view_->palette().color(QPalette::Base);
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x)
            textPixels += shot.pixelColor(x, y) != base;
    }
    EXPECT_GT(textPixels, 20);
}

TEST_F(TreeView, UnreadableFileIsSetAsideAndReportedOnce)
{
    std::ofstream(path_, std::ios::trunc) << "<CATALOG><NODE>cut short";
    RecordingFrame frame;
    auto view = MakeView(&frame);
    ASSERT_EQ(frame.problems.size(), 1u);
    EXPECT_TRUE(frame.problems[0].contains(QString::fromStdString(path_ + ".bad")));
    std::ifstream kept(path_ + ".bad");
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "<CATALOG><NODE>cut short");
    EXPECT_EQ(view->topLevelItemCount(), 0); // the default tree
    ASSERT_NE(view->GetCatalog()->FindByKey(kCollectionsKey), nullptr);

    // The next window finds no file and has nothing to report; saving writes a fresh one.
    RecordingFrame next;
    auto another = MakeView(&next);
    EXPECT_TRUE(next.problems.empty());
    EXPECT_TRUE(view->SaveCatalog(path_));
}

// A file too large to read is not damaged: it stays where it is, untouched by any save of the
// empty tree shown instead, and the message says how large it is and what the bound is.
TEST_F(TreeView, TooLargeFileIsLeftInPlaceAndNeverSavedOver)
{
    {
        std::ofstream(path_, std::ios::trunc) << "<CATALOG>";
    }
    const std::uintmax_t size = catalogfile::kMaxFileSize + 1;
    std::filesystem::resize_file(path_, size); // sparse: no room taken on the disk
    RecordingFrame frame;
    auto view = MakeView(&frame);
    ASSERT_EQ(frame.problems.size(), 1u);
    const QString problem = frame.problems[0];
    EXPECT_TRUE(problem.contains(QString::fromStdString(path_))) << problem.toStdString();
    EXPECT_TRUE(problem.contains(QLocale().toString(static_cast<qulonglong>(size))))
        << problem.toStdString();
    EXPECT_TRUE(problem.contains(QLocale().toString(static_cast<qulonglong>(size - 1))))
        << problem.toStdString();
    EXPECT_FALSE(std::filesystem::exists(path_ + ".bad"));
    EXPECT_EQ(view->topLevelItemCount(), 0); // the default tree

    // Neither adding a device nor closing writes the empty catalog over the user's.
    bool added = false;
    view->AddDevice(Identity("10.0.0.7", 1, "Booth"), added);
    EXPECT_FALSE(view->SaveCatalog(path_));
    EXPECT_EQ(std::filesystem::file_size(path_), size);
    std::ifstream kept(path_);
    std::string start(9, '\0');
    kept.read(start.data(), 9);
    EXPECT_EQ(start, "<CATALOG>");
}

// Whether a failed save has lost anything depends on the devices alone: how the window shows
// them (whether they answer, what they call themselves, a branch collapsed) is the program's to
// learn again, not the file's to keep; a device added or removed since the last save that
// worked is lost.
TEST_F(TreeView, AFailedSaveLosesOnlyDevicesAddedOrRemoved)
{
    const auto failedSave = [this] {
        FileSaveFailure failure;
        test::FileSizeLimit full(kFullDisk);
        EXPECT_TRUE(full.Applied());
        EXPECT_FALSE(view_->SaveCatalog(path_, &failure));
        return failure;
    };
    {
        CAutoLock hold(devices_.GetLock());
        for (const char* address : {"10.0.0.5", "10.0.0.6"})
            Device(address)->MarkSeen(1);
        Device("10.0.0.5")->SetDescription("Told at login", false);
    }
    view_->OnDeviceRefresh(0);
    ASSERT_EQ(ItemOf(*view_, "10.0.0.5")->toolTip(0), "Told at login");
    view_->collapseItem(ItemOf(*view_, "All Devices"));
    EXPECT_FALSE(failedSave().changesLost);

    bool added = false;
    view_->AddDevice(Identity("10.0.0.7", 1, "Booth"), added);
    EXPECT_TRUE(failedSave().changesLost) << "added";
    ASSERT_TRUE(view_->SaveCatalog(path_));
    EXPECT_FALSE(failedSave().changesLost);

    ASSERT_TRUE(view_->RemoveDevice(Ip("10.0.0.6")));
    EXPECT_TRUE(failedSave().changesLost) << "removed, and still in the file";
    ASSERT_TRUE(view_->SaveCatalog(path_));
    EXPECT_FALSE(failedSave().changesLost);
}

TEST_F(TreeView, HelpHitTestNamesWhatLiesThere)
{
    const auto hitAt = [&](const char* text, int dx) {
        const QRect rect = view_->visualItemRect(ItemOf(*view_, text));
        return view_->HelpHitTest(QPoint(rect.left() + dx, rect.center().y()));
    };
    EXPECT_EQ(hitAt("10.0.0.5", 4), 0x80CE0001);
    EXPECT_EQ(hitAt("All Devices", 4), 0x80CE0002);
    EXPECT_EQ(hitAt("LUMO-Finch", 4), 0x80CE0203);
    EXPECT_EQ(hitAt("By Device Type", 4), 0x80CEFE03);
    EXPECT_EQ(hitAt("By Device Type", -view_->indentation() / 2), 0x80CE0000); // its button
    EXPECT_EQ(view_->HelpHitTest(QPoint(5, view_->viewport()->height() - 2)), -1);
}

TEST_F(TreeView, CollectDevicesCopiesEachDeviceBelowANodeOnce)
{
    CLUMDeviceList list;
    EXPECT_TRUE(view_->CollectDevices(list, view_->GetCatalog()->FindByKey(kByDeviceTypeKey)));
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_NE(list.FindByKey(Ip("10.0.0.5")), Device("10.0.0.5")); // a copy
    EXPECT_EQ(list.FindByKey(Ip("10.0.0.5"))->GetDescription(), "Stage");

    CLUMDeviceList one;
    EXPECT_TRUE(view_->CollectDevices(one, view_->GetCatalog()->FindTypeGroup(2)));
    EXPECT_EQ(one.GetCount(), 1u);

    CLUMONode stranger;
    CLUMDeviceList none;
    EXPECT_FALSE(view_->CollectDevices(none, &stranger));
    EXPECT_EQ(none.GetCount(), 0u);
}

TEST_F(TreeViewTest, RowHeightComesFromTheDeviceSpacing)
{
    struct Case
    {
        int stored;
        int used;
    };
    for (const Case& c : {Case{30, 30}, Case{10, 22}, Case{17, 22}, Case{18, 18}, Case{256, 256},
                          Case{257, 22}, Case{2147483647, 22}}) {
        SCOPED_TRACE(c.stored);
        profile_.WriteInt(kSettingsCatalogSection, "DeviceSpacing", c.stored);
        RecordingFrame frame;
        auto view = MakeView(&frame);
        bool added = false;
        view->AddDevice(Identity("10.0.0.5", 2, ""), added);
        EXPECT_EQ(profile_.GetInt(kSettingsCatalogSection, "DeviceSpacing", 0), c.used);
        // Never below what the font needs.
        EXPECT_GE(view->visualItemRect(ItemOf(*view, "10.0.0.5")).height(), c.used);
        devices_.DeleteAll();
    }
}

} // namespace
} // namespace lumo
