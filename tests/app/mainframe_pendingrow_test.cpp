// The catalog tree of every main window paints a device's row light yellow while the device has
// changes pending, and paints it from what the tree last read of the device: every road that
// changes whether a device has changes pending (an edit, undo and redo, Abort, Load, Send and
// the refresh after it) brings the row of every window up to date.
#include <filesystem>
#include <functional>

#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QTreeWidgetItem>

#include "app/lumeditgridview.h"
#include "controls/sharedcolors.h"
#include "editing/commandids.h"
#include "editing/dlgsendchanges.h"
#include "editing/editgrid.h"
#include "mainframe_fixture.h"
#include "modalscript.h"
#include "model/ipaddress.h"
#include "model/setupfileoptions.h"
#include "model/setupfilewriter.h"
#include "res/stringids.h"
#include "sim/simtcpsend.h"

namespace lumo::testing_frame {
namespace {

class FramePendingRowTest : public MainFrameTest
{
protected:
    FramePendingRowTest()
    {
        // Each device has a row under its type as well, which is not the selected one.
        AppSettings().SetShowByDeviceType(true);
        AppSettings().SetDeviceFilesDirectory(files_.String());
    }

    // Two windows, each connected to a device of its own: one to edit in, one to watch from.
    void SetUp() override
    {
        edited = StartDevice(0);
        other = StartDevice(0);
        WriteCatalog();
        editing = NewFrame();
        watching = NewFrame();
        Show(editing, edited);
        Show(watching, other);
    }

    void Show(CMainFrame* frame, std::uint32_t address)
    {
        Pick(frame, address);
        ASSERT_TRUE(WaitUntil([&] {
            return frame->IsLoggedIn() && ShowsDevice(frame, address) && RowOf(frame) >= 0;
        }));
    }

    static long RowOf(CMainFrame* frame)
    {
        const CEditGrid* grid = frame->GetGridView()->GetGrid();
        for (long row = 0; grid && row < grid->GetNumberRows(); ++row) {
            if (grid->GetRowAttributeId(row) == IDS_CHANNEL_DESCRIPTION)
                return row;
        }
        return -1;
    }

    // Whether the window paints an unselected row of the device light yellow.
    static bool PaintedPending(CMainFrame* frame, std::uint32_t address)
    {
        CLumeditTreeView* tree = frame->GetTreeView();
        const QString text = QString::fromStdString(FormatIPAddress(address));
        QTreeWidgetItem* item = tree->ForEachItem(
            nullptr,
            [&](QTreeWidgetItem* candidate) {
                return candidate->text(0) == text && !candidate->isSelected();
            },
            CLUMONode::kDepthFirst | CLUMONode::kFirstMatch);
        EXPECT_NE(item, nullptr);
        if (!item)
            return false;
        tree->scrollToItem(item);
        const QImage shot = tree->viewport()->grab().toImage();
        const QRect rect = tree->visualItemRect(item);
        const QPoint at = QPoint(rect.right() - 2, rect.center().y()) * shot.devicePixelRatio();
        return shot.pixelColor(at) == ToQColor(kChangedColor);
    }

    // Both windows come to paint the edited device's rows so.
    bool BothPaint(bool pending) const
    {
        return WaitUntil([&] {
            return PaintedPending(editing, edited) == pending &&
                   PaintedPending(watching, edited) == pending;
        });
    }

    static bool Changed(std::uint32_t address)
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        const CLUMDevice* device = GlobalDeviceList().FindByKey(address);
        return device && device->IsAnyChanged();
    }

    // A description typed into the first channel of the editing window's grid.
    void TypeDescription(const char* text)
    {
        CEditGrid* grid = editing->GetGridView()->GetGrid();
        const long row = RowOf(editing);
        grid->ClearSelections();
        grid->GotoCell(0, row);
        ASSERT_TRUE(grid->OnEditFinish(0, row, nullptr, QString::fromLatin1(text), false));
    }

    // Runs a command of the editing window, with its questions and file dialogs answered.
    void Run(std::uint32_t command, const std::function<void(ModalScript&)>& answers = {})
    {
        ModalScript script;
        if (answers)
            answers(script);
        ASSERT_TRUE(editing->RunCommand(command));
        EXPECT_TRUE(script.AllAnswered());
    }

    std::string SetupFile()
    {
        CLUMDevice device;
        {
            CAutoLock lock(GlobalDeviceList().GetLock());
            device = *GlobalDeviceList().FindByKey(edited);
        }
        device.GetChannel(0)->SetDescription("from the file", false);
        const std::string path = (files_.Path() / "edited.lmn").string();
        EXPECT_TRUE(SaveSetupFile(device, path, SetupFileOptionsFrom(AppSettings()), {"1", "2"}));
        return path;
    }

    std::uint32_t edited = 0;
    std::uint32_t other = 0;
    CMainFrame* editing = nullptr;
    CMainFrame* watching = nullptr;

private:
    test::ScratchDirectory files_{"pending-row"};
};

TEST_F(FramePendingRowTest, EveryWindowsRowFollowsTheDevicesPendingChanges)
{
    ASSERT_TRUE(BothPaint(false));

    TypeDescription("typed");
    EXPECT_TRUE(BothPaint(true)) << "an edit in the grid";

    Run(ID_EDIT_UNDO);
    ASSERT_FALSE(Changed(edited));
    EXPECT_TRUE(BothPaint(false)) << "undo";
    Run(ID_EDIT_REDO);
    EXPECT_TRUE(BothPaint(true)) << "redo";

    Run(ID_CHANGES_ABORT, [](ModalScript& script) { script.Answer(QMessageBox::Yes); });
    ASSERT_FALSE(Changed(edited));
    EXPECT_TRUE(BothPaint(false)) << "abort";

    const QString file = QString::fromStdString(SetupFile());
    Run(ID_FILE_LOAD, [&file](ModalScript& script) { script.Choose(file); });
    ASSERT_TRUE(Changed(edited));
    EXPECT_TRUE(BothPaint(true)) << "load";

    sim::SimTcpSend tcp(Device(0));
    ASSERT_TRUE(tcp.Start(edited));
    Run(ID_CHANGES_SEND, [](ModalScript& script) {
        script.Then<CDlgSendChanges>([](CDlgSendChanges* dialog) {
            if (!dialog->GetAutoCloseCheck()->isChecked())
                dialog->GetAutoCloseCheck()->click();
            dialog->GetSendButton()->click();
        });
    });
    ASSERT_TRUE(WaitUntil([this] { return !Changed(edited); }));
    EXPECT_TRUE(BothPaint(false)) << "the refresh after sending";
    EXPECT_FALSE(PaintedPending(watching, other));
}

} // namespace
} // namespace lumo::testing_frame
