// Text dropped on the cell area: the owner's answers, pasting from the cell under the pointer,
// refusals that change nothing, and scrolling near the edges while dragging.
#include <memory>
#include <vector>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>

#include <gtest/gtest.h>

#include "grid/gridarea.h"
#include "grid/gridctrl.h"
#include "grid/griddroptarget.h"

namespace lumo {
namespace {

// Each answer comes from a field the test sets, and each over or drop question leaves its cell in
// a list. A test can so check both what the owner was asked and what its answer led to.
class DropGrid : public CGridCtrl
{
public:
    int OnDragEnter(const QMimeData*) override { return enterAnswer; }
    int OnDragOver(const QMimeData*, int col, long row) override
    {
        overCells.push_back({col, row});
        return 1;
    }
    int OnDragDrop(const QMimeData*, int col, long row) override
    {
        dropCells.push_back({col, row});
        return dropAnswer;
    }
    // A refusal here also stops the paste, because an accepted drop first has to make the drop
    // cell the current one.
    bool OnCanMove(int, long, int, long) override { return allowMove; }

    int enterAnswer = 1;
    int dropAnswer = 1;
    bool allowMove = true;
    std::vector<std::pair<int, long>> overCells;
    std::vector<std::pair<int, long>> dropCells;
};

// 6 columns of 75 and 40 rows of 20; the cell area is wider than the columns.
class DropTarget : public ::testing::Test
{
protected:
    // Drag and drop starts switched off, so it is enabled here, and the asserts end the test at
    // once if the area did not become a target. Cell (0, 0) is made current so that a later move,
    // or its absence, shows. The text is two lines with a tab in the first: a and b side by side,
    // c below a.
    void SetUp() override
    {
        grid.CreateGrid(nullptr, 1, QRect(0, 0, 600, 300));
        grid.SetNumberCols(6);
        grid.SetNumberRows(40);
        ASSERT_EQ(grid.EnableDragDrop(1), 0);
        grid.AdjustComponentSizes();
        ASSERT_NE(grid.GetDropTarget(), nullptr);
        ASSERT_TRUE(grid.GetDropTarget()->IsRegistered());
        grid.GotoCell(0, 0);
        mime.setText(QStringLiteral("a\tb\r\nc"));
    }
    // Gives a point inside the cell, for these sizes and an unscrolled grid only: column 1, row 2
    // gives (105, 50), within x 75 to 149 and y 40 to 59.
    static QPoint CellPoint(int col, long row)
    {
        return {col * 75 + 30, static_cast<int>(row) * 20 + 10};
    }
    QWidget* Area() { return grid.GetArea(); }
    // A drop arrives after the drag entered the area, as the toolkit delivers it.
    bool Drop(QPoint point, const QMimeData* data)
    {
        // QApplication hands moves and drops to the widget that accepted the last enter, so
        // without this event the drop would not reach the area.
        QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(Area(), &enter);
        QDropEvent e(QPointF(point), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                     Qt::NoModifier);
        QApplication::sendEvent(Area(), &e);
        return e.isAccepted() && e.dropAction() != Qt::IgnoreAction;
    }
    bool Enter(QPoint point)
    {
        QDragEnterEvent e(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Area(), &e);
        return e.isAccepted();
    }
    void Over(QPoint point)
    {
        QDragMoveEvent e(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Area(), &e);
    }
    // Snapshot of columns 0 to 3 and rows 0 to 4, row by row. It spans the cells that the
    // two-by-two text could fill from the drop points used here, so two equal snapshots mean that
    // nothing was pasted.
    QStringList Texts()
    {
        QStringList out;
        for (long r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c)
                out << grid.QuickGetText(c, r);
        return out;
    }

    DropGrid grid;
    QMimeData mime;
};

TEST_F(DropTarget, DroppedTextFillsCellsFromTheDropCell)
{
    EXPECT_TRUE(Drop(CellPoint(1, 2), &mime));
    EXPECT_EQ(grid.QuickGetText(1, 2), QStringLiteral("a"));
    EXPECT_EQ(grid.QuickGetText(2, 2), QStringLiteral("b"));
    EXPECT_EQ(grid.QuickGetText(1, 3), QStringLiteral("c"));
    // The second line has one field only, so the cell to the right of c is left alone.
    EXPECT_EQ(grid.QuickGetText(2, 3), QString());
    EXPECT_EQ(grid.GetCurrentCol(), 1);
    EXPECT_EQ(grid.GetCurrentRow(), 2);
    ASSERT_EQ(grid.dropCells.size(), 1u);
    EXPECT_EQ(grid.dropCells[0], std::make_pair(1, 2L));
}

TEST_F(DropTarget, RefusedOrMisplacedDropsChangeNothing)
{
    const QStringList before = Texts();
    struct Case
    {
        const char* name;
        int dropAnswer;
        bool allowMove;
        QPoint point;
    };
    // The third point has x = 6 * 75 + 20 = 470: past the last column, which ends at 450, yet
    // still inside the cell area.
    const Case cases[] = {
        {"owner says no", 0, true, CellPoint(1, 2)},
        {"move refused", 1, false, CellPoint(1, 2)},
        {"beside the columns", 1, true, {6 * 75 + 20, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.dropAnswer = c.dropAnswer;
        grid.allowMove = c.allowMove;
        EXPECT_FALSE(Drop(c.point, &mime));
        EXPECT_EQ(Texts(), before);
        EXPECT_EQ(grid.GetCurrentCol(), 0);
        EXPECT_EQ(grid.GetCurrentRow(), 0);
    }
    // The list grows over the whole loop, one entry per case: the owner is asked about a drop even
    // when the move is then refused or no cell lies under it.
    ASSERT_EQ(grid.dropCells.size(), 3u);
    EXPECT_EQ(grid.dropCells[2], std::make_pair(-1, -1L)) << "no cell under the pointer";
}

TEST_F(DropTarget, AcceptedDropWithoutTextPastesNothing)
{
    QMimeData other;
    other.setData(QStringLiteral("application/x-other"), QByteArray("x"));
    const QStringList before = Texts();
    EXPECT_TRUE(Drop(CellPoint(2, 2), &other)) << "the owner's answer stands";
    EXPECT_EQ(Texts(), before);
}

TEST_F(DropTarget, EnterAndOverAskTheOwnerWithTheCell)
{
    grid.enterAnswer = 0;
    EXPECT_FALSE(Enter(CellPoint(1, 1)));
    grid.enterAnswer = 1;
    EXPECT_TRUE(Enter(CellPoint(1, 1)));
    Over(CellPoint(3, 4));
    Over({6 * 75 + 20, 30});
    ASSERT_EQ(grid.overCells.size(), 2u);
    EXPECT_EQ(grid.overCells[0], std::make_pair(3, 4L));
    EXPECT_EQ(grid.overCells[1], std::make_pair(-1, -1L));
}

TEST_F(DropTarget, DraggingNearAnEdgeScrollsOneStepPerEvent)
{
    // Thirty columns of 75 make 2250 pixels, more than the area shows, so there is something to
    // scroll sideways. Width and height are read after the layout is brought up to date, as the
    // points near the edges depend on them.
    grid.SetNumberCols(30);
    grid.AdjustComponentSizes();
    const int w = Area()->width();
    const int h = Area()->height();
    grid.SetLeftCol(2);
    grid.SetTopRow(5);
    ASSERT_TRUE(Enter({w / 2, h / 2}));
    Over({5, h / 2});
    EXPECT_EQ(grid.GetLeftCol(), 1);
    Over({5, 5});
    EXPECT_EQ(grid.GetLeftCol(), 0) << "left before top";
    EXPECT_EQ(grid.GetTopRow(), 5);
    Over({5, h / 2});
    EXPECT_EQ(grid.GetLeftCol(), 0) << "the first column stops it";
    Over({w - 5, h / 2});
    EXPECT_EQ(grid.GetLeftCol(), 1);
    Over({w / 2, 5});
    EXPECT_EQ(grid.GetTopRow(), 4);
    Over({w / 2, h - 5});
    EXPECT_EQ(grid.GetTopRow(), 5);
    Over({w / 2, h / 2});
    EXPECT_EQ(grid.GetLeftCol(), 1);
    EXPECT_EQ(grid.GetTopRow(), 5);
}

TEST_F(DropTarget, SwitchingDragAndDropOffAndOnAgain)
{
    CGridDropTarget* target = grid.GetDropTarget();
    EXPECT_TRUE(Area()->acceptDrops());
    EXPECT_EQ(grid.EnableDragDrop(0), 0);
    EXPECT_FALSE(target->IsRegistered());
    EXPECT_FALSE(Area()->acceptDrops());
    // The owner is not even asked: with drops switched off the area takes neither the enter nor
    // the drop, and the list stays empty.
    EXPECT_FALSE(Drop(CellPoint(1, 2), &mime));
    EXPECT_TRUE(grid.dropCells.empty());
    EXPECT_EQ(grid.QuickGetText(1, 2), QString());

    // Switching on twice still answers each drop once, with the same target.
    grid.EnableDragDrop(1);
    grid.EnableDragDrop(1);
    EXPECT_EQ(grid.GetDropTarget(), target);
    EXPECT_TRUE(target->IsRegistered());
    EXPECT_TRUE(Drop(CellPoint(1, 2), &mime));
    EXPECT_EQ(grid.dropCells.size(), 1u);
    EXPECT_EQ(grid.QuickGetText(1, 2), QStringLiteral("a"));
}

TEST(DropTargetOwner, OffUntilSwitchedOnAndGoneWithTheGrid)
{
    // Uses a grid of its own, since the fixture's SetUp has already switched drag and drop on.
    auto grid = std::make_unique<DropGrid>();
    grid->CreateGrid(nullptr, 1, QRect(0, 0, 300, 200));
    ASSERT_NE(grid->GetDropTarget(), nullptr);
    EXPECT_FALSE(grid->GetDropTarget()->IsRegistered());
    EXPECT_FALSE(grid->GetArea()->acceptDrops());
    grid->EnableDragDrop(1);
    // QPointer turns null when its object is destroyed, so it can still be asked after the grid
    // has gone. That it does shows that the target's life ends with the grid's.
    QPointer<CGridDropTarget> target = grid->GetDropTarget();
    grid.reset();
    EXPECT_TRUE(target.isNull());
}

} // namespace
} // namespace lumo
