/*
 * Answers a quick list's requests from a table of texts and keeps a record of what it was asked,
 * so tests can check both what the list shows and how it talks to its owner. A test fills the
 * table, sets the row count on the list itself and may plug in functions that add to a cell's
 * answer or compare two rows. Two flags make the owner refuse a column change or an edit. The
 * records grow until a test clears them, so counts cover everything since the owner was made. The
 * free functions give a list its columns and put a window on screen with the focus in place.
 */
#pragma once
// A quick list owner that answers from a table of texts and records what the list asks.
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include <QApplication>
#include <QString>

#include "controls/quicklist.h"
#include "controls/quicklistowner.h"

namespace lumo::test {

class TableOwner : public QuickListOwner
{
public:
    std::vector<std::vector<QString>> texts; // [row id][column]
    // Adds to what a cell answers (check boxes, images, colours, editability).
    std::function<void(QuickListCellInfo&)> decorate;
    // Answers a compare request; none leaves the request unanswered.
    std::function<bool(QuickListCompare&)> compare;
    // When set, OnBeginLabelEdit returns true, which the list takes as a refusal.
    bool refuseBeginEdit = false;
    bool refuseColumnChange = false;

    // Kept in order and with repeats, so a test can notice a cell that was asked for twice.
    std::vector<std::pair<int, int>> cellRequests;
    std::vector<QuickListHit> clicks;
    std::vector<QuickListColumnChange> columnChanges;
    std::vector<QuickListLabelEdit> beginEdits;
    std::vector<QuickListLabelEdit> endEdits;
    std::vector<QuickListHeaderClick> headerClicks;
    int focusLostCount = 0;
    int wheelCount = 0;

    void OnGetCellInfo(CQuickList& list, QuickListCellInfo& cell) override
    {
        cellRequests.emplace_back(cell.row, cell.column);
        // The list asks by display position, while the texts are stored by row id. Without this
        // step a sorted list would go on showing the texts in their unsorted order. Cells outside
        // the table keep an empty text.
        const int id = list.GetRowId(cell.row);
        if (id >= 0 && static_cast<std::size_t>(id) < texts.size() && cell.column >= 0 &&
            static_cast<std::size_t>(cell.column) < texts[static_cast<std::size_t>(id)].size()) {
            cell.text = texts[static_cast<std::size_t>(id)][static_cast<std::size_t>(cell.column)];
        }
        // Runs after the text is set, so a decoration can see or replace it.
        if (decorate) {
            decorate(cell);
        }
    }
    void OnColumnChanging(CQuickList&, QuickListColumnChange& change) override
    {
        // The answer is written before the record is taken, so refused changes are recorded too,
        // with allow set to false.
        change.allow = !refuseColumnChange;
        columnChanges.push_back(change);
    }
    void OnCellClick(CQuickList&, const QuickListHit& hit) override { clicks.push_back(hit); }
    void OnHeaderRightClick(CQuickList&, const QuickListHeaderClick& click) override
    {
        headerClicks.push_back(click);
    }
    void OnEditFocusLost(CQuickList&) override { ++focusLostCount; }
    bool OnCompare(CQuickList&, QuickListCompare& request) override
    {
        // The test for a set function comes first because calling an empty std::function throws.
        return compare && compare(request);
    }
    bool OnBeginLabelEdit(CQuickList&, QuickListLabelEdit& edit) override
    {
        beginEdits.push_back(edit);
        return refuseBeginEdit;
    }
    void OnEndLabelEdit(CQuickList&, const QuickListLabelEdit& edit) override
    {
        endEdits.push_back(edit);
    }
    void OnMouseWheel(CQuickList& list, const QuickListWheel& wheel) override
    {
        ++wheelCount;
        // Counting alone would swallow the wheel; the base class does the scrolling.
        QuickListOwner::OnMouseWheel(list, wheel);
    }

    // rows x columns texts "r<id> c<column>".
    void Fill(int rows, int columns)
    {
        texts.assign(static_cast<std::size_t>(rows), {});
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                texts[static_cast<std::size_t>(r)].push_back(
                    QStringLiteral("r%1 c%2").arg(r).arg(c));
            }
        }
    }
};

// Adds columns (plus the filler) without the string table.
inline void AddColumns(CQuickList& list, int count, int width)
{
    for (int c = 0; c < count; ++c) {
        list.InsertColumn(c, QStringLiteral("Column %1").arg(c), LVCFMT_LEFT, width);
    }
    // The filler lands at index count, so a list made with 6 columns has 7 and its filler is
    // column 6.
    list.InsertColumn(count, QString(), LVCFMT_LEFT, width);
}

inline void ShowAndFocus(QWidget& window, QWidget& focus)
{
    window.show();
    // A widget gets the keyboard focus only in the active window, so the window is activated
    // before setFocus.
    QApplication::setActiveWindow(&window);
    focus.setFocus();
    QApplication::processEvents();
}

} // namespace lumo::test
