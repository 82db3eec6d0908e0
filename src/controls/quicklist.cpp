/*
 * Shows a table whose cell contents are asked of an owner whenever they are needed: for painting,
 * measuring, hit testing, searching and tips. Each of these goes through GetCellInfo, which fills
 * the one shared m_cell, so a reference it returns holds its values until the next call. Rows are
 * addressed by display position, while sorting rearranges m_rowOrder, which maps a position to a
 * row id. Columns come first, then the item count, because setting the columns empties the list.
 * Wheel turns and moves of the focus column are put to the owner before they take effect.
 */
#include "controls/quicklist.h"

#include <algorithm>
#include <numeric>

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include "controls/listheader.h"
#include "controls/liststablesort.h"
#include "controls/loadqstring.h"
#include "controls/logicalsize.h"
#include "controls/noticetarget.h"
#include "controls/quickedit.h"
#include "controls/quicklistdelegate.h"
#include "controls/quicklistdraw.h"
#include "controls/quicklistmodel.h"
#include "controls/quicklistowner.h"

namespace lumo {
namespace {

constexpr int kContentPadding = 6;

} // namespace

void QuickListOwner::OnMouseWheel(CQuickList& list, const QuickListWheel& wheel)
{
    list.ScrollByWheel(wheel);
}

CQuickList::CQuickList(QuickListOwner* owner, QWidget* parent)
    : CListViewBase(parent), m_owner(owner), m_model(new CQuickListModel(*this))
{
    SetColumnsModel(m_model);
    setItemDelegate(new CQuickListDelegate(*this));
    connect(Header(), &CListHeader::rightClicked, this, &CQuickList::OnHeaderRightClicked);
    // A scroll bar's setValue does not emit this signal, so scrolling done by code, as in
    // SetFocusColumn, leaves the edit running.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        // The user scrolling the list ends a running edit first.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this] {
            if (m_editor) {
                StopEditHelper(true);
            }
        });
    }
}

CQuickList::~CQuickList()
{
    if (m_editor) {
        // The editor holds a reference to this list, so it is deleted while the list is still
        // whole. m_editor is cleared first, so that whatever runs during the deletion finds no
        // edit in progress.
        CQuickEdit* editor = m_editor;
        m_editor = nullptr;
        delete editor;
    }
}

void CQuickList::SetItemCount(int count)
{
    m_model->SetRowCount(count);
    viewport()->update();
}

void CQuickList::SetColumns(std::span<const ColumnEntry> table)
{
    // The edit ends while its row and column still exist. The rows are then dropped and not
    // brought back: the caller sets the item count again afterwards.
    StopEditHelper(true);
    m_model->SetRowCount(0);
    m_model->DeleteAllColumns();
    for (const ColumnEntry& entry : table) {
        // A negative heading id ends the table early; otherwise the span's end does.
        if (entry.headingId < 0) {
            break;
        }
        m_model->InsertColumn(m_model->columnCount(),
                              LoadQString(static_cast<std::uint32_t>(entry.headingId)),
                              entry.format);
    }
    // One column without a heading follows the table's own, so a table of three entries gives the
    // model four columns.
    m_model->InsertColumn(m_model->columnCount(), QString(), LVCFMT_LEFT);
    m_focusColumn = 0;
}

void CQuickList::SetName(std::string_view section)
{
    GetColumnLayout().SetSection(section);
}

void CQuickList::SetRegistryPrefix(std::string_view prefix)
{
    GetColumnLayout().SetPrefix(prefix);
}

void CQuickList::SetEmptyText(const QString& text)
{
    m_emptyText = text;
    viewport()->update();
}

void CQuickList::SetEmptyText(std::uint32_t stringId)
{
    SetEmptyText(LoadQString(stringId));
}

void CQuickList::SetCellNavigation(bool on)
{
    m_cellNavigation = on;
    viewport()->update();
}

void CQuickList::SetThemeHelper(const CThemeHelper* theme)
{
    m_theme = theme;
    viewport()->update();
}

QuickListCellInfo& CQuickList::GetCellInfo(int row, int column)
{
    // Starting from a blank cell keeps the previous cell's text, image or check box from showing
    // up in this one. The fields set below are defaults that the owner receives and may change.
    m_cell = QuickListCellInfo{};
    m_cell.row = row;
    m_cell.column = column;
    // Without full row selection the mark belongs to column 0 alone, and a list that hides its
    // selection when unfocused reports no cell as selected.
    m_cell.selected = (column == 0 || GetFullRowSelect()) &&
                      (hasFocus() || GetShowSelectionAlways()) && IsRowSelected(row);
    m_cell.hot = false;
    m_cell.imageList = &GetImageList();
    m_cell.textFormat = kQuickListTextFormat;
    switch (m_model->GetFormat(column) & kColumnAlignmentMask) {
    case LVCFMT_RIGHT:
        m_cell.textFormat |= DT_RIGHT;
        break;
    case LVCFMT_CENTER:
        m_cell.textFormat |= DT_CENTER;
        break;
    default:
        break;
    }
    if (m_owner) {
        m_owner->OnGetCellInfo(*this, m_cell);
    }
    return m_cell;
}

void CQuickList::PaintCell(QPainter& painter, const QRect& rect, int row, int column)
{
    // A copy, so that another GetCellInfo call during the drawing cannot change the cell being
    // drawn.
    const QuickListCellInfo cell = GetCellInfo(row, column);
    QuickListDrawState state;
    state.listHasFocus = hasFocus();
    state.fullRowSelect = GetFullRowSelect();
    state.focusCell = m_cellNavigation && column == m_focusColumn;
    DrawQuickListCell(painter, rect, cell, state, font(), m_theme, this);
}

QSize CQuickList::ImageSize(const QuickListCellInfo& cell) const
{
    // An index outside the image list counts as no image. The size returned is then invalid, which
    // callers test with isValid.
    if (cell.image < 0 || !cell.imageList ||
        static_cast<std::size_t>(cell.image) >= cell.imageList->size()) {
        return {};
    }
    return LogicalSize((*cell.imageList)[static_cast<std::size_t>(cell.image)]);
}

void CQuickList::PaintEmptyList(QPainter& painter)
{
    if (!m_emptyText.isEmpty()) {
        DrawEmptyText(painter, m_emptyText, Qt::AlignHCenter | Qt::AlignTop, 0);
    }
}

int CQuickList::ContentWidth(int column) const
{
    // GetCellInfo writes m_cell and calls the owner, so it cannot be const.
    auto& self = const_cast<CQuickList&>(*this);
    const int count = GetItemCount();
    const int first = GetTopIndex();
    // Measures the rows in view instead of the whole list, so the result depends on the scroll
    // position. The extra row takes in one cut off at the bottom: with 100 rows, top row 20 and 10
    // per page, rows 20 to 30 are measured.
    const int last = std::min(count, first + GetCountPerPage() + 1);
    int widest = 0;
    for (int row = first; row < last; ++row) {
        const QuickListCellInfo& cell = self.GetCellInfo(row, column);
        int width = kQuickListTextGap + kContentPadding;
        if (cell.hasCheckBox) {
            width += std::min(RowHeight(), kQuickListCheckBoxSide);
        }
        const QSize image = ImageSize(cell);
        if (image.isValid()) {
            width += image.width() + kQuickListImageGap;
        }
        QFont cellFont = font();
        // Bold and italic change the text's width, so each cell is measured in its own style.
        cellFont.setBold(cell.bold);
        cellFont.setItalic(cell.italic);
        width += QFontMetrics(cellFont).horizontalAdvance(QuickListDisplayText(cell));
        widest = std::max(widest, width);
    }
    return widest;
}

// Moves the focus column without asking the owner and whether or not cell navigation is on;
// RequestFocusColumn is the way that asks. A column outside the range changes nothing.
void CQuickList::SetFocusColumn(int column)
{
    if (column < 0 || column >= GetColumnCount()) {
        return;
    }
    const int left = columnViewportPosition(column);
    if (left < 0 || left + columnWidth(column) > viewport()->width()) {
        // The sum is the column's left edge counted from the start of the content: an offset of
        // 100 and a left of -30 give 70. A column wider than the viewport is thus shown from its
        // beginning.
        horizontalScrollBar()->setValue(horizontalOffset() + left);
        viewport()->update();
    }
    const int old = m_focusColumn;
    m_focusColumn = column;
    const int top = GetTopIndex();
    const int bottom = std::min(GetItemCount() - 1, top + GetCountPerPage());
    for (int row = top; row <= bottom; ++row) {
        if (IsRowSelected(row)) {
            // Both columns are repainted, the old one to lose the focus mark and the new one to
            // gain it.
            RedrawCells(row, row, old);
            RedrawCells(row, row, column);
        }
    }
}

bool CQuickList::RequestFocusColumn(int column)
{
    if (!m_cellNavigation || column < 0 || column >= GetColumnCount()) {
        return false;
    }
    // The change starts out allowed, so an owner that leaves it alone, or having no owner, lets
    // the move happen.
    QuickListColumnChange change{m_focusColumn, column, true};
    if (m_owner) {
        m_owner->OnColumnChanging(*this, change);
    }
    if (change.allow) {
        SetFocusColumn(column);
    }
    return change.allow;
}

void CQuickList::RedrawCells(int firstRow, int lastRow, int column, bool /*erase*/)
{
    const int count = GetItemCount();
    if (column < 0 || column >= GetColumnCount() || count == 0) {
        return;
    }
    const int top = GetTopIndex();
    // The range is cut to the rows in view, including one partly shown at the bottom: rows 0 to 50
    // with top row 20 and 10 per page become 20 to 30. A range wholly out of view ends up with
    // first above last.
    const int first = std::max(firstRow, top);
    const int last = std::min({lastRow, count - 1, top + GetCountPerPage()});
    if (first > last) {
        return;
    }
    const int y = rowViewportPosition(first);
    viewport()->update(QRect(columnViewportPosition(column), y, columnWidth(column),
                             rowViewportPosition(last) + RowHeight() - y));
}

// Positions past the end of m_rowOrder stand for themselves, as all do before the first sort. With
// an order of 2, 0, 1 and five rows, position 0 gives row 2 and position 4 gives row 4.
int CQuickList::GetRowId(int displayPosition) const
{
    if (displayPosition >= 0 && static_cast<std::size_t>(displayPosition) < m_rowOrder.size()) {
        return static_cast<int>(m_rowOrder[static_cast<std::size_t>(displayPosition)]);
    }
    return displayPosition;
}

int CQuickList::GetDisplayPosition(int rowId) const
{
    if (rowId < 0) {
        return rowId;
    }
    // A linear search, so its cost grows with the number of rows. A row the order does not hold
    // keeps its id as its position.
    const auto found =
        std::find(m_rowOrder.begin(), m_rowOrder.end(), static_cast<std::uint32_t>(rowId));
    return found == m_rowOrder.end() ? rowId : static_cast<int>(found - m_rowOrder.begin());
}

int CQuickList::CompareRows(std::uint32_t first, std::uint32_t second)
{
    QuickListCompare compare;
    compare.firstRow = static_cast<int>(first);
    compare.secondRow = static_cast<int>(second);
    compare.column = GetSortColumn();
    const bool answered = m_owner && m_owner->OnCompare(*this, compare);
    // A negative sort type reverses the column's own order, so together with a descending sort it
    // gives 1 again.
    const int direction = (IsSortAscending() ? 1 : -1) * (compare.sortType < 0 ? -1 : 1);
    if (answered) {
        const int type = compare.sortType < 0 ? -compare.sortType : compare.sortType;
        if (type == SORT_ITEM_DATA) {
            // Equal item data returns 0 here and does not go on to the row ids.
            return CompareThreeWay(compare.firstValue, compare.secondValue) * direction;
        }
        bool unparsed = false;
        // The text comparison is handed the direction, so its result is used as it is, while the
        // value and id comparisons are multiplied by it. Equal or unparsed texts fall back to the
        // values, and equal values to the row ids.
        int result = CompareTextsBySortType(type, compare.firstText, compare.secondText, direction,
                                            &unparsed);
        if (result == 0 || unparsed) {
            result = CompareThreeWay(compare.firstValue, compare.secondValue) * direction;
        }
        if (result != 0) {
            return result;
        }
    }
    return CompareThreeWay(first, second) * direction;
}

void CQuickList::SortRows()
{
    const auto count = static_cast<std::size_t>(GetItemCount());
    // An order too short for the rows starts again from the ids in sequence, which discards the
    // earlier sort.
    if (m_rowOrder.size() < count) {
        m_rowOrder.resize(count);
        std::iota(m_rowOrder.begin(), m_rowOrder.end(), 0U);
    }
    // Sorting works on a copy, so GetRowId and GetDisplayPosition answer from the old, complete
    // order if the owner calls them while comparing.
    std::vector<std::uint32_t> rows(m_rowOrder.begin(),
                                    m_rowOrder.begin() + static_cast<std::ptrdiff_t>(count));
    StableSortRows(rows, [this](std::uint32_t a, std::uint32_t b) { return CompareRows(a, b); });
    std::copy(rows.begin(), rows.end(), m_rowOrder.begin());
}

QuickListHit CQuickList::HitTest(QPoint viewportPos)
{
    QuickListHit hit;
    const QModelIndex index = indexAt(viewportPos);
    // A point on no cell returns the hit as constructed, without asking the owner.
    if (!index.isValid()) {
        return hit;
    }
    hit.row = index.row();
    hit.column = index.column();
    const QuickListCellInfo cell = GetCellInfo(hit.row, hit.column);
    const QuickListCellLayout layout =
        LayoutQuickListCell(visualRect(index), cell, ImageSize(cell), kQuickListCheckBoxSide);
    hit.onCheckBox = cell.hasCheckBox && layout.checkArea.contains(viewportPos);
    hit.onImage = layout.image.isValid() && layout.image.contains(viewportPos);
    return hit;
}

int CQuickList::FindItem(const QString& search, int startRow)
{
    const int count = GetItemCount();
    if (m_keyFindColumn == kKeyFindOff || count == 0) {
        return -1;
    }
    const int column = m_keyFindColumn == kKeyFindFocusColumn ? m_focusColumn : m_keyFindColumn;
    // A start outside the list means row 0, so a caller may pass the last row plus one. The search
    // wraps and tries each row once: with 5 rows and a start of 3 it goes 3, 4, 0, 1, 2.
    const int start = startRow < 0 || startRow >= count ? 0 : startRow;
    int row = start;
    do {
        const QString& text = GetCellInfo(row, column).text;
        if (text.left(search.size()).compare(search, Qt::CaseInsensitive) == 0) {
            return row;
        }
        row = row + 1 < count ? row + 1 : 0;
    } while (row != start);
    return -1;
}

void CQuickList::keyboardSearch(const QString& search)
{
    if (m_keyFindColumn == kKeyFindOff || search.isEmpty()) {
        return;
    }
    // A pause longer than the desktop's keyboard input interval starts a new search text; quicker
    // keys extend the old one.
    if (!m_searchTimer.isValid() ||
        m_searchTimer.elapsed() > QApplication::keyboardInputInterval()) {
        m_searchText.clear();
    }
    m_searchTimer.start();
    m_searchText += search;
    const int focus = GetFocusItem();
    // The first key searches from the row after the focus, so pressing it again after a pause
    // steps to the next match. Further keys include the focused row: with the focus on 4, "a"
    // starts at 5, and if that row matches, a quick "b" tries "ab" from 5 again.
    const int start = m_searchText.size() == search.size() ? focus + 1 : std::max(focus, 0);
    const int row = FindItem(m_searchText, start);
    if (row >= 0) {
        SelectOnly(row);
        EnsureVisible(row);
    }
}

void CQuickList::ScrollByWheel(const QuickListWheel& wheel)
{
    const QPointF global(wheel.globalPos);
    QWheelEvent event(viewport()->mapFromGlobal(global), global, QPoint(), QPoint(0, wheel.delta),
                      Qt::NoButton, wheel.modifiers, Qt::NoScrollPhase, false);
    // Calls the base class directly, because this class's own wheelEvent would queue the turn for
    // the owner again.
    CListViewBase::wheelEvent(&event);
}

void CQuickList::wheelEvent(QWheelEvent* event)
{
    // The values are copied because the event no longer exists when the queued call runs. With
    // this list as its context, the call is dropped if the list is destroyed first.
    const QuickListWheel wheel{event->angleDelta().y(), event->modifiers(),
                               event->globalPosition().toPoint()};
    event->accept();
    QMetaObject::invokeMethod(
        this,
        [this, wheel] {
            if (m_owner) {
                m_owner->OnMouseWheel(*this, wheel);
            } else {
                ScrollByWheel(wheel);
            }
        },
        Qt::QueuedConnection);
}

void CQuickList::focusInEvent(QFocusEvent* event)
{
    CListViewBase::focusInEvent(event);
    // Cells are drawn differently with and without the focus, and the selection may show only with
    // it, so the whole viewport is repainted.
    viewport()->update();
    // To the page or dialog, past any group box the list sits in, as every control does.
    NoticeFocus(this, *event);
}

void CQuickList::focusOutEvent(QFocusEvent* event)
{
    CListViewBase::focusOutEvent(event);
    viewport()->update();
}

bool CQuickList::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        QString tip;
        if (!m_editor && index.isValid()) {
            const QuickListCellInfo& cell = GetCellInfo(index.row(), index.column());
            // The length limit applies to the owner's tip; a cut cell's own text is shown whole.
            tip = cell.toolTip.left(kMaxToolTipLength);
            // Without a tip of the owner's, a text the cell cuts shows in full.
            if (tip.isEmpty() &&
                QuickListTextIsCut(visualRect(index), cell, ImageSize(cell), font())) {
                tip = cell.text;
            }
        }
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, viewport(), visualRect(index));
        }
        return true;
    }
    return CListViewBase::viewportEvent(event);
}

void CQuickList::OnHeaderRightClicked(int column, QPoint globalPos)
{
    if (m_owner) {
        m_owner->OnHeaderRightClick(*this,
                                    QuickListHeaderClick{column, globalPos.x(), globalPos.y()});
    }
}

} // namespace lumo
