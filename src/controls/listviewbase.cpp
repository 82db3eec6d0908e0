/*
 * Turns QTableView into a report list that fits column widths, sorts by header clicks, stores the
 * column layout and selects rows by dragging. SetColumnsModel must come before columns are
 * inserted or deleted. A drag starts in mousePressEvent, which notes the row; BeginDragSelect
 * takes a snapshot of the selection, and ApplyDragRange rebuilds the selection from it at each
 * move or scroll timer tick. Header drags and double-clicks end in FitColumn for the last column,
 * so that it takes up the room the others leave.
 */
#include "controls/listviewbase.h"

#include <algorithm>

#include <QApplication>
#include <QHeaderView>
#include <QItemSelection>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "controls/listheader.h"
#include "controls/logicalsize.h"
#include "controls/sharedcolors.h"
#include "controls/statecolor.h"
#include "qtplatform/qtmessagesink.h"

namespace lumo {
namespace {

constexpr int kRowTextPadding = 4;
constexpr int kRowImagePadding = 1;
// Room a fitted heading keeps beside its text.
const QString kHeadingRoom = QStringLiteral("   ");

// Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
// gives it on every way out of the scope, and copying is barred because a copy would restore
// twice.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

CListViewBase::CListViewBase(QWidget* parent) : QTableView(parent)
{
    m_header = new CListHeader(this);
    setHorizontalHeader(m_header);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(0);
    // Rows keep one common height, which is why RowHeight can answer for any row with the default
    // section size.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    UpdateRowHeight();

    m_scrollTimer.setInterval(kScrollTimerMs);
    connect(&m_scrollTimer, &QTimer::timeout, this, &CListViewBase::OnScrollTimer);
    connect(m_header, &QHeaderView::sectionClicked, this, &CListViewBase::OnHeaderClicked);
    connect(m_header, &CListHeader::dividerDragFinished, this, &CListViewBase::PostFitLastColumn);
    connect(m_header, &CListHeader::dividerDoubleClicked, this,
            &CListViewBase::OnDividerDoubleClicked);
    connect(m_header, &QHeaderView::sectionMoved, this, [this] { viewport()->update(); });
}

CListViewBase::~CListViewBase() = default;

void CListViewBase::SetColumnsModel(CListColumnsModel* model)
{
    m_columnsModel = model;
    setModel(model);
    // setModel gives the view a new selection model, so this connection has to come after it; one
    // made earlier would stay with the previous selection model.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CListViewBase::rowSelectionChanged);
}

int CListViewBase::GetItemCount() const
{
    return m_columnsModel ? m_columnsModel->rowCount() : 0;
}

int CListViewBase::InsertColumn(int index, const QString& heading, int format, int width)
{
    const int column = m_columnsModel->InsertColumn(index, heading, format);
    // The model may refuse the column and return a negative index. A negative width leaves the new
    // column at the header's default width.
    if (column >= 0 && width >= 0) {
        setColumnWidth(column, width);
    }
    return column;
}

bool CListViewBase::DeleteColumn(int column)
{
    return m_columnsModel->DeleteColumn(column);
}

int CListViewBase::GetColumnCount() const
{
    return m_columnsModel ? m_columnsModel->columnCount() : 0;
}

int CListViewBase::GetColumnWidth(int column) const
{
    return column >= 0 && column < GetColumnCount() ? columnWidth(column) : 0;
}

int CListViewBase::HeadingRoom(int column) const
{
    return m_header->HeadingWidth(column);
}

// Accepts a width in pixels or one of the two automatic values; any other negative width ends up
// as 0. Columns out of range are ignored.
void CListViewBase::SetColumnWidth(int column, int width)
{
    const int count = GetColumnCount();
    if (column < 0 || column >= count) {
        return;
    }
    if (width == kAutoSize) {
        width = ContentWidth(column);
    } else if (width == kAutoSizeUseHeader) {
        width = std::max(ContentWidth(column), HeadingRoom(column));
        // The last column by index, wherever it is displayed, also fills the rest of the view.
        // With a viewport of 400 and other columns of 150 and 100 it gets at least 150; if the
        // others are wider than the view, the remainder is negative and the maximum drops it.
        if (column == count - 1) {
            int others = 0;
            for (int c = 0; c < count - 1; ++c) {
                others += isColumnHidden(c) ? 0 : columnWidth(c);
            }
            width = std::max(width, viewport()->width() - others);
        }
    }
    setColumnWidth(column, std::max(width, 0));
}

// Shift fits to the contents alone and takes precedence over Ctrl, which fits to the heading
// alone. With neither, the wider of the two counts, and the column is widened once more if the
// heading has less than kFitMargin to spare. Alt leaves that margin out.
void CListViewBase::FitColumn(int column, bool shift, bool ctrl, bool alt)
{
    const int count = GetColumnCount();
    if (column < 0 || column >= count) {
        return;
    }
    bool tight = false;
    if (shift) {
        SetColumnWidth(column, kAutoSize);
    } else {
        const QFontMetrics metrics(m_header->font());
        const int needed = metrics.horizontalAdvance(m_columnsModel->GetHeading(column)) +
                           metrics.horizontalAdvance(kHeadingRoom);
        if (ctrl) {
            SetColumnWidth(column, needed + (alt ? 0 : kFitMargin));
        } else {
            SetColumnWidth(column, kAutoSizeUseHeader);
            tight = !alt && columnWidth(column) < needed + kFitMargin;
        }
    }
    if (tight) {
        const bool last = column == count - 1;
        // The last column normally fills the view exactly, and widening it would make the header
        // longer than the viewport and bring up horizontal scrolling. It gets the margin only when
        // the list has rows and the header is already too long.
        if (!last || (GetItemCount() > 0 && m_header->length() > viewport()->width())) {
            setColumnWidth(column, columnWidth(column) + kFitMargin);
        }
    }
    viewport()->update();
    m_header->viewport()->update();
}

void CListViewBase::OnDividerDoubleClicked(int column, Qt::KeyboardModifiers modifiers)
{
    FitColumn(column, modifiers.testFlag(Qt::ShiftModifier),
              modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::AltModifier));
    // The width just set changes the room left over, so the last column is fitted again. Without
    // columns the index is -1, which FitColumn ignores.
    FitColumn(GetColumnCount() - 1, false, false, false);
}

void CListViewBase::PostFitLastColumn()
{
    // Posting lets the header finish its mouse release before any width changes. The event queue
    // takes ownership of the event, so it must come from new and must not be deleted here.
    QCoreApplication::postEvent(
        this, new MessageEvent(UWM_FIT_COLUMN, static_cast<WPARAM>(GetColumnCount() - 1), 0));
}

bool CListViewBase::event(QEvent* event)
{
    if (DispatchMessageEvent(event, [this](std::uint32_t message, WPARAM wParam, LPARAM) {
            if (message == UWM_FIT_COLUMN) {
                // The index dates from the time of posting. If columns have gone since and it is
                // now out of range, FitColumn drops it.
                FitColumn(static_cast<int>(wParam), false, false, false);
            }
        })) {
        return true;
    }
    return QTableView::event(event);
}

int CListViewBase::GetSelectedCount() const
{
    // selectedRows counts a row only when its cells in all columns are selected, so code that
    // selects rows must cover every column, as the Rows flag and ApplyDragRange do.
    return selectionModel() ? static_cast<int>(selectionModel()->selectedRows().size()) : 0;
}

std::vector<int> CListViewBase::GetSelectedRows() const
{
    std::vector<int> rows;
    if (!selectionModel()) {
        return rows;
    }
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    // The selection model lists rows by selection range, not by position; sorting gives callers
    // ascending rows.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool CListViewBase::IsRowSelected(int row) const
{
    return selectionModel() && row >= 0 && row < GetItemCount() &&
           selectionModel()->isSelected(model()->index(row, 0));
}

void CListViewBase::SetRowSelected(int row, bool selected)
{
    // Without columns, index(row, 0) would be invalid even for an existing row, hence the column
    // check here and in the methods below.
    if (row < 0 || row >= GetItemCount() || GetColumnCount() == 0) {
        return;
    }
    selectionModel()->select(model()->index(row, 0), (selected ? QItemSelectionModel::Select
                                                               : QItemSelectionModel::Deselect) |
                                                         QItemSelectionModel::Rows);
}

int CListViewBase::GetFocusItem() const
{
    const QModelIndex current = selectionModel() ? selectionModel()->currentIndex() : QModelIndex();
    return current.isValid() ? current.row() : -1;
}

void CListViewBase::SetFocusItem(int row)
{
    if (row < 0 || row >= GetItemCount() || GetColumnCount() == 0) {
        return;
    }
    // NoUpdate moves the current row and leaves the selection as it is; SelectOnly does both in
    // one call.
    selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::NoUpdate);
}

void CListViewBase::SelectOnly(int row)
{
    if (row < 0 || row >= GetItemCount() || GetColumnCount() == 0) {
        return;
    }
    selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
}

int CListViewBase::GetTopIndex() const
{
    // rowAt gives -1 when no row lies at the top edge, as in an empty list; callers then get 0.
    const int row = rowAt(0);
    return row < 0 ? 0 : row;
}

int CListViewBase::GetCountPerPage() const
{
    // Counts whole rows only: a viewport of 205 with rows of 20 gives 10. The inner maximum
    // prevents a division by zero, the outer one keeps the page at one row or more in a very low
    // view.
    return std::max(viewport()->height() / std::max(RowHeight(), 1), 1);
}

bool CListViewBase::EnsureVisible(int row)
{
    if (row < 0 || row >= GetItemCount() || GetColumnCount() == 0) {
        return false;
    }
    scrollTo(model()->index(row, 0));
    return true;
}

void CListViewBase::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // Showing a row scrolls the list up or down only, as a report list does.
    const int horizontal = horizontalScrollBar()->value();
    // The base class may also scroll sideways to bring the cell into view, so the horizontal value
    // is saved before this call and put back after it.
    QTableView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(horizontal);
}

void CListViewBase::RedrawItems(int first, int last)
{
    if (first > last || GetItemCount() == 0) {
        return;
    }
    // Clamping lets callers pass rows beyond either end. With rows of 20 and row 0 at the top,
    // rows 3 to 5 give top 60 and bottom 100 + 20 = 120.
    const int top = rowViewportPosition(std::clamp(first, 0, GetItemCount() - 1));
    const int bottom = rowViewportPosition(std::clamp(last, 0, GetItemCount() - 1)) + RowHeight();
    viewport()->update(QRect(0, top, viewport()->width(), bottom - top));
}

void CListViewBase::SetFullRowSelect(bool on)
{
    // Decides in DragRowAt whether a press or drag beside the first column counts as being on the
    // row.
    m_fullRowSelect = on;
    viewport()->update();
}

void CListViewBase::SetSingleSelection(bool on)
{
    setSelectionMode(on ? QAbstractItemView::SingleSelection
                        : QAbstractItemView::ExtendedSelection);
}

void CListViewBase::SetShowSelectionAlways(bool on)
{
    m_showSelectionAlways = on;
    viewport()->update();
}

void CListViewBase::SetImageList(std::vector<QPixmap> images)
{
    m_images = std::move(images);
    UpdateRowHeight();
}

int CListViewBase::RowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

// The tallest of the text and the images sets the height of all rows: a font height of 16 gives
// 20, and an image 32 high raises that to 33. It has to run again whenever the font or the images
// change.
void CListViewBase::UpdateRowHeight()
{
    int height = fontMetrics().height() + kRowTextPadding;
    for (const QPixmap& image : m_images) {
        height = std::max(height, LogicalSize(image).height() + kRowImagePadding);
    }
    verticalHeader()->setDefaultSectionSize(height);
}

void CListViewBase::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        UpdateRowHeight();
    }
}

void CListViewBase::OnHeaderClicked(int column)
{
    // A click on the heading of the last column does not sort, though SortByColumn itself accepts
    // that column.
    if (m_sortable && column >= 0 && column < GetColumnCount() - 1) {
        SortByColumn(column);
    }
}

void CListViewBase::SortByColumn(int column)
{
    if (column < 0 || column >= GetColumnCount()) {
        column = -1;
    }
    // Sorting the same column again flips the direction; another column starts ascending. So
    // column 2, 2, 3 gives ascending, descending, ascending. The old m_sortColumn is needed here,
    // so it is replaced afterwards. Column -1 stands for no sort column and resets to ascending.
    m_ascending = column >= 0 && column == m_sortColumn ? !m_ascending : true;
    m_sortColumn = column;
    m_header->setSortIndicatorShown(column >= 0);
    // The header draws Qt's descending order as the upward arrow that marks an ascending sort.
    m_header->setSortIndicator(column, m_ascending ? Qt::DescendingOrder : Qt::AscendingOrder);
    {
        // The inner block ends the wait cursor as soon as SortRows is done, before the repaint is
        // requested.
        const WaitCursor wait;
        SortRows();
    }
    viewport()->update();
}

bool CListViewBase::SaveColumnState() const
{
    const int count = GetColumnCount();
    std::vector<int> widths;
    std::vector<int> order;
    // The loop variable serves twice: as a column index for the widths and as a display position
    // for the order. An order of {2, 0, 1} means that column 2 is shown first.
    for (int column = 0; column < count; ++column) {
        widths.push_back(columnWidth(column));
        order.push_back(m_header->logicalIndex(column));
    }
    return m_layout.Write(widths, order);
}

void CListViewBase::LoadColumnState()
{
    const int count = GetColumnCount();
    if (count == 0) {
        return;
    }
    const ColumnLayout::Stored stored = m_layout.Read();
    for (int column = 0; column < count; ++column) {
        if (static_cast<std::size_t>(column) < stored.widths.size()) {
            setColumnWidth(column, stored.widths[static_cast<std::size_t>(column)]);
        } else {
            // A column without a stored width is fitted to its contents and heading, with the
            // margin added.
            SetColumnWidth(column, kAutoSizeUseHeader);
            setColumnWidth(column, columnWidth(column) + kFitMargin);
        }
    }
    const std::vector<int> order = ColumnLayout::ResolveOrder(stored.order, count);
    // Works from the left, so positions before visual are final and a move does not disturb them.
    // For {2, 0, 1}, column 2 moves from 2 to 0, which already puts columns 0 and 1 in place. The
    // position is looked up anew each time because earlier moves shift the sections.
    for (int visual = 0; visual < count; ++visual) {
        const int from = m_header->visualIndex(order[static_cast<std::size_t>(visual)]);
        if (from != visual) {
            m_header->moveSection(from, visual);
        }
    }
    // Comes last, since the room for this column depends on the widths of the others.
    FitColumn(count - 1, false, false, false);
}

void CListViewBase::DrawEmptyText(QPainter& painter, const QString& text, int flags, int left)
{
    QRect area = viewport()->rect();
    area.setTop(area.top() + kEmptyTextGap);
    area.setLeft(area.left() + left);
    // Moves the text with the columns: scrolled 50 to the right, it is drawn 50 further left.
    area.translate(-horizontalOffset(), 0);
    painter.setPen(palette().color(QPalette::Text));
    painter.setFont(font());
    painter.drawText(area, flags | Qt::TextWordWrap, text);
}

void CListViewBase::paintEvent(QPaintEvent* event)
{
    // The base class must be done painting before a second painter opens on the viewport, and this
    // order also puts the text and the frame on top of the rows.
    QTableView::paintEvent(event);
    const bool empty = GetItemCount() == 0;
    if (!empty && !hasFocus())
        return;
    QPainter painter(viewport());
    if (empty)
        PaintEmptyList(painter);
    if (hasFocus())
        PaintFocusMark(painter);
}

void CListViewBase::PaintFocusMark(QPainter& painter)
{
    // An empty list has no row to show the focus on, and the style's frame round the current
    // row of a list with rows is too faint to find on some palettes (a row that is current but
    // not selected): a frame inside the list's edge shows it, apart from the list's background
    // on any palette.
    const QPalette& colors = palette();
    const COLORREF mark = DistinctColor(ToColorRef(colors.color(QPalette::Highlight)),
                                        {ToColorRef(colors.color(QPalette::Base))});
    QPen pen(ToQColor(mark), kFocusMarkWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen straddles its line, so the rectangle moves in by half the pen width. A drawn
    // rectangle reaches one pixel beyond its QRect at the right and bottom, hence the extra 1:
    // with a pen of 3 and a viewport 100 wide, the lines lie at 1 and 98 and cover 0 to 2 and 97
    // to 99.
    const int inset = kFocusMarkWidth / 2;
    painter.drawRect(viewport()->rect().adjusted(inset, inset, -inset - 1, -inset - 1));
}

void CListViewBase::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // The frame appears or goes with the focus and runs along the whole edge, so the whole
    // viewport is repainted.
    viewport()->update();
}

void CListViewBase::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    viewport()->update();
}

// Gives -1 outside the viewport, below the last row and, without full row selection, beside the
// first column. Presses, moves and the scroll timer share this test.
int CListViewBase::DragRowAt(QPoint viewportPos) const
{
    if (!viewport()->rect().contains(viewportPos)) {
        return -1;
    }
    const QModelIndex index = indexAt(viewportPos);
    if (!index.isValid() || (!m_fullRowSelect && index.column() != 0)) {
        return -1;
    }
    return index.row();
}

void CListViewBase::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    m_dragSelecting = false;
    m_pressPos = event->position().toPoint();
    m_pressRow = event->button() == Qt::LeftButton ? DragRowAt(m_pressPos) : -1;
    if (m_pressRow >= 0) {
        // Has to be read before the base class handles the press, because that changes the
        // selection. A drag from an unselected row selects the rows it covers; one from a selected
        // row deselects them.
        m_dragSelects = !IsRowSelected(m_pressRow);
    }
    QTableView::mousePressEvent(event);
}

void CListViewBase::mouseMoveEvent(QMouseEvent* event)
{
    if (!event->buttons().testFlag(Qt::LeftButton)) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    // The pointer must travel the platform's drag distance first, so a slightly shaky click stays
    // a click. A press that hit no row leaves m_pressRow at -1 and starts no drag.
    if (!m_dragSelecting && m_pressRow >= 0 &&
        (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        BeginDragSelect(m_pressRow, event->modifiers().testFlag(Qt::ControlModifier));
    }
    if (!m_dragSelecting) {
        // While the left button is down the base class does not see the move, so its own drag
        // selection cannot interfere.
        return;
    }
    m_lastDragPos = pos;
    const int row = DragRowAt(pos);
    if (row >= 0) {
        // Off the rows but level with the viewport, the selection stays as last applied; above or
        // below it, the timer takes over using m_lastDragPos.
        ApplyDragRange(row);
    } else if ((pos.y() < 0 || pos.y() >= viewport()->height()) && !m_scrollTimer.isActive()) {
        m_scrollTimer.start();
    }
}

void CListViewBase::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressRow = -1;
    // The base class is not told of the release that ends a drag, as its click handling could
    // change the selection just made.
    if (m_dragSelecting) {
        EndDragSelect();
        event->accept();
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void CListViewBase::BeginDragSelect(int row, bool keepSelection)
{
    m_dragAnchor = row;
    m_dragSelecting = true;
    m_selectionSnapshot.SetSize(GetItemCount());
    // With Ctrl and more than one row selected, those rows are remembered and survive outside the
    // dragged range. The selection is read after the press has already been handled.
    if (keepSelection && GetSelectedCount() > 1) {
        for (const int selected : GetSelectedRows()) {
            m_selectionSnapshot.SetBit(selected, true);
        }
    }
}

void CListViewBase::ApplyDragRange(int row)
{
    // Rows may have come or gone since the drag began, so the loop stays within both the list and
    // the snapshot.
    const int count = std::min(GetItemCount(), m_selectionSnapshot.GetSize());
    const int columns = GetColumnCount();
    if (count == 0 || columns == 0) {
        return;
    }
    const int first = std::clamp(std::min(m_dragAnchor, row), 0, count - 1);
    const int last = std::clamp(std::max(m_dragAnchor, row), 0, count - 1);
    QItemSelection selection;
    int runStart = -1;
    // Rows in the range take m_dragSelects, the others their snapshot bit, so rows given back by a
    // shrinking range regain their earlier state. The extra step at r == count closes a run that
    // reaches the last row. With 6 rows, bit 0 set and rows 2 to 3 dragged to select, the runs are
    // 0 to 0 and 2 to 3.
    for (int r = 0; r <= count; ++r) {
        const bool selected =
            r < count && (r >= first && r <= last ? m_dragSelects : m_selectionSnapshot.GetBit(r));
        if (selected && runStart < 0) {
            runStart = r;
        } else if (!selected && runStart >= 0) {
            selection.select(model()->index(runStart, 0), model()->index(r - 1, columns - 1));
            runStart = -1;
        }
    }
    // Replaces the selection in one step; an empty result clears it. The ranges span all columns,
    // so no Rows flag is needed.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void CListViewBase::OnScrollTimer()
{
    // The timer stops itself once the pointer is back over a row or the drag has ended.
    if (!m_dragSelecting || DragRowAt(m_lastDragPos) >= 0) {
        m_scrollTimer.stop();
        return;
    }
    const int top = GetTopIndex();
    if (m_lastDragPos.y() < 0) {
        // The range is extended first, using the top row from before the scroll. With row 10 at
        // the top it reaches row 9, which the step then brings into view.
        ApplyDragRange(std::max(top - 1, 0));
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    } else if (m_lastDragPos.y() >= viewport()->height()) {
        // With top 10 and 5 rows a page the range reaches row 16, just past the whole rows 11 to
        // 15 shown after the step; the last row is the limit.
        ApplyDragRange(std::min(top + GetCountPerPage() + 1, GetItemCount() - 1));
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    }
}

void CListViewBase::EndDragSelect()
{
    // The selection stays as ApplyDragRange last left it.
    m_dragSelecting = false;
    m_scrollTimer.stop();
}

} // namespace lumo
