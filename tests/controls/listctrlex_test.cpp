// The sortable list: its own rows, sorting with the owner's sort type, fitting columns, drag
// selection with automatic scrolling, and the text of an empty list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>

#include "controls/listctrlex.h"
#include "controls/listheader.h"
#include "controls/listsorttype.h"
#include "support/eventwait.h"

namespace lumo {
namespace {

// Gives every sort query the answer a test has put in type and records the query, so a test can
// pick the order and then check what the list asked. A negative type is handed on as it is.
class SortTypeOwner : public CListCtrlExOwner
{
public:
    int type = 0;
    // Holds the column and the ascending flag in the order the list asked, so back() is the latest
    // query.
    std::vector<std::pair<int, bool>> asked;
    int OnGetSortType(CListCtrlEx&, int column, bool ascending) override
    {
        asked.emplace_back(column, ascending);
        return type;
    }
};

// Reads by position, so the result is the order on display. Read after a sort, column 1 of a list
// filled by Fill shows where each row started.
std::vector<QString> Column(const CListCtrlEx& list, int column)
{
    std::vector<QString> texts;
    for (int position = 0; position < list.GetItemCount(); ++position) {
        texts.push_back(list.GetItemText(position, column));
    }
    return texts;
}

// Marks each row with its starting place twice: the third text gets item data 102 and "2" in
// column 1, so both can still be matched after a sort. Call Prepare first, because a list without
// columns refuses rows and InsertItem returns -1.
void Fill(CListCtrlEx& list, const std::vector<QString>& texts)
{
    list.DeleteAllItems();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const int position = list.InsertItem(static_cast<int>(i), texts[i]);
        list.SetItemData(position, static_cast<std::uint32_t>(100 + i));
        list.SetItemText(position, 1, QString::number(i));
    }
}

// Delivers the event synchronously, so the effect can be checked on the next line. The position is
// in the target's own coordinates, and buttons is the state after the event, which is why a
// release passes Qt::NoButton.
void Mouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Qt expects a move to name no causing button; a button held during a drag shows up only in
    // buttons.
    QMouseEvent event(type, pos, target->mapToGlobal(pos),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      modifiers);
    QApplication::sendEvent(target, &event);
}

class ListCtrlExTest : public ::testing::Test
{
protected:
    // Lives in the fixture so that it outlives a list in a test body as well as the list member of
    // a derived fixture.
    SortTypeOwner owner;

    void Prepare(CListCtrlEx& list)
    {
        list.SetOwner(&owner);
        list.resize(400, 200);
        list.InsertColumn(0, QStringLiteral("Name"), LVCFMT_LEFT, 120);
        list.InsertColumn(1, QStringLiteral("Index"), LVCFMT_RIGHT, 60);
        // The last column has no heading and serves as the filler. The three widths add up to 240
        // of the list's 400 pixels, so there is space left for it to take up.
        list.InsertColumn(2, QString(), LVCFMT_LEFT, 60);
    }
};

TEST_F(ListCtrlExTest, KeepsTextsDataAndImagesOfItsRows)
{
    CListCtrlEx list(nullptr, true);
    Prepare(list);
    EXPECT_EQ(list.InsertItem(0, QStringLiteral("first"), 2), 0);
    EXPECT_EQ(list.InsertItem(9, QStringLiteral("last")), 1) << "beyond the end appends";
    EXPECT_EQ(list.InsertItem(1, QStringLiteral("middle")), 1);
    EXPECT_EQ(Column(list, 0), (std::vector<QString>{"first", "middle", "last"}));
    EXPECT_EQ(list.GetItemImage(0), 2);

    EXPECT_TRUE(list.SetItemText(1, 2, QStringLiteral("x")));
    EXPECT_FALSE(list.SetItemText(1, 3, QStringLiteral("past the columns")));
    EXPECT_FALSE(list.SetItemText(5, 0, QStringLiteral("no row")));
    EXPECT_EQ(list.GetItemText(1, 2), QStringLiteral("x"));
    EXPECT_EQ(list.GetItemText(1, 3), QString());

    // The top bit is set, so the value comes back unchanged only if item data is handled as
    // unsigned 32 bits.
    EXPECT_TRUE(list.SetItemData(2, 0xC0A80001U));
    EXPECT_FALSE(list.SetItemData(3, 1));
    EXPECT_EQ(list.GetItemData(2), 0xC0A80001U);
    EXPECT_EQ(list.FindItemData(0xC0A80001U), 2);
    EXPECT_EQ(list.FindItemData(7), -1);

    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(Column(list, 0), (std::vector<QString>{"middle", "last"}));
    // Deleting row 0 moved the later rows up by one, and the data set at position 2 moved with its
    // row.
    EXPECT_EQ(list.GetItemData(1), 0xC0A80001U);
    EXPECT_FALSE(list.DeleteItem(2));

    CListCtrlEx noColumns;
    EXPECT_EQ(noColumns.InsertItem(0, QStringLiteral("lost")), -1);
}

TEST_F(ListCtrlExTest, SortsWithTheTypeTheOwnerAnswers)
{
    for (const bool ownerData : {false, true}) {
        SCOPED_TRACE(ownerData ? "owner data" : "rows of the control");
        CListCtrlEx list(nullptr, ownerData);
        Prepare(list);

        Fill(list, {"10", "9", ""});
        // Compared as text, "10" would come before "9". As integers 9 comes first, and the empty
        // text goes ahead of both.
        owner.type = SORT_INTEGER;
        list.SortByColumn(0);
        EXPECT_EQ(Column(list, 0), (std::vector<QString>{"", "9", "10"}));
        EXPECT_EQ(owner.asked.back(), std::make_pair(0, true));

        Fill(list, {"b", "C", "a", "B"});
        // By character code b is 98, a is 97, C is 67 and B is 66, so descending order is b, a, C,
        // B. Ignoring case would put C first.
        owner.type = -SORT_TEXT;
        // Column 0 was sorted last, and sorting the same column again flips the direction. Going
        // through column 1 makes the next call start ascending, so the descending result comes
        // from the negative type alone.
        list.SortByColumn(1);
        list.SortByColumn(0);
        EXPECT_TRUE(list.IsSortAscending());
        EXPECT_EQ(Column(list, 0), (std::vector<QString>{"b", "a", "C", "B"}))
            << "a negative answer sorts case-sensitively descending";
        for (int position = 0; position < list.GetItemCount(); ++position) {
            EXPECT_EQ(list.GetItemData(position), 100 + list.GetItemText(position, 1).toUInt())
                << "item data stays with its row";
        }

        Fill(list, {"", "b", "", "a"});
        owner.type = 0;
        // Column -1 stands for no sort column. Without this step the next call would repeat column
        // 0 and turn descending.
        list.SortByColumn(-1);
        list.SortByColumn(0);
        EXPECT_EQ(Column(list, 0), (std::vector<QString>{"a", "b", "", ""}));
        list.SortByColumn(0);
        EXPECT_EQ(Column(list, 0), (std::vector<QString>{"b", "a", "", ""}))
            << "empty texts stay last descending too";
    }
}

TEST_F(ListCtrlExTest, OwnerDataSortsAreTotalAndOthersStable)
{
    // All keys are equal, so the resulting order shows only how ties are settled.
    const std::vector<QString> texts{"x", "x", "x", "x"};
    for (const bool ownerData : {false, true}) {
        SCOPED_TRACE(ownerData ? "owner data" : "rows of the control");
        CListCtrlEx list(nullptr, ownerData);
        Prepare(list);
        Fill(list, texts);
        owner.type = SORT_TEXT;
        list.SortByColumn(0);
        // The second call on the same column sorts descending, the direction in which the two
        // modes differ.
        list.SortByColumn(0);
        // With owner data, ties are ordered too and turn round with the direction, giving 3, 2, 1,
        // 0. Otherwise equal rows keep their places through both sorts.
        const std::vector<QString> expected = ownerData ? std::vector<QString>{"3", "2", "1", "0"}
                                                        : std::vector<QString>{"0", "1", "2", "3"};
        EXPECT_EQ(Column(list, 1), expected);
        if (ownerData) {
            EXPECT_EQ(list.GetSortType(), SORT_TEXT);
        }
    }
}

TEST_F(ListCtrlExTest, ItemDataSortsUnsignedAndUnknownTypesLeaveRowsAlone)
{
    CListCtrlEx list;
    Prepare(list);
    Fill(list, {"a", "b", "c"});
    // Unsigned order is 5, 0x80000000, 0xFFFFFFFF, hence b, a, c. Read as signed numbers the first
    // and third would be negative and the result would be a, c, b.
    list.SetItemData(0, 0x80000000U);
    list.SetItemData(1, 5);
    list.SetItemData(2, 0xFFFFFFFFU);
    owner.type = SORT_ITEM_DATA;
    list.SortByColumn(0);
    EXPECT_EQ(Column(list, 0), (std::vector<QString>{"b", "a", "c"}));
    // No sort type has this number, so the rows must stay as they are. Had column 1 been sorted,
    // its texts 0, 1, 2 would have brought back a, b, c.
    owner.type = 77;
    list.SortByColumn(1);
    EXPECT_EQ(Column(list, 0), (std::vector<QString>{"b", "a", "c"}));
}

TEST_F(ListCtrlExTest, SelectionFollowsSortedRowsUnlessOwnerData)
{
    for (const bool ownerData : {false, true}) {
        CListCtrlEx list(nullptr, ownerData);
        Prepare(list);
        Fill(list, {"c", "a", "b"});
        list.SelectOnly(0);
        owner.type = SORT_TEXT;
        list.SortByColumn(0);
        // "c" moves from position 0 to 2. The selection moves along when the control sorts its own
        // rows, but with owner data it stays on position 0, which now shows "a".
        EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{ownerData ? 0 : 2});
    }
}

TEST_F(ListCtrlExTest, HeaderClicksSortExceptTheLastColumn)
{
    CListCtrlEx list;
    Prepare(list);
    Fill(list, {"b", "a"});
    list.SetSortable(true);
    list.show();
    QApplication::processEvents();
    CListHeader* header = list.Header();
    // Ten pixels in from the section's left edge hits the heading and not a divider, where a press
    // would start a column drag.
    const auto click = [&](int column) {
        const QPoint pos(header->sectionViewportPosition(column) + 10, header->height() / 2);
        Mouse(header->viewport(), QEvent::MouseButtonPress, pos, Qt::LeftButton);
        Mouse(header->viewport(), QEvent::MouseButtonRelease, pos, Qt::NoButton);
    };
    // The last column is the filler, so a click there must leave the list unsorted, with -1 as its
    // sort column.
    click(2);
    EXPECT_EQ(list.GetSortColumn(), -1);
    click(0);
    EXPECT_EQ(list.GetSortColumn(), 0);
    EXPECT_EQ(Column(list, 0), (std::vector<QString>{"a", "b"}));
}

TEST_F(ListCtrlExTest, FittingAColumnFollowsTheModifierKeys)
{
    CListCtrlEx list;
    Prepare(list);
    Fill(list, {"a rather long name for a column", "short"});
    list.show();
    QApplication::processEvents();
    const QFontMetrics metrics(list.Header()->font());
    // Fitting to a heading allows for three spaces on top of its text.
    const int needed = metrics.horizontalAdvance(QStringLiteral("Index")) +
                       metrics.horizontalAdvance(QStringLiteral("   "));

    // Fits to the heading alone and adds the margin; the same call with the last flag set leaves
    // the margin out.
    list.FitColumn(1, false, true, false);
    EXPECT_EQ(list.columnWidth(1), needed + CListViewBase::kFitMargin);
    list.FitColumn(1, false, true, true);
    EXPECT_EQ(list.columnWidth(1), needed);
    // Fits to the cells alone, whatever the heading needs. The plain fit further down takes the
    // wider of the two.
    list.FitColumn(0, true, false, false);
    const int contents = list.columnWidth(0);
    EXPECT_GT(contents, metrics.horizontalAdvance(QStringLiteral("a rather long name")));
    list.FitColumn(0, false, false, false);
    EXPECT_EQ(list.columnWidth(0), std::max(contents, list.Header()->HeadingWidth(0)))
        << "not tight: no margin";
    // Leaves the column at its tight width, the starting point for the next check: a plain fit
    // looks at the current width and adds the margin only if the column is already tight.
    list.FitColumn(1, false, false, true);
    const int fitted = list.columnWidth(1);
    ASSERT_LT(fitted, needed + CListViewBase::kFitMargin);
    list.FitColumn(1, false, false, false);
    EXPECT_EQ(list.columnWidth(1), fitted + CListViewBase::kFitMargin) << "tight: widened";

    // For the last column the fit ignores texts and takes whatever width the other columns leave
    // in the viewport.
    list.FitColumn(2, false, false, false);
    EXPECT_EQ(list.columnWidth(0) + list.columnWidth(1) + list.columnWidth(2),
              list.viewport()->width())
        << "the last column fills the list";
}

TEST_F(ListCtrlExTest, DividerDragsEndByFittingTheLastColumn)
{
    CListCtrlEx list;
    Prepare(list);
    list.show();
    QApplication::processEvents();
    CListHeader* header = list.Header();
    QPoint divider(header->sectionViewportPosition(0) + header->sectionSize(0),
                   header->height() / 2);
    Mouse(header->viewport(), QEvent::MouseButtonPress, divider, Qt::LeftButton);
    EXPECT_TRUE(header->IsTracking());
    // Moving the divider 40 pixels left takes column 0 from 120 to 80.
    divider.rx() -= 40;
    Mouse(header->viewport(), QEvent::MouseMove, divider, Qt::LeftButton);
    Mouse(header->viewport(), QEvent::MouseButtonRelease, divider, Qt::NoButton);
    EXPECT_FALSE(header->IsTracking());
    EXPECT_EQ(list.columnWidth(0), 80);
    // The widths are summed only after pending events have run, so the last column may be fitted
    // after the release has been handled.
    QApplication::processEvents();
    EXPECT_EQ(list.columnWidth(0) + list.columnWidth(1) + list.columnWidth(2),
              list.viewport()->width());

    // Worked out afresh, because the drag has moved this divider along with column 0.
    const QPoint second(header->sectionViewportPosition(1) + header->sectionSize(1),
                        header->height() / 2);
    // Ctrl with Alt has the effect of FitColumn(1, false, true, true): the heading alone, without
    // the margin.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, second, header->mapToGlobal(second),
                    Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier);
    QApplication::sendEvent(header->viewport(), &dbl);
    const QFontMetrics metrics(header->font());
    EXPECT_EQ(list.columnWidth(1), metrics.horizontalAdvance(QStringLiteral("Index")) +
                                       metrics.horizontalAdvance(QStringLiteral("   ")));
}

// Works on 100 rows in a list 200 pixels high, far more than fit, so that a drag past the bottom
// edge has something to scroll to.
class DragSelectTest : public ListCtrlExTest
{
protected:
    CListCtrlEx list;

    void SetUp() override
    {
        Prepare(list);
        list.SetFullRowSelect(true);
        std::vector<QString> texts;
        for (int i = 0; i < 100; ++i) {
            texts.push_back(QStringLiteral("row %1").arg(i));
        }
        Fill(list, texts);
        list.show();
        QApplication::processEvents();
    }

    // Follows the current scroll position, so take the point right before using it and only for
    // rows in view.
    QPoint RowPoint(int row) const { return list.visualRect(list.model()->index(row, 0)).center(); }
};

TEST_F(DragSelectTest, DraggingSelectsTheRangeFromTheAnchor)
{
    Mouse(list.viewport(), QEvent::MouseButtonPress, RowPoint(2), Qt::LeftButton);
    Mouse(list.viewport(), QEvent::MouseMove, RowPoint(4), Qt::LeftButton);
    EXPECT_TRUE(list.IsDragSelecting());
    EXPECT_EQ(list.GetSelectedRows(), (std::vector<int>{2, 3, 4}));
    // The range is worked out from the anchor at each move and not added up: going from row 4 back
    // to row 1 drops 3 and 4 and leaves 1 to 2.
    Mouse(list.viewport(), QEvent::MouseMove, RowPoint(1), Qt::LeftButton);
    EXPECT_EQ(list.GetSelectedRows(), (std::vector<int>{1, 2}));
    Mouse(list.viewport(), QEvent::MouseButtonRelease, RowPoint(1), Qt::NoButton);
    EXPECT_FALSE(list.IsDragSelecting());
    EXPECT_EQ(list.GetSelectedRows(), (std::vector<int>{1, 2}));

    // Starting on a selected row deselects; Ctrl keeps the rows selected before.
    list.SelectOnly(6);
    list.SetRowSelected(8, true);
    list.SetRowSelected(3, true);
    Mouse(list.viewport(), QEvent::MouseButtonPress, RowPoint(3), Qt::LeftButton,
          Qt::ControlModifier);
    // Selects row 3 again after the press, so that its absence at the end can come only from the
    // drag. The drag clears 3 and 4, while 6 and 8 lie outside its range.
    list.SetRowSelected(3, true);
    Mouse(list.viewport(), QEvent::MouseMove, RowPoint(4), Qt::LeftButton, Qt::ControlModifier);
    Mouse(list.viewport(), QEvent::MouseButtonRelease, RowPoint(4), Qt::NoButton);
    EXPECT_EQ(list.GetSelectedRows(), (std::vector<int>{6, 8}));
}

TEST_F(DragSelectTest, DraggingBelowTheListScrollsAndExtends)
{
    Mouse(list.viewport(), QEvent::MouseButtonPress, RowPoint(1), Qt::LeftButton);
    Mouse(list.viewport(), QEvent::MouseMove, RowPoint(3), Qt::LeftButton);
    const QPoint below(20, list.viewport()->height() + 15);
    // This is the last move sent, so any further scrolling has to come from the list's own timer.
    Mouse(list.viewport(), QEvent::MouseMove, below, Qt::LeftButton);
    const int top = list.GetTopIndex();
    test::WaitUntil([&] { return list.GetTopIndex() >= top + 2; });
    EXPECT_GE(list.GetTopIndex(), top + 2) << "one line per tick";
    const std::vector<int> selected = list.GetSelectedRows();
    ASSERT_FALSE(selected.empty());
    EXPECT_EQ(selected.front(), 1);
    EXPECT_GT(selected.back(), 3);
    // Rows 1 to n without a gap are n rows, so the count equals the last row; a row skipped while
    // scrolling would make it smaller.
    EXPECT_EQ(static_cast<int>(selected.size()), selected.back());

    Mouse(list.viewport(), QEvent::MouseButtonRelease, below, Qt::NoButton);
    const int stopped = list.GetTopIndex();
    QApplication::processEvents();
    EXPECT_EQ(list.GetTopIndex(), stopped) << "releasing stops the timer";
}

TEST_F(ListCtrlExTest, AnEmptyListSaysSo)
{
    CListCtrlEx list;
    Prepare(list);
    list.show();
    QApplication::processEvents();
    // Without the focus, whose frame an empty list shows as well.
    list.clearFocus();
    const QImage image = list.viewport()->grab().toImage();
    // The text sits at the top left, so the bottom right corner gives the plain background to
    // compare with.
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    // If nothing is drawn, top stays -1 and left stays at the image width, which fails the check
    // against 40.
    int top = -1;
    int left = image.width();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                top = top < 0 ? y : top;
                left = std::min(left, x);
            }
        }
    }
    EXPECT_GE(top, CListViewBase::kEmptyTextGap);
    EXPECT_GE(left, CListCtrlEx::kEmptyTextIndent);
    EXPECT_LT(left, 40) << "left-aligned";
}

} // namespace
} // namespace lumo
