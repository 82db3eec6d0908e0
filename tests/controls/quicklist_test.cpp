// The quick list asks its owner for every cell it shows, sorts through the owner's comparison,
// moves its focus column by request, and hit-tests, finds and tips cells by asking again.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include "controls/listctrlex.h"
#include "controls/listheader.h"
#include "controls/quicklistdraw.h"
#include "controls/sharedcolors.h"
#include "controls/textcontrast.h"
#include "qtplatform/qtmessagesink.h"
#include "quicklist_fixture.h"
#include "support/readability.h"

namespace lumo {
namespace {

using test::AddColumns;
using test::TableOwner;

// One width for the columns keeps positions easy to work out: column n starts at n * 80 before
// scrolling.
constexpr int kColumnWidth = 80;

// The list is built with the owner declared before it, so the owner exists first and is destroyed
// last. Six columns and the filler are 560 pixels wide in a list of 400, which leaves the last
// ones out of view until a test scrolls.
class QuickListTest : public ::testing::Test
{
protected:
    TableOwner owner;
    CQuickList list{&owner};

    void SetUp() override
    {
        list.resize(400, 300);
        AddColumns(list, 6, kColumnWidth);
    }

    // Kept out of SetUp because some tests work on a list that was never shown. Processing the
    // events lets the layout settle before positions are read.
    void Show()
    {
        list.show();
        QApplication::processEvents();
    }

    QPoint CellCentre(int row, int column) const
    {
        return list.visualRect(list.model()->index(row, column)).center();
    }

    // The position is in the target's own coordinates, so the same helper serves the list's
    // viewport and the header's.
    void Click(QWidget* target, QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent press(QEvent::MouseButtonPress, pos, target->mapToGlobal(pos), Qt::LeftButton,
                          Qt::LeftButton, modifiers);
        QApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, pos, target->mapToGlobal(pos),
                            Qt::LeftButton, Qt::NoButton, modifiers);
        QApplication::sendEvent(target, &release);
    }

    void Key(int key, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&list, &press);
    }

    // Works out from the view's geometry which cells should be painted, independently of what the
    // list asks for. It includes cells that are partly in view.
    std::set<std::pair<int, int>> VisibleCells() const
    {
        std::set<std::pair<int, int>> cells;
        const QRect area = list.viewport()->rect();
        // rowAt(0) gives the row at the top edge, or -1 for an empty list, in which case the loop
        // doesn't start.
        for (int row = list.rowAt(0); row >= 0 && row < list.GetItemCount(); ++row) {
            if (list.rowViewportPosition(row) > area.bottom()) {
                break;
            }
            for (int column = 0; column < list.GetColumnCount(); ++column) {
                const int left = list.columnViewportPosition(column);
                // A column counts when it overlaps the viewport by at least a pixel. Scrolled by
                // 120, column 1 starts at -40 and ends at 40, so it is in; column 0 ends at -40
                // and is out.
                if (left <= area.right() && left + list.columnWidth(column) > 0) {
                    cells.emplace(row, column);
                }
            }
        }
        return cells;
    }

    // Every cell painted exactly once, and only the visible ones.
    void ExpectPaintAsksForVisibleCellsOnce()
    {
        // Requests made while showing or scrolling are dropped first, so that what remains comes
        // from this one painting.
        owner.cellRequests.clear();
        list.viewport()->grab();
        const std::set<std::pair<int, int>> asked(owner.cellRequests.begin(),
                                                  owner.cellRequests.end());
        // The set drops repeats, so a smaller size than the list of requests means that some cell
        // was asked for more than once.
        EXPECT_EQ(asked.size(), owner.cellRequests.size()) << "a cell was asked twice";
        EXPECT_EQ(asked, VisibleCells());
    }
};

TEST_F(QuickListTest, PaintingAsksTheOwnerForExactlyTheVisibleCells)
{
    owner.Fill(1000, 6);
    list.SetItemCount(1000);
    Show();
    ExpectPaintAsksForVisibleCellsOnce();
    EXPECT_FALSE(owner.cellRequests.empty());

    // Scrolls a page down and one and a half columns to the right, so that the second painting
    // starts with a column cut by the left edge.
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->value() +
                                       list.verticalScrollBar()->pageStep());
    list.horizontalScrollBar()->setValue(kColumnWidth + kColumnWidth / 2);
    QApplication::processEvents();
    ExpectPaintAsksForVisibleCellsOnce();
    EXPECT_GT(list.rowAt(0), 0);
}

// Row 0 gets settings that row 1 doesn't ask for. If the list handed the owner a used record, they
// would show up in the next cell.
TEST_F(QuickListTest, TheCellRecordStartsFreshForEachRequest)
{
    owner.Fill(3, 6);
    list.SetItemCount(3);
    list.InsertColumn(1, QStringLiteral("Right"), LVCFMT_RIGHT, kColumnWidth);
    owner.decorate = [](QuickListCellInfo& cell) {
        if (cell.row == 0) {
            cell.bold = true;
            cell.hasCheckBox = true;
            cell.background = RGB(1, 2, 3);
            cell.maxTextLength = 15;
        }
    };
    // Taken as a copy, so it keeps row 0's answer whatever the next request does.
    const QuickListCellInfo first = list.GetCellInfo(0, 0);
    EXPECT_TRUE(first.bold);
    EXPECT_EQ(first.maxTextLength, 15);
    const QuickListCellInfo& second = list.GetCellInfo(1, 1);
    EXPECT_FALSE(second.bold);
    EXPECT_FALSE(second.hasCheckBox);
    EXPECT_EQ(second.background, kQuickListDefaultColor);
    EXPECT_EQ(second.maxTextLength, 0);
    // Column 1 is right-aligned and column 0 left-aligned. The two expected formats differ just in
    // the bit of value 2.
    EXPECT_EQ(second.textFormat, 0x8026U);
    EXPECT_EQ(second.row, 1);
    EXPECT_EQ(second.column, 1);
    EXPECT_EQ(second.imageList, &list.GetImageList());
    EXPECT_EQ(list.GetCellInfo(1, 0).textFormat, 0x8024U);
}

// Without full-row selection a selected row marks its first column alone. The list is never shown
// here, so it has no focus, and turning off the permanent selection hides the mark.
TEST_F(QuickListTest, SelectedCellsFollowFullRowSelection)
{
    owner.Fill(3, 6);
    list.SetItemCount(3);
    list.SetRowSelected(1, true);
    EXPECT_TRUE(list.GetCellInfo(1, 0).selected);
    EXPECT_FALSE(list.GetCellInfo(1, 2).selected);
    EXPECT_FALSE(list.GetCellInfo(0, 0).selected);
    list.SetFullRowSelect(true);
    EXPECT_TRUE(list.GetCellInfo(1, 2).selected);
    list.SetShowSelectionAlways(false);
    EXPECT_FALSE(list.GetCellInfo(1, 0).selected) << "without the focus the selection hides";
}

// Texts and values are indexed by row id, and the expected orders list row ids from top to bottom.
// The values are the keys that decide when the texts don't.
struct SortCase
{
    const char* name;
    int type;
    std::vector<QString> texts;
    std::vector<int> values;
    std::vector<std::uint32_t> ascending;
    std::vector<std::uint32_t> descending; // a second click on the same column
};

// The owner hands over texts, keys and a sort type, and the list does the comparing. Each case
// sorts column 0 twice, since the second request on the same column turns the direction.
TEST_F(QuickListTest, SortsThroughTheOwnersComparisonEveryType)
{
    const QString e;
    // Integers, traced: the empty text reads as 0, so the values are 10, 9, 0, -3 and 9, which
    // gives rows 3, 2, 1, 4, 0, with the two nines ordered by id. Descending also reverses such
    // ties, and the list is mirrored. Two cases differ: empty texts stay at the end while their
    // ids turn around, and equal item keys keep the order they had before the sort, so rows 0 and
    // 2 stay that way round.
    const std::vector<SortCase> cases = {
        {"text, equal rows by identifier",
         SORT_TEXT,
         {"b", "a", "c", "a", "b"},
         {0, 0, 0, 0, 0},
         {1, 3, 0, 4, 2},
         {2, 4, 0, 3, 1}},
        {"text ignoring case",
         SORT_TEXT_NOCASE,
         {"b", "A", "c", "a", "B"},
         {0, 0, 0, 0, 0},
         {1, 3, 0, 4, 2},
         {2, 4, 0, 3, 1}},
        {"negative type reverses",
         -SORT_TEXT,
         {"b", "a", "c", "a", "b"},
         {0, 0, 0, 0, 0},
         {2, 4, 0, 3, 1},
         {1, 3, 0, 4, 2}},
        {"empty texts last both ways",
         SORT_TEXT_EMPTY_LAST,
         {e, "b", e, "a", "c"},
         {0, 0, 0, 0, 0},
         {3, 1, 4, 0, 2},
         {4, 1, 3, 2, 0}},
        {"integers",
         SORT_INTEGER,
         {"10", "9", e, "-3", "9"},
         {0, 0, 0, 0, 0},
         {3, 2, 1, 4, 0},
         {0, 4, 1, 2, 3}},
        {"reals, close values by their keys",
         SORT_REAL,
         {"1.2", "1.7", "0.1", "5", "1.5"},
         {3, 1, 0, 0, 2},
         {2, 1, 4, 0, 3},
         {3, 0, 4, 1, 2}},
        {"equal texts fall back to the keys",
         SORT_TEXT,
         {"x", "x", "x", "x", "x"},
         {4, 3, 2, 1, 0},
         {4, 3, 2, 1, 0},
         {0, 1, 2, 3, 4}},
        {"dates, unreadable ones by their keys",
         SORT_DATE_TIME,
         {"2020-05-01", "2019-01-01", "later", "2021-01-01", "soon"},
         {0, 0, 9, 0, 1},
         {1, 0, 3, 4, 2},
         {2, 4, 3, 0, 1}},
        {"signed keys, equal keys stay put",
         SORT_ITEM_DATA,
         {e, e, e, e, e},
         {5, -1, 5, 3, 0},
         {1, 4, 3, 0, 2},
         {0, 2, 3, 4, 1}},
        {"unknown type by keys, then identifiers",
         12,
         {"a", "b", "c", "d", "e"},
         {1, 1, 0, 0, 2},
         {2, 3, 0, 1, 4},
         {4, 1, 0, 3, 2}},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the case before. Without a row order and a sort column, the next sort of column
        // 0 counts as a first click and starts ascending, and the old comparison can't be called
        // meanwhile.
        owner.compare = nullptr;
        list.ClearRowOrder();
        list.SortByColumn(-1);
        owner.compare = [&c](QuickListCompare& request) {
            // The list sends its default type, and the owner may replace it in the request, as is
            // done a few lines on. The list then applies the replaced type.
            EXPECT_EQ(request.sortType, kDefaultSortType);
            EXPECT_EQ(request.column, 0);
            request.firstText = c.texts[static_cast<std::size_t>(request.firstRow)];
            request.secondText = c.texts[static_cast<std::size_t>(request.secondRow)];
            request.firstValue = c.values[static_cast<std::size_t>(request.firstRow)];
            request.secondValue = c.values[static_cast<std::size_t>(request.secondRow)];
            request.sortType = c.type;
            return true;
        };
        list.SetItemCount(5);
        list.SortByColumn(0);
        EXPECT_TRUE(list.IsSortAscending());
        EXPECT_EQ(list.GetRowOrder(), c.ascending);
        list.SortByColumn(0);
        EXPECT_FALSE(list.IsSortAscending());
        EXPECT_EQ(list.GetRowOrder(), c.descending);
    }
}

// No comparison function is set, so the owner answers false to each request, and the row ids
// decide the order.
TEST_F(QuickListTest, AnUnansweredComparisonOrdersByIdentifier)
{
    list.SetItemCount(4);
    list.SortByColumn(2);
    EXPECT_EQ(list.GetRowOrder(), (std::vector<std::uint32_t>{0, 1, 2, 3}));
    list.SortByColumn(2);
    EXPECT_EQ(list.GetRowOrder(), (std::vector<std::uint32_t>{3, 2, 1, 0}));
    // After the second sort the order is 3, 2, 1, 0. GetRowId turns a position into an id and
    // GetDisplayPosition does the reverse, so position 0 holds row 3 and row 3 stands at position
    // 0.
    EXPECT_EQ(list.GetRowId(0), 3);
    EXPECT_EQ(list.GetDisplayPosition(3), 0);
    EXPECT_EQ(list.GetRowId(7), 7) << "beyond the order a position maps to itself";
    EXPECT_EQ(list.GetDisplayPosition(9), 9);
    EXPECT_EQ(list.GetRowId(-1), -1);
    list.SortByColumn(1);
    EXPECT_TRUE(list.IsSortAscending()) << "another column starts ascending";
    EXPECT_EQ(list.Header()->sortIndicatorSection(), 1);
}

// The filler is column 6, behind the six real ones. It isn't sorted by, yet a right click on it
// still reaches the owner.
TEST_F(QuickListTest, HeaderClicksSortExceptTheFillerColumn)
{
    owner.Fill(3, 6);
    list.SetItemCount(3);
    Show();
    CListHeader* header = list.Header();
    // Asks the header for the section's position on each call, because the same column moves when
    // the list is scrolled.
    const auto headerPoint = [&](int column) {
        return QPoint(header->sectionViewportPosition(column) + kColumnWidth / 2,
                      header->height() / 2);
    };
    Click(header->viewport(), headerPoint(0));
    EXPECT_EQ(list.GetSortColumn(), -1) << "not sortable yet";
    list.SetSortable(true);
    Click(header->viewport(), headerPoint(0));
    EXPECT_EQ(list.GetSortColumn(), 0);
    // The filler starts at 480 pixels, beyond the 400 the list is wide, so it must be scrolled
    // into view before it can be clicked.
    list.horizontalScrollBar()->setValue(list.horizontalScrollBar()->maximum());
    QApplication::processEvents();
    Click(header->viewport(), headerPoint(6));
    EXPECT_EQ(list.GetSortColumn(), 0) << "the filler column does not sort";

    QContextMenuEvent menu(QContextMenuEvent::Mouse, headerPoint(6),
                           header->viewport()->mapToGlobal(headerPoint(6)));
    QApplication::sendEvent(header->viewport(), &menu);
    ASSERT_EQ(owner.headerClicks.size(), 1U);
    EXPECT_EQ(owner.headerClicks[0].column, 6);
}

// The arrow keys move the focus column instead of scrolling, and the owner may refuse. At column 0
// the left key is used up without asking for anything.
TEST_F(QuickListTest, LeftAndRightRequestTheFocusColumn)
{
    owner.Fill(5, 6);
    list.SetItemCount(5);
    Show();
    list.SelectOnly(2);
    Key(Qt::Key_Left);
    EXPECT_TRUE(owner.columnChanges.empty()) << "no column -1 is requested";
    EXPECT_EQ(list.GetFocusColumn(), 0);
    EXPECT_EQ(list.GetFocusItem(), 2) << "the key does not reach the control";
    Key(Qt::Key_Right);
    ASSERT_EQ(owner.columnChanges.size(), 1U);
    EXPECT_EQ(owner.columnChanges[0].oldColumn, 0);
    EXPECT_EQ(owner.columnChanges[0].newColumn, 1);
    EXPECT_EQ(list.GetFocusColumn(), 1);
    // A refused request is still recorded, which makes two so far.
    owner.refuseColumnChange = true;
    Key(Qt::Key_Right);
    EXPECT_EQ(list.GetFocusColumn(), 1);
    owner.refuseColumnChange = false;
    list.SetCellNavigation(false);
    Key(Qt::Key_Right);
    // Still two: with cell navigation off, the key asks the owner nothing.
    EXPECT_EQ(owner.columnChanges.size(), 2U);
    EXPECT_EQ(list.GetFocusColumn(), 1);
}

// At 200 pixels wide, two columns of 80 fit and a third is cut. Column 4 starts at 320, so it has
// to be scrolled to, and it goes to the left edge.
TEST_F(QuickListTest, FocusColumnOutsideTheViewScrollsItToTheLeftEdge)
{
    owner.Fill(5, 6);
    list.SetItemCount(5);
    list.resize(200, 300);
    Show();
    list.SetFocusColumn(4);
    EXPECT_EQ(list.GetFocusColumn(), 4);
    EXPECT_EQ(list.columnViewportPosition(4), 0);
    list.SetFocusColumn(1);
    EXPECT_EQ(list.columnViewportPosition(1), 0);
    // With column 1 at the left edge, column 2 lies at 80 to 159 and fits, so the view stays where
    // it is.
    list.SetFocusColumn(2);
    EXPECT_EQ(list.columnViewportPosition(1), 0) << "a column in view does not scroll";
    // The list has seven columns, so 9 doesn't exist and the focus column stays unchanged.
    list.SetFocusColumn(9);
    EXPECT_EQ(list.GetFocusColumn(), 2);
}

// A hit test asks the owner about the cell, so boxes and pictures are found from the current
// answer. Column 1 has a box and column 2 a picture.
TEST_F(QuickListTest, HitTestAndClicksFindCheckBoxesAndImages)
{
    owner.Fill(3, 6);
    list.SetItemCount(3);
    QPixmap image(16, 16);
    image.fill(Qt::red);
    list.SetImageList({image});
    owner.decorate = [](QuickListCellInfo& cell) {
        if (cell.column == 1) {
            cell.hasCheckBox = true;
        }
        if (cell.column == 2) {
            cell.image = 0;
        }
    };
    Show();
    const QRect checkCell = list.visualRect(list.model()->index(1, 1));
    const QuickListHit onBox =
        list.HitTest(checkCell.topLeft() + QPoint(3, checkCell.height() / 2));
    EXPECT_EQ(onBox.row, 1);
    EXPECT_EQ(onBox.column, 1);
    EXPECT_TRUE(onBox.onCheckBox);
    EXPECT_FALSE(onBox.onImage);
    // Sixty pixels into the cell is past the box, so the cell is hit but not its box.
    EXPECT_FALSE(list.HitTest(checkCell.center() + QPoint(20, 0)).onCheckBox);
    const QRect imageCell = list.visualRect(list.model()->index(2, 2));
    EXPECT_TRUE(list.HitTest(imageCell.topLeft() + QPoint(5, imageCell.height() / 2)).onImage);
    // Three rows end well above the bottom of a list 300 pixels high, so a point near the bottom
    // edge belongs to no row.
    const QuickListHit outside = list.HitTest(QPoint(5, list.viewport()->height() - 2));
    EXPECT_EQ(outside.row, -1);

    Click(list.viewport(), checkCell.topLeft() + QPoint(3, checkCell.height() / 2));
    ASSERT_EQ(owner.clicks.size(), 1U);
    EXPECT_TRUE(owner.clicks[0].onCheckBox);
    EXPECT_EQ(list.GetFocusColumn(), 1) << "a click requests its column";
}

// The search takes a prefix, ignores case and begins at the given row. It goes round the list
// once: "al" from row 2 passes rows 2 and 3 and finds "alpha" at 0, while "delta" comes back
// without a match as -1.
TEST_F(QuickListTest, TypeAheadFindWrapsAndReportsMisses)
{
    owner.texts = {{"alpha"}, {"Beta"}, {"gamma"}, {"beta two"}};
    list.SetItemCount(4);
    EXPECT_EQ(list.FindItem(QStringLiteral("be"), 0), 1);
    EXPECT_EQ(list.FindItem(QStringLiteral("BE"), 2), 3);
    EXPECT_EQ(list.FindItem(QStringLiteral("al"), 2), 0) << "wraps to row 0";
    EXPECT_EQ(list.FindItem(QStringLiteral("al"), 40), 0) << "beyond the end starts at 0";
    EXPECT_EQ(list.FindItem(QStringLiteral("delta"), 1), -1);
    list.SetKeyFindColumn(CQuickList::kKeyFindOff);
    EXPECT_EQ(list.FindItem(QStringLiteral("be"), 0), -1);
    // The texts here have one column, so for column 1 the owner leaves the cell's text empty and
    // nothing can match.
    list.SetKeyFindColumn(1);
    EXPECT_EQ(list.FindItem(QStringLiteral("be"), 0), -1) << "column 1 is empty";

    list.SetKeyFindColumn(CQuickList::kKeyFindFocusColumn);
    Show();
    list.SelectOnly(0);
    // The focus column is still 0, so typing "g" looks there and moves both the focus and the
    // selection to "gamma".
    Key(Qt::Key_G, QStringLiteral("g"));
    EXPECT_EQ(list.GetFocusItem(), 2);
    EXPECT_TRUE(list.IsRowSelected(2));
}

// The owner offers 100 characters for row 1, and the tip is expected to be cut to
// kMaxToolTipLength of them. Row 0 offers none, and its short text fits its cell, so the event
// stays unaccepted.
TEST_F(QuickListTest, ToolTipsComeFromTheCellUnderThePointer)
{
    owner.Fill(3, 6);
    list.SetItemCount(3);
    owner.decorate = [](QuickListCellInfo& cell) {
        if (cell.row == 1) {
            cell.toolTip = QString(100, QLatin1Char('t'));
        }
    };
    Show();
    const QPoint tipPoint = CellCentre(1, 2);
    QHelpEvent tip(QEvent::ToolTip, tipPoint, list.viewport()->mapToGlobal(tipPoint));
    QApplication::sendEvent(list.viewport(), &tip);
    EXPECT_EQ(QToolTip::text(), QString(CQuickList::kMaxToolTipLength, QLatin1Char('t')));
    const QPoint plainPoint = CellCentre(0, 2);
    QHelpEvent none(QEvent::ToolTip, plainPoint, list.viewport()->mapToGlobal(plainPoint));
    QApplication::sendEvent(list.viewport(), &none);
    EXPECT_FALSE(none.isAccepted()) << "an empty tool tip shows nothing";
}

// Row 8 is cut off by the shrink to 5 and must be forgotten. Otherwise it would come back selected
// when the list grows to 12, though the new row 8 may be something else.
TEST_F(QuickListTest, RowCountChangesKeepTheSelectionOfRemainingRows)
{
    list.SetItemCount(10);
    list.SetRowSelected(2, true);
    list.SetRowSelected(8, true);
    list.SetItemCount(5);
    EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{2});
    list.SetItemCount(12);
    EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{2});
    EXPECT_EQ(list.GetItemCount(), 12);
}

TEST_F(QuickListTest, WheelGoesToTheOwnerWhoseDefaultScrollsTheList)
{
    owner.Fill(200, 6);
    list.SetItemCount(200);
    Show();
    const QPoint pos = CellCentre(1, 1);
    // An angle of -120 is one notch of an ordinary wheel, turned towards the user, which scrolls
    // down.
    QWheelEvent wheel(pos, list.viewport()->mapToGlobal(pos), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list.viewport(), &wheel);
    // The list posts the wheel instead of calling the owner from the event, so nothing has arrived
    // until the events are processed.
    EXPECT_EQ(owner.wheelCount, 0) << "the wheel is posted";
    QApplication::processEvents();
    EXPECT_EQ(owner.wheelCount, 1);
    EXPECT_GT(list.verticalScrollBar()->value(), 0);
}

TEST_F(QuickListTest, GettingTheFocusPostsControlFocusToTheParent)
{
    QWidget parent;
    std::vector<std::pair<std::uint32_t, WPARAM>> received;
    class Receiver : public QWidget
    {
    public:
        std::vector<std::pair<std::uint32_t, WPARAM>>* log = nullptr;
        bool event(QEvent* event) override
        {
            // Posted messages arrive as Qt events. DispatchMessageEvent returns true for those it
            // has handed to the lambda; the rest must go on to QWidget, or the window would stop
            // working as one.
            if (DispatchMessageEvent(event, [this](std::uint32_t m, WPARAM w, LPARAM) {
                    log->emplace_back(m, w);
                })) {
                return true;
            }
            return QWidget::event(event);
        }
    } receiver;
    // Must be set before the child can get the focus, since the handler writes through this
    // pointer without testing it.
    receiver.log = &received;
    // Declared after its parent, so it is destroyed first and takes itself off the parent's list
    // of children. A parent deletes the children it still has, which must not happen to an object
    // on the stack.
    CQuickList child(&owner, &receiver);
    test::ShowAndFocus(receiver, child);
    QApplication::processEvents();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back().first, UWM_CONTROL_FOCUS);
    // The message carries the control's address, so that one parent can tell its controls apart.
    EXPECT_EQ(received.back().second, reinterpret_cast<WPARAM>(&child));
}

TEST_F(QuickListTest, EmptyListShowsItsTextBelowTheHeader)
{
    Show();
    // Without the focus, whose frame an empty list shows as well.
    list.clearFocus();
    // Finds the topmost row of the viewport with a pixel that differs from the background, or -1
    // if there is none. The header isn't part of the viewport, so rows are counted from below it.
    const auto inkRows = [&] {
        const QImage image = list.viewport()->grab().toImage();
        // The bottom right corner serves as the background sample, far from the text that stands
        // near the top.
        const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
        int first = -1;
        for (int y = 0; y < image.height() && first < 0; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != background) {
                    first = y;
                    break;
                }
            }
        }
        return first;
    };
    EXPECT_EQ(inkRows(), -1) << "no text, only the background";
    list.SetEmptyText(QStringLiteral("Nothing here"));
    // The text leaves a gap below the header, so the first ink can't be higher than that gap.
    EXPECT_GE(inkRows(), CListViewBase::kEmptyTextGap);
    list.SetItemCount(1);
    owner.Fill(1, 6);
    // With one row the empty text is gone, and the row's own text starts within the height that
    // was blank before.
    EXPECT_LT(inkRows(), CListViewBase::kEmptyTextGap) << "rows paint as usual";
}

// The width is width * value / maximum, held between 0 and the full width: 100 * 50 / 200 is 25,
// -5 gives 0 and 300 of 200 gives 100.
TEST(QuickListDrawTest, ProgressAndPasswordCells)
{
    EXPECT_EQ(ProgressFillWidth(200, 50, 200), 50);
    EXPECT_EQ(ProgressFillWidth(100, 50, 200), 25);
    EXPECT_EQ(ProgressFillWidth(100, 0, 200), 0);
    EXPECT_EQ(ProgressFillWidth(100, -5, 200), 0);
    EXPECT_EQ(ProgressFillWidth(100, 300, 200), 100);
    // 1000 * 2000000000 needs more than 32 bits. The quotient is 952.38 and is rounded down.
    EXPECT_EQ(ProgressFillWidth(1000, 2000000000, 2100000000), 952) << "no overflow";

    QuickListCellInfo cell;
    cell.text = QStringLiteral("hello");
    cell.password = true;
    // One bullet stands for each character, so the length of a password does show.
    EXPECT_EQ(QuickListDisplayText(cell), QString(5, QChar(0x25CF)));

    // A bar alone takes the whole cell; beside a text, the right half.
    cell.text.clear();
    cell.progressMaximum = 200;
    // The edge is inset by 1 at the left and top and leaves 97 by 18 pixels. The bar lies another
    // 2 pixels inside on each side, which gives 93 by 14.
    const QuickListCellLayout edged = LayoutQuickListCell(QRect(0, 0, 100, 20), cell, {}, 13);
    EXPECT_EQ(edged.progressEdge, QRect(1, 1, 97, 18));
    EXPECT_EQ(edged.progressBar, QRect(3, 3, 93, 14));
    cell.text = QStringLiteral("hello");
    // With a text the bar moves to the right half, which starts at 50, so its edge starts at 51
    // and is 47 wide. The text keeps the left 50 pixels.
    const QuickListCellLayout beside = LayoutQuickListCell(QRect(0, 0, 100, 20), cell, {}, 13);
    EXPECT_EQ(beside.progressEdge, QRect(51, 1, 47, 18));
    EXPECT_EQ(beside.text, QRect(0, 0, 50, 20));
    cell.text.clear();
    // Without an edge the bar takes the rectangle the edge would have had.
    cell.progressEdge = EDGE_NONE;
    EXPECT_EQ(LayoutQuickListCell(QRect(0, 0, 100, 20), cell, {}, 13).progressBar,
              QRect(1, 1, 97, 18));
}

// Box, picture and text follow one another. The box starts at the cell's left, 10, and is 13 wide;
// the picture starts at 23 and is 16 wide; the text starts at 39. Heights are centred, (20 - 13) /
// 2 = 3 for the box and 2 for the picture. The area behind the box takes the cell's full height.
TEST(QuickListDrawTest, CheckBoxAndImagePlaces)
{
    QuickListCellInfo cell;
    cell.hasCheckBox = true;
    cell.image = 0;
    QuickListCellLayout layout = LayoutQuickListCell(QRect(10, 0, 100, 20), cell, {16, 16}, 13);
    EXPECT_EQ(layout.checkBox, QRect(10, 3, 13, 13));
    EXPECT_EQ(layout.checkArea, QRect(10, 0, 13, 20));
    EXPECT_EQ(layout.image, QRect(23, 2, 16, 16));
    EXPECT_EQ(layout.text.left(), 39);

    cell.hasCheckBox = false;
    // A row of 10 is lower than the picture of 16. Centring alone would give a negative top and
    // paint into the row above, so the height is cut to 10. Without a box the picture stands 1
    // pixel from the left.
    layout = LayoutQuickListCell(QRect(10, 0, 100, 10), cell, {16, 16}, 13);
    EXPECT_EQ(layout.image, QRect(11, 0, 16, 10)) << "limited to the cell, never above it";

    cell.image = -1;
    cell.hasCheckBox = true;
    cell.checkBoxCentred = true;
    // The side shrinks from 13 to the cell's height of 8, and centring uses that smaller side:
    // (101 - 8) / 2 is 46.
    layout = LayoutQuickListCell(QRect(0, 0, 101, 8), cell, {}, 13);
    EXPECT_EQ(layout.checkBox, QRect(46, 0, 8, 8)) << "no taller than the cell";
}

// The checks build on one another: cell and state keep what was set before, so each step shows
// which of several colours wins. Moving a step would change what it tests.
TEST(QuickListDrawTest, ColourRules)
{
    const SystemColors& system = SharedSystemColors();
    QuickListCellInfo cell;
    QuickListDrawState state;
    state.listHasFocus = true;

    QuickListCellColors colors = ResolveQuickListColors(cell, state);
    EXPECT_FALSE(colors.drawnSelected);
    EXPECT_EQ(colors.background, system.window);
    EXPECT_EQ(colors.text, system.windowText);

    cell.selected = true;
    colors = ResolveQuickListColors(cell, state);
    EXPECT_EQ(colors.background, system.highlight);
    EXPECT_EQ(colors.text, system.highlightText);
    // The label is highlighted, but the area around it keeps the window colour until full-row
    // selection is on.
    EXPECT_EQ(colors.textArea, system.window) << "without full-row selection only the label";
    state.fullRowSelect = true;
    EXPECT_EQ(ResolveQuickListColors(cell, state).textArea, system.highlight);

    cell.selectedBackground = RGB(1, 1, 1);
    EXPECT_EQ(ResolveQuickListColors(cell, state).background, RGB(1, 1, 1));
    state.focusCell = true;
    // The colours of the focus cell win over the selection's own background, which is still set.
    cell.focusCellBackground = RGB(2, 2, 2);
    cell.focusCellTextColor = RGB(3, 3, 3);
    colors = ResolveQuickListColors(cell, state);
    EXPECT_EQ(colors.background, RGB(2, 2, 2));
    EXPECT_EQ(colors.text, RGB(3, 3, 3));

    // Without the list's focus, neither the selection's background nor the focus cell's colours
    // apply, although they are still set. The cell falls back to the face colour unless it brings
    // a colour for this state.
    state.listHasFocus = false;
    colors = ResolveQuickListColors(cell, state);
    EXPECT_EQ(colors.background, system.btnFace);
    EXPECT_EQ(colors.text, system.windowText);
    cell.selectedBackgroundNoFocus = RGB(4, 4, 4);
    EXPECT_EQ(ResolveQuickListColors(cell, state).background, RGB(4, 4, 4));

    // The cell is still selected, but it is drawn as if it were not.
    cell.noHighlight = true;
    colors = ResolveQuickListColors(cell, state);
    EXPECT_FALSE(colors.drawnSelected);
    EXPECT_EQ(colors.textArea, system.window);
    cell.noHighlight = false;
    cell.background = kChangedColor;
    EXPECT_EQ(ResolveQuickListColors(cell, state).checkArea, kChangedColor)
        << "check boxes stand on the plain background";
}

// A black picture makes the mixture easy to check: half black and half selection colour is half of
// each channel, so 200 would become 100. The tolerance of 2 covers rounding.
TEST(QuickListDrawTest, ASelectedPictureIsHalfTheSelectionColourWithOrWithoutFocus)
{
    const SystemColors& system = SharedSystemColors();
    const QColor selection = ToQColor(system.highlight);
    const QColor expected(selection.red() / 2, selection.green() / 2, selection.blue() / 2);
    QPixmap black(16, 16);
    black.fill(Qt::black);
    const QuickListImageList pictures{black};
    QuickListCellInfo cell;
    cell.image = 0;
    cell.imageList = &pictures;
    cell.selected = true;
    for (const bool focus : {true, false}) {
        QuickListDrawState state;
        state.listHasFocus = focus;
        QImage canvas(40, 20, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        {
            // The painter lives in a block of its own, so that it has finished with the image
            // before the pixels are read.
            QPainter painter(&canvas);
            DrawQuickListCell(painter, canvas.rect(), cell, state, QFont(), nullptr, nullptr);
        }
        // Asks the layout where the picture went instead of repeating its arithmetic, and samples
        // the middle to keep away from the picture's borders.
        const QRect place = LayoutQuickListCell(canvas.rect(), cell, black.size(), 13).image;
        const QColor drawn = canvas.pixelColor(place.center());
        EXPECT_NEAR(drawn.red(), expected.red(), 2) << "focus " << focus;
        EXPECT_NEAR(drawn.green(), expected.green(), 2) << "focus " << focus;
        EXPECT_NEAR(drawn.blue(), expected.blue(), 2) << "focus " << focus;
    }
}

// A picture drawn for a screen at twice the pixel density: 16 x 16 on the screen.
QPixmap DensePicture(const QColor& color)
{
    // 32 by 32 device pixels at a ratio of 2 make 16 by 16 logical ones. Code that takes the
    // pixmap's raw size for its size on the screen gets twice the right value.
    QPixmap picture(32, 32);
    picture.fill(color);
    picture.setDevicePixelRatio(2.0);
    return picture;
}

// The bounding box of the pixels of one colour.
QRect PixelsOf(const QImage& image, const QColor& color)
{
    // Starts as a null rectangle, which uniting leaves out of account. If the colour doesn't
    // occur, the result is therefore invalid, and a caller can test for that.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == color) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

TEST(QuickListDrawTest, APictureSitsInTheMiddleOfItsRowAtTwiceThePixelDensity)
{
    const QuickListImageList pictures{DensePicture(Qt::red)};
    QuickListCellInfo cell;
    cell.image = 0;
    cell.imageList = &pictures;
    cell.text = QStringLiteral("10.0.0.1");
    // A row of 20 logical pixels on a screen of ratio 2.
    QImage canvas(200, 40, QImage::Format_RGB32);
    // From here on painting is in logical units, 100 by 20, while pixels are still read in device
    // units, 200 by 40.
    canvas.setDevicePixelRatio(2.0);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        DrawQuickListCell(painter, QRect(0, 0, 100, 20), cell, {}, QFont(), nullptr, nullptr);
    }
    // 16 logical pixels are 32 device pixels, 2 logical pixels below the row's top.
    EXPECT_EQ(PixelsOf(canvas, Qt::red), QRect(2 * kQuickListImageGap, 4, 32, 32));
}

// The value equals the maximum, so the bar is full and its fill is the largest it can be. A text
// running into it would have to leave pixels of another colour inside.
TEST(QuickListDrawTest, AProgressCellsTextStandsBesideItsFill)
{
    const SystemColors& system = SharedSystemColors();
    QuickListCellInfo cell;
    cell.text = QStringLiteral("Failed: no answer");
    cell.progressMaximum = 100;
    cell.progressValue = 100;
    QImage canvas(240, 20, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        DrawQuickListCell(painter, canvas.rect(), cell, {}, QFont(), nullptr, nullptr);
    }
    const QRect fill = PixelsOf(canvas, ToQColor(system.highlight));
    // Without this check a missing fill would let the loops pass without looking at a single
    // pixel.
    ASSERT_TRUE(fill.isValid());
    for (int y = fill.top(); y <= fill.bottom(); ++y) {
        for (int x = fill.left(); x <= fill.right(); ++x) {
            ASSERT_EQ(canvas.pixelColor(x, y), ToQColor(system.highlight))
                << "something drawn over the fill at " << x << ", " << y;
        }
    }
    // Steps back from the fill over the bar's edge and one more pixel, so that just the text's
    // part of the cell is measured and the edge can't pass for a readable text.
    const QRect beside(0, 0, fill.left() - kQuickListEdgeWidth - 1, canvas.height());
    EXPECT_GE(test::MeasuredTextContrast(canvas, beside), kMinTextContrast) << "the text";
}

// The filled part of a bar, counted in pixels along the bar's middle row: a bar alone takes the
// whole cell, beside a text the right half of it.
TEST(QuickListDrawTest, TheBarIsFilledByItsValueWithOrWithoutText)
{
    const QColor fillColour(Qt::red);
    struct Case
    {
        const char* what;
        const char* text;
        int value;
        int quarters; // of the bar's width that are filled
    };
    const Case cases[] = {
        {"a quarter, no text", "", 50, 1},
        {"above the maximum, no text", "", 300, 4},
        {"nothing, no text", "", 0, 0},
        {"a quarter beside a text", "Sending", 50, 1},
        {"all of it beside a text", "Done", 200, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QuickListCellInfo cell;
        cell.text = QString::fromLatin1(c.text);
        cell.progressMaximum = 200;
        cell.progressValue = c.value;
        // A colour of the test's own, so that nothing else drawn in the cell is counted as fill.
        cell.progressColor = ToColorRef(fillColour);
        QImage canvas(200, 20, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        {
            QPainter painter(&canvas);
            DrawQuickListCell(painter, canvas.rect(), cell, {}, QFont(), nullptr, nullptr);
        }
        const QRect bar = LayoutQuickListCell(canvas.rect(), cell, {}, kQuickListCheckBoxSide)
                              .progressBar;
        // With no bar, both sides of the last comparison would be 0 and the case would pass for
        // nothing.
        ASSERT_GT(bar.width(), 0);
        int filled = 0;
        for (int x = 0; x < canvas.width(); ++x)
            filled += canvas.pixelColor(x, bar.center().y()) == fillColour;
        // Both sides round down. A cell of 200 pixels without a text leaves a bar of 193, of which
        // a quarter is 48; beside a text the bar is 93 wide and a quarter is 23.
        EXPECT_EQ(filled, bar.width() * c.quarters / 4) << "of a bar of " << bar.width();
    }
}

// The owner sets a background but no text colour. Under a dark palette the usual window text is
// light, so the text colour has to be chosen to suit the background the owner gave.
TEST(QuickListDrawTest, TextOnAnOwnersColourReadsUnderADarkPalette)
{
    const test::ApplicationPalette dark(test::DarkPalette());
    QuickListCellInfo cell;
    cell.text = QStringLiteral("Pending");
    for (const COLORREF background : {kChangedColor, kInconsistentColor}) {
        cell.background = background;
        const QuickListCellColors colors = ResolveQuickListColors(cell, {});
        EXPECT_GE(ContrastRatio(colors.text, background), kMinTextContrast)
            << std::hex << background;
    }
}

// Both pictures cover 16 by 16 logical pixels, so the row height must not change between them.
// Taking the dense one's 32 raw pixels would make the rows about twice as high.
TEST_F(QuickListTest, RowsAreAsHighAsTheirPicturesOnTheScreen)
{
    owner.Fill(3, 6);
    list.SetItemCount(3);
    QPixmap plain(16, 16);
    plain.fill(Qt::red);
    list.SetImageList({plain});
    const int plainHeight = list.verticalHeader()->defaultSectionSize();
    list.SetImageList({DensePicture(Qt::red)});
    EXPECT_EQ(list.verticalHeader()->defaultSectionSize(), plainHeight);

    // The other list works out its row height from its pictures as well and must follow the same
    // rule.
    CListCtrlEx other;
    other.SetImageList({plain});
    const int otherPlain = other.verticalHeader()->defaultSectionSize();
    other.SetImageList({DensePicture(Qt::red)});
    EXPECT_EQ(other.verticalHeader()->defaultSectionSize(), otherPlain);
}

// The failure text is much wider than a column of 80 pixels, so it is cut, and the list offers the
// full text although the owner gave no tip. The password row has the same long text, to show that
// it is held back for being a password and not for fitting.
TEST_F(QuickListTest, ACutTextShowsInFullAsATip)
{
    const QString failure = QStringLiteral("Failed: unexpected reason: dead000f, try again");
    owner.Fill(3, 6);
    owner.texts[0][1] = failure;
    owner.texts[1][1] = failure;
    owner.texts[2][1] = QStringLiteral("OK");
    owner.decorate = [](QuickListCellInfo& cell) { cell.password = cell.row == 1; };
    list.SetItemCount(3);
    Show();
    struct Case
    {
        int row;
        QString tip;
    };
    const Case cases[] = {
        {0, failure},
        {1, QString()}, // a password never shows
        {2, QString()}, // it fits
    };
    for (const Case& c : cases) {
        const QPoint at = CellCentre(c.row, 1);
        QHelpEvent tip(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.viewport(), &tip);
        // The event counts as accepted exactly when a tip is expected.
        EXPECT_EQ(tip.isAccepted(), !c.tip.isEmpty()) << c.row;
        // The text is compared only where a tip is due, since QToolTip may still report the one
        // shown before.
        if (!c.tip.isEmpty()) {
            EXPECT_EQ(QToolTip::text(), c.tip) << c.row;
        }
    }
}

} // namespace
} // namespace lumo
