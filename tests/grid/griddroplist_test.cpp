// The drop-list cell types: opening from the button and the keys, what the owner hears and in
// which order, refusals, where the list goes and how many rows it shows, and closing it.
#include <vector>

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include "grid/gridarea.h"
#include "grid/gridcell.h"
#include "grid/gridctrl.h"
#include "grid/griddroplist.h"
#include "grid/griddroplistctrl.h"
#include "grid/gridkeys.h"
#include "gridbuiltins_fixture.h"
#include "gridsized_fixture.h"
#include "support/casename.h"

namespace lumo {
namespace {

// The tests press the drop-list button, send keys and choose rows, then compare what the owner was
// told with what the cell and the list show. A grid subclass plays the owner: it logs each
// notification as a note and can refuse or change what is offered. The fixture builds a grid of
// drop-list cells with a labelled current cell, which most tests open, choose from and close. A
// simulated press is usually followed by its release before the next one. Label splitting is
// tested on its own, without a grid.
struct Note
{
    long message;
    long param;
    QString text;
    QStringList choices;
};

// An owner that logs what it hears. The public switches let a test cancel the opening, refuse a
// choice, add a choice or replace the chosen text.
class ListGrid : public CGridCtrl
{
public:
    // For the start and the two text messages, param leads to a string list or string that the
    // owner may change in place. The note copies it before any change, so it holds what was
    // offered. Returning false cancels the opening or refuses the choice.
    bool OnCellTypeNotify(long, int, long, long message, long param) override
    {
        Note n{message, param, {}, {}};
        if (message == CTN_DROPLIST_START) {
            n.choices = *DropListChoices(param);
            if (addChoice)
                DropListChoices(param)->append(QStringLiteral("added"));
            notes.push_back(n);
            return !cancelStart;
        }
        if (message == CTN_DROPLIST_SELECT || message == CTN_DROPLIST_SELECTED) {
            n.text = *DropListText(param);
            if (message == CTN_DROPLIST_SELECT && !rewrite.isEmpty())
                *DropListText(param) = rewrite;
            notes.push_back(n);
            // Only the first text message can be refused; the second one returns true whatever the
            // switches say.
            return message == CTN_DROPLIST_SELECTED || !refuseSelect;
        }
        notes.push_back(n);
        return true;
    }
    std::vector<long> Messages() const
    {
        std::vector<long> m;
        for (const Note& n : notes)
            m.push_back(n.message);
        return m;
    }

    // Records the key before the base class runs, because the key is passed by pointer and could
    // be changed there.
    void OnKeyDown(unsigned* key, int processed) override
    {
        keysDown.push_back(*key);
        CGridCtrl::OnKeyDown(key, processed);
    }

    std::vector<Note> notes;
    std::vector<unsigned> keysDown;
    bool cancelStart = false;
    bool refuseSelect = false;
    bool addChoice = false;
    QString rewrite;
};

class DropLists : public ::testing::Test
{
protected:
    // Every cell gets the drop-list type and cell (1, 1) a label, then becomes current, because a
    // list opens only on the current cell. Notes caused by this preparation are dropped at the
    // end.
    void SetUp() override
    {
        CreateSizedGrid(grid, 500, 600, 4, 100);
        grid.show();
        ctrlIndex = grid.AddCellType(&ctrlType);
        for (int col = 0; col < 4; ++col)
            for (long row = 0; row < 100; ++row)
                grid.QuickSetCellType(col, row, types.dropListIndex);
        SetLabel(1, 1, QStringLiteral("red\ngreen\nblue"));
        grid.GotoCell(1, 1);
        grid.notes.clear();
    }

    // Reads the cell before changing it and writes it back, so its other properties, such as the
    // cell type, are kept.
    void SetLabel(int col, long row, const QString& label, bool readOnly = false)
    {
        CGridCell cell;
        grid.GetCell(col, row, &cell);
        cell.SetLabelText(label);
        cell.SetReadOnly(readOnly ? 1 : 0);
        grid.SetCell(col, row, &cell);
    }
    GridRect Rect(int col, long row)
    {
        GridRect r;
        grid.GetCellRect(col, row, &r);
        return r;
    }
    // Calls the type directly with a point 2 pixels inside the cell's right edge, which is on the
    // button. With updn 1 it is a press, with 0 the release. No mouse event passes through the
    // cell area, so its focus handling plays no part.
    int PressButton(CGridDropListType& type, int col, long row, int updn = 1)
    {
        GridRect r = Rect(col, row);
        QPoint p(r.right - 2, r.top + 5);
        return type.OnLClicked(col, row, updn, &r, &p);
    }
    int Open(int col = 1, long row = 1) { return PressButton(types.dropList, col, row); }
    CGridLstBox* List() { return types.dropList.GetListBox(); }

    // The grid is declared first because the built-in types are constructed with a reference to
    // it.
    ListGrid grid;
    GridBuiltInTypes types{grid};
    CGridDropListCtrlType ctrlType;
    int ctrlIndex = -1;
};

TEST_F(DropLists, AChoiceIsReportedInOrderAndStored)
{
    ASSERT_EQ(Open(), 1);
    ASSERT_TRUE(types.dropList.IsListOpen());
    CGridLstBox* list = List();
    EXPECT_EQ(list->objectName(), QStringLiteral("ctl123"));
    EXPECT_EQ(list->parentWidget(), grid.GetArea());
    ASSERT_EQ(list->count(), 2) << "text after the last line feed is not a choice";
    ASSERT_EQ(grid.notes.size(), 1u);
    EXPECT_EQ(grid.notes[0].message, CTN_DROPLIST_START);
    EXPECT_EQ(grid.notes[0].choices, (QStringList{"red", "green"}));
    EXPECT_EQ(PressButton(types.dropList, 1, 1, 0), 0) << "the opening press ends normally";

    list->setCurrentRow(1);
    // QPointer becomes null when its object is destroyed, so it shows whether the list was deleted
    // inside its own key handler.
    QPointer<CGridLstBox> guard(list);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &enter);

    // The row index comes first, then the text while it can still be refused, then the final text.
    EXPECT_EQ(grid.Messages(), (std::vector<long>{CTN_DROPLIST_START, CTN_DROPLIST_SELECT_INDEX,
                                                  CTN_DROPLIST_SELECT, CTN_DROPLIST_SELECTED}));
    EXPECT_EQ(grid.notes[1].param, 1);
    EXPECT_EQ(grid.notes[2].text, QStringLiteral("green"));
    EXPECT_EQ(grid.notes[3].text, QStringLiteral("green"));
    EXPECT_EQ(grid.QuickGetText(1, 1), QStringLiteral("green"));
    ASSERT_TRUE(guard) << "the list survives its own key handler";
    EXPECT_FALSE(list->isVisible());
    // After a choice, no cell is remembered as having the open button; closing without one leaves
    // a different value.
    EXPECT_EQ(types.dropList.GetButtonCol(), -1);
    EXPECT_EQ(types.dropList.GetButtonRow(), -1);
}

TEST_F(DropLists, OwnerRefusalsAndRewrites)
{
    grid.cancelStart = true;
    // The press counts as handled even though the owner cancelled the opening, so the return value
    // alone does not show whether a list is open.
    EXPECT_EQ(Open(), 1);
    EXPECT_FALSE(types.dropList.IsListOpen());
    PressButton(types.dropList, 1, 1, 0);

    grid.cancelStart = false;
    grid.refuseSelect = true;
    grid.QuickSetText(1, 1, QStringLiteral("red"));
    Open();
    List()->setCurrentRow(1);
    List()->Choose();
    EXPECT_EQ(grid.QuickGetText(1, 1), QStringLiteral("red"));
    // The refused text is the last message: nothing is stored and no final message follows.
    EXPECT_EQ(grid.notes.back().message, CTN_DROPLIST_SELECT);
    PressButton(types.dropList, 1, 1, 0);

    grid.refuseSelect = false;
    grid.rewrite = QStringLiteral("GREEN!");
    grid.addChoice = true;
    Open();
    // The label gives red and green, and the owner appends a third choice before the list is
    // filled.
    ASSERT_EQ(List()->count(), 3) << "the owner may change the choices";
    List()->setCurrentRow(1);
    List()->Choose();
    // Row 1 is green, but the owner replaces the text during the first text message; the
    // replacement is both stored and reported as final.
    EXPECT_EQ(grid.QuickGetText(1, 1), QStringLiteral("GREEN!"));
    EXPECT_EQ(grid.notes.back().text, QStringLiteral("GREEN!"));
}

TEST_F(DropLists, ReadOnlyAndNotCurrentCellsOpenNothing)
{
    SetLabel(1, 1, QStringLiteral("a\nb\n"), true);
    EXPECT_EQ(Open(), 1);
    EXPECT_FALSE(types.dropList.IsListOpen());
    // A read-only cell is turned down before the owner is asked, so not even the start message is
    // sent.
    EXPECT_TRUE(grid.notes.empty());
    PressButton(types.dropList, 1, 1, 0);

    // A press on a cell the move did not reach: its list would write another cell.
    SetLabel(2, 4, QStringLiteral("a\nb\n"));
    EXPECT_EQ(Open(2, 4), 1);
    EXPECT_FALSE(types.dropList.IsListOpen());
    EXPECT_TRUE(grid.notes.empty());
}

TEST_F(DropLists, KeysThatOpenTheList)
{
    // Return opens the list, and the key is set to 0 through the pointer.
    unsigned key = VK_RETURN;
    EXPECT_EQ(types.dropList.OnKeyDown(1, 1, &key), 1);
    EXPECT_EQ(key, 0u) << "the grid does not act on it";
    EXPECT_TRUE(types.dropList.IsListOpen());
    List()->CloseList();

    key = VK_DOWN;
    EXPECT_EQ(types.dropList.OnKeyDown(1, 1, &key), 0);
    EXPECT_EQ(key, static_cast<unsigned>(VK_DOWN));
    EXPECT_FALSE(types.dropList.IsListOpen());
    {
        // Makes Ctrl count as held until the end of this block. Down alone was left to the grid
        // with its value unchanged; with Ctrl it opens the list.
        ScopedGridKeyboard ctrl(Qt::ControlModifier);
        EXPECT_EQ(types.dropList.OnKeyDown(1, 1, &key), 1);
        EXPECT_TRUE(types.dropList.IsListOpen());
    }
    // 13 and 40 have the values of VK_RETURN and VK_DOWN, and the type claims them as characters
    // too. 97, the letter a, is not claimed. Unlike the key handler above, this one leaves the
    // value as it was.
    for (unsigned ch : {13u, 40u, 97u}) {
        unsigned c = ch;
        EXPECT_EQ(types.dropList.OnCharDown(1, 1, &c), ch == 97u ? 0 : 1) << ch;
        EXPECT_EQ(c, ch);
    }
}

// An open list keeps every key: none reaches the cell area, so the current cell stays, no
// editor starts and the owner hears no key; only the list's own keys act on it.
TEST_F(DropLists, AnOpenListKeepsEveryKey)
{
    struct KeyCase
    {
        Qt::Key key;
        int startRow; // the list's current row when the key comes
        int rowAfter;
    };
    // The label gives two choices: rows 0 and 1.
    const KeyCase cases[] = {
        {Qt::Key_Left, 0, 0},      {Qt::Key_Right, 0, 0}, {Qt::Key_Up, 0, 0},
        {Qt::Key_Down, 1, 1},      {Qt::Key_Down, 0, 1},  {Qt::Key_PageUp, 0, 0},
        {Qt::Key_PageDown, 1, 1},  {Qt::Key_Home, 1, 0},  {Qt::Key_End, 0, 1},
        {Qt::Key_Delete, 0, 0},    {Qt::Key_F2, 0, 0},    {Qt::Key_Tab, 0, 0},
        {Qt::Key_Backspace, 0, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        // Each case starts from the same current cell with a freshly opened list, so a key that
        // moved something cannot affect the next case.
        grid.GotoCell(1, 1);
        ASSERT_EQ(Open(), 1);
        PressButton(types.dropList, 1, 1, 0);
        List()->setFocus();
        List()->setCurrentRow(c.startRow);
        grid.keysDown.clear();
        // The release is sent as well, since a release let through to the grid would also break
        // the rule.
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, c.key, Qt::NoModifier);
            QCoreApplication::sendEvent(List(), &event);
        }
        EXPECT_TRUE(types.dropList.IsListOpen());
        // The selection stops at the ends and does not wrap: Up on row 0 and Down on row 1 change
        // nothing.
        EXPECT_EQ(List()->currentRow(), c.rowAfter);
        EXPECT_EQ(grid.GetCurrentCol(), 1);
        EXPECT_EQ(grid.GetCurrentRow(), 1);
        EXPECT_FALSE(grid.IsEditing());
        EXPECT_TRUE(grid.keysDown.empty());
        List()->CloseList();
    }
}

TEST_F(DropLists, ClosingWithoutAChoiceAndTheButtonToggle)
{
    Open();
    QPointer<CGridLstBox> guard(List());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(List(), &esc);
    ASSERT_TRUE(guard) << "hidden, not destroyed, inside its own handler";
    EXPECT_FALSE(types.dropList.IsListOpen());
    // After closing without a choice the column is -2, not -1: the type still remembers that the
    // list was just closed. The next click off the button resets it to -1.
    EXPECT_EQ(types.dropList.GetButtonCol(), -2);
    EXPECT_EQ(grid.Messages(), (std::vector<long>{CTN_DROPLIST_START}));
    // A later click in the cell, off the button, forgets the closed list.
    GridRect r = Rect(1, 1);
    QPoint p(r.left + 3, r.top + 3);
    EXPECT_EQ(types.dropList.OnLClicked(1, 1, 1, &r, &p), 0);
    EXPECT_EQ(types.dropList.GetButtonCol(), -1);

    // With the list open, the same button closes it; the next press opens it again.
    EXPECT_EQ(Open(), 1);
    EXPECT_TRUE(types.dropList.IsListOpen());
    // A press that closes the list returns 0, while one that opens it returns 1.
    EXPECT_EQ(Open(), 0);
    EXPECT_FALSE(types.dropList.IsListOpen());
    EXPECT_EQ(Open(), 1);
    EXPECT_TRUE(types.dropList.IsListOpen());
    PressButton(types.dropList, 1, 1, 0);

    // Another drop-list cell's button: its own list.
    List()->CloseList();
    // The third choice counts because this label ends in a line feed, unlike the one in the
    // fixture.
    SetLabel(2, 1, QStringLiteral("x\ny\nz\n"));
    grid.GotoCell(2, 1);
    EXPECT_EQ(Open(2, 1), 1);
    EXPECT_EQ(List()->count(), 3);
    EXPECT_EQ(types.dropList.GetButtonCol(), 2);

    // The current cell leaving the type closes the list.
    types.dropList.OnKillFocus(2, 1, nullptr);
    EXPECT_FALSE(types.dropList.IsListOpen());
    EXPECT_EQ(types.dropList.GetButtonCol(), -1);
}

// Real clicks through the cell area. Its press takes the focus from the open list, which
// closes it, before the cell type hears of the press: that press must not open the list again.
TEST_F(DropLists, ClicksOnTheButtonThroughTheCellAreaToggleTheList)
{
    // Activation may take several rounds of events, and some platforms never grant it. The wait is
    // therefore limited, and the focus check below runs only if the window became active.
    grid.activateWindow();
    for (int i = 0; i < 100 && !grid.isActiveWindow(); ++i)
        QCoreApplication::processEvents();
    const GridRect r = Rect(1, 1);
    const QPointF at(r.right - 2, r.top + 5);
    // Sends press and release straight to the cell area, then processes queued events, so that
    // focus changes and repaints are finished before the next check.
    auto click = [&] {
        QMouseEvent press(QEvent::MouseButtonPress, at, grid.GetArea()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid.GetArea(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, grid.GetArea()->mapToGlobal(at),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid.GetArea(), &release);
        QCoreApplication::processEvents();
    };
    click();
    ASSERT_TRUE(types.dropList.IsListOpen());
    if (grid.isActiveWindow()) {
        EXPECT_TRUE(List()->hasFocus());
    }
    click();
    EXPECT_FALSE(types.dropList.IsListOpen());
    click();
    EXPECT_TRUE(types.dropList.IsListOpen());
    // Three clicks give two start messages: the second click closed the list and did not ask the
    // owner again.
    EXPECT_EQ(grid.Messages(), (std::vector<long>{CTN_DROPLIST_START, CTN_DROPLIST_START}));
}

TEST_F(DropLists, MultipleSelectionWithShiftOrCtrlLeavesTheClickToTheGrid)
{
    grid.SetMultiSelectMode(1);
    ScopedGridKeyboard shift(Qt::ShiftModifier);
    // The press returns 1 just as an opening press does, so the list state and the empty notes are
    // what prove that nothing opened.
    EXPECT_EQ(Open(), 1);
    EXPECT_FALSE(types.dropList.IsListOpen());
    EXPECT_TRUE(grid.notes.empty());
}

// Each line ends in a line feed, so the label gives exactly n choices and loses none at the end.
QString Choices(int n)
{
    QString label;
    for (int i = 0; i < n; ++i)
        label += QStringLiteral("choice %1\n").arg(i);
    return label;
}

// Counts rows whose whole rectangle lies inside the viewport; a row cut off at the bottom does not
// count.
int FullyVisibleRows(QListWidget* list)
{
    int n = 0;
    const QRect view = list->viewport()->rect();
    for (int i = 0; i < list->count(); ++i)
        if (view.contains(list->visualItemRect(list->item(i))))
            ++n;
    return n;
}

TEST_F(DropLists, TwentyChoicesShowFifteenRowsInTheListBoxAndTwentyInTheListControl)
{
    SetLabel(1, 1, Choices(20));
    Open();
    const int h = CGridDropListType::ItemHeight(&grid.font(), 0, grid.GetArea()->logicalDpiY());
    const GridRect cell = Rect(1, 1);
    // The list starts 10 pixels right of the cell's left edge, directly below it and as wide as
    // the cell. Its height stops at 15 rows plus 6 pixels: with h = 20 that is 306, although there
    // are 20 choices.
    EXPECT_EQ(List()->geometry(), QRect(cell.left + 10, cell.bottom, cell.Width(), h * 15 + 6));
    EXPECT_EQ(FullyVisibleRows(List()), 15);
    List()->CloseList();
    PressButton(types.dropList, 1, 1, 0);

    grid.QuickSetCellType(1, 1, ctrlIndex);
    PressButton(ctrlType, 1, 1);
    CGridLstBox* list = ctrlType.GetListBox();
    ASSERT_TRUE(list && ctrlType.IsListOpen());
    // This type has no limit of 15 and makes each row one pixel higher: with h = 20 the height is
    // 21 * 20 + 2 = 422.
    EXPECT_EQ(list->geometry().height(), (h + 1) * 20 + 2);
    EXPECT_EQ(FullyVisibleRows(list), 20)
        << list->viewport()->rect().width() << "x" << list->viewport()->rect().height() << " "
        << list->visualItemRect(list->item(0)).width() << "x"
        << list->visualItemRect(list->item(0)).height();
}

// A grid font given as a cell height sets the list's row height to that height; one given as
// a character height scales it as a point size.
TEST_F(DropLists, RowsAreAsHighAsTheFontsCellHeight)
{
    struct Case
    {
        int fontHeight;
        int rowHeight;
    };
    const int dpi = grid.GetArea()->logicalDpiY();
    // Adding 36, half of 72, rounds the division to the nearest pixel. At 96 dpi, -15 gives (1440
    // + 36) / 72 = 20.
    for (const Case c : {Case{20, 20}, Case{-15, (15 * dpi + 36) / 72}}) {
        // The font is set before opening, and the list is closed again after each case, so every
        // case measures a list opened under its own font.
        grid.SetDefFont(grid.AddFont(c.fontHeight, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Sans"));
        ASSERT_EQ(Open(), 1);
        ASSERT_GT(List()->count(), 0);
        EXPECT_EQ(List()->item(0)->sizeHint().height(), c.rowHeight) << c.fontHeight;
        List()->CloseList();
        PressButton(types.dropList, 1, 1, 0);
    }
}

TEST_F(DropLists, ListsNearTheEdgesMoveInside)
{
    const int areaHeight = grid.GetArea()->height();
    // Rows are taken as 20 pixels high, so this is the last row that fits completely: an area 590
    // pixels high gives 590 / 20 - 1 = 28. A list below that row would have no room.
    const long lastRow = areaHeight / 20 - 1;
    // The last column reaches the cell area's right edge.
    grid.SetColWidth(3, grid.GetArea()->width() - Rect(3, 0).left);
    ASSERT_GT(lastRow, 5);
    SetLabel(3, lastRow, Choices(5));
    grid.GotoCell(3, lastRow);
    Open(3, lastRow);
    ASSERT_TRUE(types.dropList.IsListOpen());
    const QRect g = List()->geometry();
    // QRect::bottom() and right() are one less than the edge itself, hence the + 1 here and below.
    EXPECT_EQ(g.bottom() + 1, areaHeight) << "ends at the cell area's bottom edge";
    EXPECT_LT(g.top(), Rect(3, lastRow).top) << "opens upwards";
    EXPECT_EQ(g.right() + 1, grid.GetArea()->width()) << "moved left, into the cell area";
}

TEST_F(DropLists, ListControlRowsCarryValuesAndPictures)
{
    // Eight pictures cover indexes 0 to 7, enough for the values 3 and 7 in the label.
    std::vector<QPixmap> pictures(8, QPixmap(16, 18));
    ctrlType.SetImageList(&pictures);
    grid.QuickSetCellType(1, 1, ctrlIndex);
    // A carriage return separates a choice from its value. The space before 7 does not matter, and
    // Beta has no value, so it gets no picture.
    SetLabel(1, 1, QStringLiteral("Alpha\r3\nBeta\nGamma\r 7\n"));
    grid.QuickSetText(1, 1, QStringLiteral("Gamma"));
    PressButton(ctrlType, 1, 1);
    CGridLstBox* list = ctrlType.GetListBox();
    ASSERT_TRUE(list && ctrlType.IsListOpen());
    EXPECT_EQ(list->objectName(), QStringLiteral("ctl123"));
    EXPECT_TRUE(ctrlType.ShowsImages());
    EXPECT_GE(list->visualItemRect(list->item(0)).height(), 19) << "at least 18, plus one";
    ASSERT_EQ(list->ChosenItem(), list->item(2)) << "the cell's text is selected";
    EXPECT_FALSE(list->item(0)->icon().isNull());
    EXPECT_TRUE(list->item(1)->icon().isNull());

    list->Choose();
    EXPECT_EQ(grid.notes[1].message, CTN_DROPLIST_SELECT_INDEX);
    // Gamma is row 2, but the index message carries its value 7 instead. Note 0 is the start
    // message, so the index message is note 1.
    EXPECT_EQ(grid.notes[1].param, 7) << "the row's value";
    PressButton(ctrlType, 1, 1, 0);

    PressButton(ctrlType, 1, 1);
    list->setCurrentRow(1);
    // Also drops the start message of this opening, so the index message is now note 0.
    grid.notes.clear();
    list->Choose();
    ASSERT_FALSE(grid.notes.empty());
    EXPECT_EQ(grid.notes[0].param, 1) << "no value: the row's index";
    EXPECT_EQ(grid.QuickGetText(1, 1), QStringLiteral("Beta"));
}

// One label with the names and values expected from it; any is the expected return value, true
// when at least one line has a value part.
struct PairsCase
{
    QString text;
    QStringList names;
    QStringList values;
    bool any;
};

std::string TestName(const PairsCase& c)
{
    return "label_" + test::Token(c.text.toStdString());
}

class DropListPairs : public ::testing::TestWithParam<PairsCase>
{
};

TEST_P(DropListPairs, Split)
{
    const PairsCase& c = GetParam();
    QStringList names;
    QStringList values;
    EXPECT_EQ(SplitPairs(c.text, &names, &values), c.any);
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(values, c.values);
}

// In the fourth case a gets the value 5 with its carriage return kept, b gets -1 for having none,
// and tail is dropped for lack of a line feed. In the last case a bare carriage return still
// counts as a value, so the result is true with an empty name.
INSTANTIATE_TEST_SUITE_P(
    Labels, DropListPairs,
    ::testing::Values(PairsCase{"", {}, {}, false}, PairsCase{"no line feed", {}, {}, false},
                      PairsCase{"a\nb\n", {"a", "b"}, {"-1", "-1"}, false},
                      PairsCase{"a\r5\nb\ntail", {"a", "b"}, {"\r5", "-1"}, true},
                      PairsCase{"\r\n", {""}, {"\r"}, true}),
    test::Namer());

TEST(DropListChoices, SplitAtLineFeeds)
{
    EXPECT_EQ(CGridDropListType::SplitChoices(QStringLiteral("one\ntwo\nthree")),
              (QStringList{"one", "two"}));
    EXPECT_TRUE(CGridDropListType::SplitChoices(QStringLiteral("one")).isEmpty());
    // Empty lines are choices too: two line feeds give two empty texts.
    EXPECT_EQ(CGridDropListType::SplitChoices(QStringLiteral("\n\n")), (QStringList{"", ""}));
}

TEST_F(DropLists, TheButtonShowsOnlyOnTheCurrentCellWithItsStyle)
{
    // Renders the cell area to an image and counts pure black pixels in the strip at the cell's
    // right edge that is as wide as the button. The right and bottom edges are exclusive.
    auto blackInButton = [this](int col, long row) {
        const QImage img = grid.GetArea()->grab().toImage();
        const GridRect r = Rect(col, row);
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.right - types.dropList.GetButtonWidth(); x < r.right; ++x)
                if (img.pixelColor(x, y) == QColor(Qt::black))
                    ++n;
        return n;
    };
    EXPECT_EQ(blackInButton(2, 2), 9) << "the arrow of 5, 3 and 1 pixels";
    // With this style the arrow disappears because the current cell is still (1, 1). Moving to (2,
    // 2) brings back the same nine pixels.
    grid.QuickSetCellTypeEx(2, 2, GDL_CURRENTONLY);
    EXPECT_EQ(blackInButton(2, 2), 0);
    grid.GotoCell(2, 2);
    EXPECT_EQ(blackInButton(2, 2), 9);

    CGridCell cell;
    QSize plain(0, 20);
    // Measures the same cell with the plain type as a reference, so the check depends only on the
    // width the button adds.
    CGridCellType().GetBestSize(nullptr, &plain, &cell);
    QSize size(0, 20);
    types.dropList.GetBestSize(nullptr, &size, &cell);
    EXPECT_EQ(size.width(), plain.width() + types.dropList.GetButtonWidth());
}

} // namespace
} // namespace lumo
