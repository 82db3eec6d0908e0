/*
 * Sends made-up mouse, wheel and key events to a part window and records, in order, which reports
 * reach the cell type and which reach the grid. The cell type writes to a log it is handed; given
 * the grid's own log, one sequence shows both sides, with "type." marking the cell type's entries.
 * Public fields set the answers beforehand or keep what a call last saw. Events are delivered
 * synchronously, so a test can check the log as soon as a helper returns.
 */
#pragma once
// A grid that logs what its part windows report, a cell type that logs what reaches it, and
// helpers that deliver mouse, wheel and key events to a part window.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "grid/gridcelltype.h"
#include "grid/gridctrl.h"
#include "grid/gridinfo.h"
#include "gridlog_fixture.h"
#include "gridsized_fixture.h"

namespace lumo::parts_test {

using gridlog::Call;
using gridlog::Log;

// The log is only pointed to, not owned, and must stay valid for as long as the grid can call this
// type.
class LogType : public CGridCellType
{
public:
    explicit LogType(Log* log) : m_log(log) {}
    // One answer shared by the click, mouse-move, key and character handlers. Set it before
    // sending an event to play a type that did or did not handle it.
    int result = 0;
    // Draws are counted, not logged, so repaints do not disturb comparisons of the log.
    int draws = 0;
    // Makes OnKeyDown turn the right arrow's key code, 0x27, into the down arrow's, 0x28.
    bool swapRightForDown = false;

    int OnLClicked(int c, long r, int updn, GridRect*, QPoint*) override
    {
        m_log->push_back(Call("type.OnLClicked", {c, r, updn}));
        return result;
    }
    int OnRClicked(int c, long r, int updn, GridRect*, QPoint*) override
    {
        m_log->push_back(Call("type.OnRClicked", {c, r, updn}));
        return result;
    }
    int OnDClicked(int c, long r, GridRect*, QPoint*) override
    {
        m_log->push_back(Call("type.OnDClicked", {c, r}));
        return result;
    }
    int OnMouseMove(int c, long r, QPoint*, unsigned) override
    {
        m_log->push_back(Call("type.OnMouseMove", {c, r}));
        return result;
    }
    int OnKeyDown(int c, long r, unsigned* key) override
    {
        // Logged before the swap below, so the entry shows the key as it arrived. The change goes
        // back to the caller through the pointer.
        m_log->push_back(Call("type.OnKeyDown", {c, r, static_cast<long>(*key)}));
        if (swapRightForDown && *key == 0x27)
            *key = 0x28;
        return result;
    }
    int OnCharDown(int c, long r, unsigned* key) override
    {
        m_log->push_back(Call("type.OnCharDown", {c, r, static_cast<long>(*key)}));
        return result;
    }
    void OnColSizing(int c, long r, int*) override
    {
        m_log->push_back(Call("type.OnColSizing", {c, r}));
    }
    void OnDraw(QPainter* dc, GridRect* rect, int col, long row, CGridCell* cell, int selected,
                int current) override
    {
        ++draws;
        lastDraw = {col, row};
        lastRect = *rect;
        // The cell is still painted by the base class; this override only notes where.
        CGridCellType::OnDraw(dc, rect, col, row, cell, selected, current);
    }
    // Holds -9,-9 until the first draw. The value -1 would not do, since it is the row or column
    // number of a heading.
    std::pair<int, long> lastDraw{-9, -9};
    GridRect lastRect;

private:
    Log* m_log;
};

// Grid whose overrides log their arguments and answer from the public fields, so a test can steer
// the outcome without another subclass.
class PartsGrid : public CGridCtrl
{
public:
    Log log;
    std::vector<int> tabSizingSeen; // the tab-sizing flag at each layout
    // Mouse moves are logged only on request, which keeps drags from filling the log with entries
    // a test does not look at.
    bool logMoves = false;
    bool allowTopHdgSizing = true;
    bool allowSideHdgSizing = true;
    // Rows to append at the next OnHitBottom. It works once and then returns to 0.
    long addRowsOnHitBottom = 0;
    COLORREF areaBack = 0x00FFFFFF;
    int hintCalls = 0;
    // selectKeyState and selectParam as the move's permission question saw them.
    int seenKeyState = -1;
    unsigned seenParam = 0;

    bool OnCanMove(int oc, long orow, int nc, long nrow) override
    {
        // The selection state is copied at the moment of the question, because a test could
        // otherwise look at it only after the move is over.
        seenKeyState = GetGridInfo()->selectKeyState;
        seenParam = GetGridInfo()->selectParam;
        log.push_back(Call("OnCanMove", {oc, orow, nc, nrow}));
        return true;
    }
    // Not logged, but it overwrites seenKeyState as well. After a move that also scrolls, that
    // field holds the state of the later question, while seenParam still belongs to OnCanMove.
    bool OnCanViewMove(int, long, int, long) override
    {
        seenKeyState = GetGridInfo()->selectKeyState;
        return true;
    }
    void OnCellChange(int oc, int nc, long orow, long nrow) override
    {
        log.push_back(Call("OnCellChange", {oc, nc, orow, nrow}));
    }
    void OnTopRowChange(long o, long n) override { log.push_back(Call("OnTopRowChange", {o, n})); }
    void OnHitBottom(long rows, long past, long found) override
    {
        log.push_back(Call("OnHitBottom", {rows, past, found}));
        if (addRowsOnHitBottom > 0) {
            const long add = addRowsOnHitBottom;
            // Cleared before the row count changes, so that a further OnHitBottom raised by
            // SetNumberRows would not add the rows again. With 40 rows and 5 to add, the new count
            // is 45.
            addRowsOnHitBottom = 0;
            SetNumberRows(rows + add, 0);
        }
    }
    void OnMouseMove(int c, long r, QPoint*, unsigned, int processed) override
    {
        if (logMoves)
            log.push_back(Call("OnMouseMove", {c, r, processed}));
    }
    void OnCB_LClicked(int updn, GridRect*, QPoint*, int processed) override
    {
        log.push_back(Call("OnCB_LClicked", {updn, processed}));
    }
    void OnCB_RClicked(int updn, GridRect*, QPoint*, int processed) override
    {
        log.push_back(Call("OnCB_RClicked", {updn, processed}));
    }
    void OnColSizing(int c, int* w) override { log.push_back(Call("OnColSizing", {c, *w})); }
    void OnColSized(int c, int* w) override { log.push_back(Call("OnColSized", {c, *w})); }
    void OnRowSizing(long r, int* h) override { log.push_back(Call("OnRowSizing", {r, *h})); }
    void OnRowSized(long r, int* h) override { log.push_back(Call("OnRowSized", {r, *h})); }
    // The proposed height is logged even when the answer is a refusal, so a test can see that the
    // question was asked.
    bool OnTopHdgSizing(int* h) override { return Logged("OnTopHdgSizing", *h, allowTopHdgSizing); }
    bool OnSideHdgSizing(int* w) override
    {
        return Logged("OnSideHdgSizing", *w, allowSideHdgSizing);
    }
    bool OnTopHdgSized(int* h) override { return Logged("OnTopHdgSized", *h, true); }
    bool OnSideHdgSized(int* w) override { return Logged("OnSideHdgSized", *w, true); }
    void OnViewMoved(int section, long o, long n) override
    {
        log.push_back(Call("OnViewMoved", {section, o, n}));
    }
    void OnKeyDown(unsigned* key, int processed) override
    {
        log.push_back(Call("OnKeyDown", {static_cast<long>(*key), processed}));
    }
    void OnKeyUp(unsigned* key, int processed) override
    {
        log.push_back(Call("OnKeyUp", {static_cast<long>(*key), processed}));
    }
    void OnCharDown(unsigned* key, int processed) override
    {
        log.push_back(Call("OnCharDown", {static_cast<long>(*key), processed}));
    }
    // Refuses after logging, so a right click shows its cell and section without a popup menu
    // opening.
    bool OnMenuStart(int c, long r, int section) override
    {
        log.push_back(Call("OnMenuStart", {c, r, section}));
        return false;
    }
    bool OnHint(int c, long r, int section, QString* text) override
    {
        ++hintCalls;
        log.push_back(Call("OnHint", {c, r, section}));
        *text = QStringLiteral("tip");
        return true;
    }
    std::uint32_t OnGetContextHelpID(int c, long r, int section) override
    {
        log.push_back(Call("OnGetContextHelpID", {c, r, section}));
        // The section is built into the answer, so section 2 gives 0x1002 and a test can tell from
        // the ID alone which part asked.
        return 0x1000u + static_cast<std::uint32_t>(section);
    }
    void OnTabSelected(long id) override { log.push_back(Call("OnTabSelected", {id})); }
    // Leaves the seven rectangles as they are and notes only the flag. One entry is added per
    // layout, so the vector's size also counts layouts.
    void OnAdjustComponentSizes(GridRect*, GridRect*, GridRect*, GridRect*, GridRect*, GridRect*,
                                GridRect*) override
    {
        tabSizingSeen.push_back(IsTabSizing());
    }
    void OnSectionSetFocus(int section) override
    {
        log.push_back(Call("OnSectionSetFocus", {section}));
    }
    void OnDrawFocusRect(QPainter* dc, GridRect* rect) override
    {
        ++focusMarks;
        focusRect = *rect;
        // The mark is painted only when defaultFocusMark is set. Otherwise the call is counted and
        // its rectangle kept, and the pixels stay untouched.
        if (defaultFocusMark)
            CGridCtrl::OnDrawFocusRect(dc, rect);
    }
    int focusMarks = 0;
    bool defaultFocusMark = false;
    GridRect focusRect;
    // Only the cell area, section 1, takes its colour from areaBack; the other sections keep the
    // control's default.
    COLORREF OnGetDefBackColor(int section) override
    {
        return section == 1 ? areaBack : CGridCtrl::OnGetDefBackColor(section);
    }
    // Logs a heading-size report with the size and gives the answer.
    bool Logged(const char* name, int size, bool answer)
    {
        log.push_back(Call(name, {size}));
        return answer;
    }
    // Compares whole entries including their numbers, so "OnTabSelected(2)" is found only if that
    // exact text was logged.
    bool Has(const std::string& entry) const
    {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }
// The cell area and both headings report clicks alike: each report goes to the log under its
// own name with the cell, the button's up or down and what the cell type made of it.
#define PARTS_LOG_CLICKS(LClicked, RClicked, DClicked)                                             \
    void LClicked(int c, long r, int updn, GridRect*, QPoint*, int processed) override             \
    {                                                                                              \
        log.push_back(Call(#LClicked, {c, r, updn, processed}));                                   \
    }                                                                                              \
    void RClicked(int c, long r, int updn, GridRect*, QPoint*, int processed) override             \
    {                                                                                              \
        log.push_back(Call(#RClicked, {c, r, updn, processed}));                                   \
    }                                                                                              \
    void DClicked(int c, long r, GridRect*, QPoint*, int processed) override                       \
    {                                                                                              \
        log.push_back(Call(#DClicked, {c, r, processed}));                                         \
    }
    // Each use defines three overrides, and the macro turns the method's name into the logged
    // text. Double clicks have no up or down value, so their entries hold three numbers instead of
    // four.
    PARTS_LOG_CLICKS(OnLClicked, OnRClicked, OnDClicked)
    PARTS_LOG_CLICKS(OnTH_LClicked, OnTH_RClicked, OnTH_DClicked)
    PARTS_LOG_CLICKS(OnSH_LClicked, OnSH_RClicked, OnSH_DClicked)
#undef PARTS_LOG_CLICKS
};

// Here button is the one whose state changes, while buttons are those held once the event has
// happened. Qt expects both to agree with the event type, which the helpers below take care of.
inline void Mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                  Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

inline void Press(QWidget* w, QPoint pos, Qt::MouseButton b = Qt::LeftButton,
                  Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    Mouse(w, QEvent::MouseButtonPress, pos, b, b, mods);
}

// Reports no button as still held, so it fits only the release of a single pressed button.
inline void Release(QWidget* w, QPoint pos, Qt::MouseButton b = Qt::LeftButton)
{
    Mouse(w, QEvent::MouseButtonRelease, pos, b, Qt::NoButton);
}

// A move changes no button. Pass the left button as held to make it a drag; by default it is plain
// hovering.
inline void MoveTo(QWidget* w, QPoint pos, Qt::MouseButtons held = Qt::NoButton)
{
    Mouse(w, QEvent::MouseMove, pos, Qt::NoButton, held);
}

inline void Click(QWidget* w, QPoint pos, Qt::MouseButton b = Qt::LeftButton,
                  Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    Press(w, pos, b, mods);
    // The modifiers go with the press only; the release is sent without them.
    Release(w, pos, b);
}

// The delta is in eighths of a degree, so 120 is one notch of an ordinary wheel and a positive
// value turns it away from the user. The pixel delta stays empty, as with a plain mouse wheel.
inline void Wheel(QWidget* w, QPoint pos, int delta)
{
    QWheelEvent e(QPointF(pos), QPointF(w->mapToGlobal(pos)), QPoint(), QPoint(0, delta),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// Sends the press and then the release to the same widget, which must therefore survive whatever
// the press sets off.
inline void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                const QString& text = QString())
{
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &up);
    // The application remembers the modifiers of the last key press as the keyboard state;
    // a plain press elsewhere lets them go, so that later moves (and later tests) do not see
    // Shift or Ctrl still held.
    if (mods != Qt::NoModifier) {
        QWidget elsewhere;
        QKeyEvent plain(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
        QApplication::sendEvent(&elsewhere, &plain);
    }
}

// 10 columns of 75 and 40 rows of 20 in a 400x300 control: the cell area is 344x264 (4 whole
// columns and part of a fifth, 13 whole rows and part of a 14th), right of a 40-pixel side
// heading and below a 20-pixel top heading, with both scroll bars 16 pixels thick.
class PartsFixture : public SizedLogGridTest<PartsGrid>
{
protected:
    // The centre of a cell in cell-area coordinates.
    QPoint CellCentre(int col, long row)
    {
        GridRect r;
        grid.GetCellRect(col, row, &r);
        // Whole-number halving rounds down: edges at 75 and 150 give 112, which is still well
        // inside the cell.
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
};

} // namespace lumo::parts_test
