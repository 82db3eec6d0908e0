/*
 * Draws a drop button in the cell, opens a child list over the cell area and writes the chosen
 * text back through the grid. A press or key stores the button cell and calls StartDropList, which
 * reads the choices, lets the owner change them, then places, fills and focuses the list. Choose
 * or CloseList ends it. The list holds pointers to the type's m_btnCol and m_btnRow, so both sides
 * share that state: -1 means no button cell, -2 means the list closed without a choice.
 */
#include "grid/griddroplist.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include "grid/gridarea.h"
#include "grid/gridcell.h"
#include "grid/gridctrl.h"
#include "grid/gridinfo.h"
#include "grid/gridkeys.h"
#include "grid/gridsyscolors.h"
#include "grid/gridthemeadapter.h"
#include "grid/gridthemes.h"

namespace lumo {

// The notification parameter carries a pointer, as the owners expect.
static_assert(sizeof(long) >= sizeof(void*));

// The pointer refers to a local variable of StartDropList, so an owner must use it during the
// notification and not keep it. The same holds for DropListText and the local text in Choose.
QStringList* DropListChoices(long param)
{
    return reinterpret_cast<QStringList*>(param);
}
QString* DropListText(long param)
{
    return reinterpret_cast<QString*>(param);
}
long DropListParam(QStringList* choices)
{
    return reinterpret_cast<long>(choices);
}
long DropListParam(QString* text)
{
    return reinterpret_cast<long>(text);
}

namespace {

constexpr int kListOffsetX = 10;
constexpr int kBoxExtraHeight = 6;
constexpr int kFallbackItemHeight = 12;

int ScrollBarWidth()
{
    if (QStyle* style = QApplication::style())
        return style->pixelMetric(QStyle::PM_ScrollBarExtent);
    return 16;
}

} // namespace

// ---- the list ----

CGridLstBox::CGridLstBox(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("ctl%1").arg(GRID_ID_DROPLIST));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // FillList gives the items of one opening the same size, which this setting depends on.
    setUniformItemSizes(true);
    setFocusPolicy(Qt::StrongFocus);
    hide();
}

// The col and row pointers lead into the cell type itself, which lets the list reset the button
// cell when it closes. They must stay valid as long as the list can receive events.
void CGridLstBox::Attach(CGridCtrl* ctrl, CGridDropListType* type, int typeId, int* col, long* row)
{
    m_ctrl = ctrl;
    m_cellType = type;
    m_cellTypeId = typeId;
    m_col = col;
    m_row = row;
    m_selected = false;
}

QListWidgetItem* CGridLstBox::ChosenItem() const
{
    const QList<QListWidgetItem*> items = selectedItems();
    return items.size() == 1 ? items.front() : nullptr;
}

long CGridLstBox::ItemValue(QListWidgetItem* item) const
{
    return row(item);
}

void CGridLstBox::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    m_hasFocus = true;
    m_selected = false;
}

// Losing the focus for whatever reason closes the list. CloseList moves the focus itself and so
// comes back through here; its m_closing flag ends that second call.
void CGridLstBox::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    CloseList();
}

bool CGridLstBox::event(QEvent* event)
{
    // The open list wants every key: Tab and the keys the window would take as shortcuts stay
    // with it instead of moving the focus or acting on the grid behind it.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    // QWidget::event turns Tab and Backtab into focus moves before keyPressEvent is asked, hence
    // the direct call.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
    }
    return QListWidget::event(event);
}

void CGridLstBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        CloseList();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ChosenItem())
            Choose();
        else
            CloseList();
        break;
    default:
        QListWidget::keyPressEvent(event);
        break;
    }
    // A key the list has no use for (Left, Up on the first item, Page keys at an end, Delete,
    // F2...) must not go on to the cell area, which would move the cell or start an editor.
    event->accept();
}

void CGridLstBox::keyReleaseEvent(QKeyEvent* event)
{
    QListWidget::keyReleaseEvent(event);
    event->accept();
}

void CGridLstBox::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    // The base handler emits item signals whose slots could close the list, so visibility is
    // tested only after it has run.
    if (event->button() == Qt::LeftButton && isVisible() && ChosenItem())
        Choose();
}

void CGridLstBox::Choose()
{
    if (!m_ctrl || !m_cellType || !m_col || !m_row) {
        CloseList();
        return;
    }
    // The pointers refer to the live button cell, which OnKillFocus resets to -1. Copies keep the
    // notifications and the write on one cell even if that happens meanwhile.
    const int col = *m_col;
    const long row = *m_row;
    // Set before the notifications, so that a close they cause does not count as one without a
    // choice and write -2.
    m_selected = true;
    QListWidgetItem* item = ChosenItem();
    CGridCell cell;
    if (item && col >= 0 && row >= 0 && m_ctrl->GetCellIndirect(col, row, &cell) == 0 &&
        !cell.GetReadOnly()) {
        // Text and value are taken before the first notification. The owner edits this copy of the
        // text, not the list item.
        QString text = item->text();
        const long value = ItemValue(item);
        // The answer to the index notification is ignored; only CTN_DROPLIST_SELECT decides
        // whether the cell is written.
        m_cellType->Notify(m_cellTypeId, col, row, CTN_DROPLIST_SELECT_INDEX, value);
        if (m_cellType->Notify(m_cellTypeId, col, row, CTN_DROPLIST_SELECT, DropListParam(&text))) {
            // Only the text is written; the cell's other properties stay where they come from.
            CGridCell stored;
            m_ctrl->GetCell(col, row, &stored);
            stored.SetText(text);
            m_ctrl->SetCell(col, row, &stored);
            m_cellType->Notify(m_cellTypeId, col, row, CTN_DROPLIST_SELECTED, DropListParam(&text));
            m_ctrl->RedrawCell(col, row);
        }
    }
    // With this flag cleared, a list that is already hidden counts as closed in CloseList, which
    // then leaves the -1 pair alone. For a list still visible, m_selected protects it.
    m_hasFocus = false;
    *m_col = -1;
    *m_row = -1;
    CloseList();
}

// Safe to call on a closed list: the button cell is only touched when the list was visible or had
// the focus. A close without a choice leaves -2 there, which OnLClicked later turns into -1.
void CGridLstBox::CloseList()
{
    if (m_closing)
        return;
    m_closing = true;
    const bool wasOpen = isVisible() || m_hasFocus;
    QWidget* area = m_ctrl ? m_ctrl->GetArea() : nullptr;
    // The focus goes to the cell area before the list hides; otherwise Qt would pick the next
    // widget itself when a focused widget disappears.
    if (hasFocus() && area)
        area->setFocus(Qt::OtherFocusReason);
    hide();
    if (wasOpen) {
        m_hasFocus = false;
        if (!m_selected && m_col && m_row) {
            *m_col = -2;
            *m_row = -2;
        }
        m_selected = false;
        if (area)
            area->update();
    }
    m_closing = false;
}

// ---- the cell type ----

// Notes a press on the cell area while the list is open: the press takes the focus from the
// list (which closes it) before the cell type hears of it.
class CGridDropListType::AreaWatch : public QObject
{
public:
    explicit AreaWatch(CGridDropListType* owner) : m_owner(owner) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if ((event->type() == QEvent::MouseButtonPress ||
             event->type() == QEvent::MouseButtonDblClick) &&
            m_owner->IsListOpen()) {
            // The cell is recorded while m_btnCol and m_btnRow still name it. Once the list closes
            // without a choice both hold -2, and OnLClicked could not tell whose list it was.
            m_owner->NotePressWhileOpen(m_owner->m_btnCol, m_owner->m_btnRow);
            // The note is for this press only.
            QMetaObject::invokeMethod(
                this, [this] { m_owner->NotePressWhileOpen(-1, -1); }, Qt::QueuedConnection);
        }
        // The filter only observes; the press still goes on to the area.
        return false;
    }

private:
    CGridDropListType* m_owner;
};

CGridDropListType::CGridDropListType() : m_btnWidth(ScrollBarWidth())
{
    m_canOverflow = 0;
    m_useThemes = 1;
}

// The cell area is the list's Qt parent and may have deleted it first; the QPointer is then null
// and nothing is deleted twice.
CGridDropListType::~CGridDropListType()
{
    if (m_listBox)
        delete m_listBox.data();
}

QString CGridDropListType::GetName()
{
    return QStringLiteral("DropList");
}

// The address of the static serves as the identifier: it is the same for every instance and its
// value is never read.
const void* CGridDropListType::GetTypeId()
{
    static const int id = 0;
    return &id;
}

bool CGridDropListType::IsListOpen() const
{
    return m_listBox && (m_listBox->isVisible() || m_listBox->HasListFocus());
}

void CGridDropListType::NotePressWhileOpen(int col, long row)
{
    m_pressCol = col;
    m_pressRow = row;
}

void CGridDropListType::CloseOpenList()
{
    if (m_listBox)
        m_listBox->CloseList();
}

void CGridDropListType::RedrawButtonCell(int col, long row)
{
    if (m_ctrl && col >= 0 && row >= 0)
        m_ctrl->RedrawCell(col, row);
}

// Keeps an editor off the button and the line beside it: with a right edge of 100 and a button of
// 16 the edit area ends at 83. OnDraw insets the text by the same amount.
int CGridDropListType::GetEditArea(GridRect* rect)
{
    if (rect)
        rect->right -= m_btnWidth + 1;
    return 0;
}

int CGridDropListType::OnCharDown(int /*col*/, long /*row*/, unsigned* key)
{
    return key && (*key == 13 || *key == 40) ? 1 : 0;
}

int CGridDropListType::OnKeyDown(int col, long row, unsigned* key)
{
    if (!key)
        return 0;
    // The button cell must be set first because StartDropList takes its cell from there. The key
    // counts as used even when the list is refused.
    if (*key == VK_RETURN || (*key == VK_DOWN && GridKeyDown(VK_CONTROL))) {
        m_btnCol = col;
        m_btnRow = row;
        StartDropList();
        *key = 0;
        return 1;
    }
    return 0;
}

// A double click on the button is handled as another press, so quick clicking toggles the list.
// Elsewhere in the cell it is left unhandled.
int CGridDropListType::OnDClicked(int col, long row, GridRect* rect, QPoint* point)
{
    if (rect && point && point->x() > rect->right - m_btnWidth)
        return OnLClicked(col, row, 1, rect, point);
    return 0;
}

int CGridDropListType::OnLClicked(int col, long row, int updn, GridRect* rect, QPoint* point)
{
    if (m_ctrl && m_ctrl->GetGridInfo()->multiSelectMode &&
        (GridKeyDown(VK_SHIFT) || GridKeyDown(VK_CONTROL)))
        return 1;
    // On release, m_btnDown is normally false if the press opened a list, since StartDropList
    // clears it. It is still set when the list was refused, or when OnMouseMove set it again
    // during the hold.
    if (!updn) {
        m_btnRect = GridRect{};
        if (m_btnDown) {
            m_btnDown = false;
            RedrawButtonCell(col, row);
            return 1;
        }
        return 0;
    }
    if (!rect || !point)
        return 0;
    // The note is used up by this press, whichever part of the cell it hit.
    const bool closedByThisPress = m_pressCol == col && m_pressRow == row;
    m_pressCol = -1;
    m_pressRow = -1;
    if (point->x() > rect->right - m_btnWidth) {
        // Two cases mean "close": the list is still open for this cell, or this same press has
        // already closed it. In the second case the button cell may hold -2, so only the note can
        // tell.
        if ((IsListOpen() && m_btnCol == col && m_btnRow == row) || closedByThisPress) {
            CloseOpenList();
            m_btnCol = -1;
            m_btnRow = -1;
            return 0;
        }
        // A filled m_btnRect marks a press that began on the button; OnMouseMove follows it until
        // the release empties it.
        m_btnRect = *rect;
        m_btnRect.left = rect->right - m_btnWidth;
        m_btnDown = true;
        m_btnCol = col;
        m_btnRow = row;
        RedrawButtonCell(col, row);
        StartDropList();
        return 1;
    }
    if (m_btnCol == -2) {
        m_btnCol = -1;
        m_btnRow = -1;
    }
    return 0;
}

int CGridDropListType::OnMouseMove(int /*col*/, long /*row*/, QPoint* point, unsigned keyFlags)
{
    if (!(keyFlags & MK_LBUTTON))
        return 1;
    // Only a press that began on a button is followed.
    if (!point || m_btnRect.IsEmpty())
        return 0;
    // Dragging off the button raises it and dragging back sinks it again; only a change is
    // repainted.
    const bool inside = m_btnRect.Contains(point->x(), point->y());
    if (inside != m_btnDown) {
        m_btnDown = inside;
        if (m_ctrl && m_ctrl->GetArea())
            m_ctrl->GetArea()->update(m_btnRect.ToQRect());
    }
    return 0;
}

void CGridDropListType::OnKillFocus(int /*col*/, long /*row*/, CGridCell*)
{
    // The order matters: closing an open list writes -2 into the button cell, and the lines below
    // then replace it with -1.
    CloseOpenList();
    m_btnCol = -1;
    m_btnRow = -1;
}

void CGridDropListType::GetBestSize(QPainter* dc, QSize* size, CGridCell* cell)
{
    CGridCellType::GetBestSize(dc, size, cell);
    // Cells that show the button only while current get no extra width for it.
    if (!(cell->GetCellTypeEx() & GDL_CURRENTONLY))
        size->setWidth(size->width() + m_btnWidth);
}

// Rows come out taller than the characters at more than 72 dpi. A pixel size of 16 at 96 dpi gives
// (16 * 96 + 36) / 72 = 21; a 10 point font without a pixel size first becomes 13 pixels, then 17.
// The 36 rounds to the nearest pixel, and the wide type keeps the product from overflowing.
int CGridDropListType::ItemHeight(const QFont* font, int logicalHeight, int dpiY)
{
    // A cell height is the row height itself.
    if (logicalHeight > 0)
        return logicalHeight;
    if (!font || dpiY <= 0)
        return kFallbackItemHeight;
    // The character height in pixels, then scaled as a point size would be.
    int charHeight = logicalHeight < 0 ? -logicalHeight : font->pixelSize();
    if (charHeight <= 0 && font->pointSizeF() > 0)
        charHeight = static_cast<int>(font->pointSizeF() * dpiY / 72.0 + 0.5);
    if (charHeight <= 0)
        return kFallbackItemHeight;
    return static_cast<int>((static_cast<long long>(charHeight) * dpiY + 36) / 72);
}

// "A\nB\n" gives A and B, but "A\nB" gives only A. Empty lines between line feeds stay as empty
// choices. An empty label splits into one empty string, so removeLast has something to remove and
// the result is empty.
QStringList CGridDropListType::SplitChoices(const QString& label)
{
    QStringList choices = label.split(QLatin1Char('\n'));
    // The text after the last line feed (all of it when there is none) is not a choice.
    choices.removeLast();
    return choices;
}

CGridLstBox* CGridDropListType::MakeList(QWidget* parent)
{
    return new CGridLstBox(parent);
}

void CGridDropListType::ReadChoices(const QString& label, QStringList* choices)
{
    *choices = SplitChoices(label);
}

// Leaves rowHeight as the caller computed it from the font; an override may replace it.
void CGridDropListType::ListMetrics(int* rowHeight, int* maxRows, int* extra) const
{
    *maxRows = kMaxRows;
    *extra = kBoxExtraHeight;
    (void)rowHeight;
}

void CGridDropListType::FillList(CGridLstBox* list, const QStringList& choices, QSize itemSize,
                                 const QString&)
{
    for (const QString& choice : choices) {
        auto* item = new QListWidgetItem(choice, list);
        item->setSizeHint(itemSize);
    }
}

int CGridDropListType::StartDropList()
{
    if (!m_ctrl || IsListOpen())
        return 1;
    CGridCell cell;
    m_ctrl->GetCellIndirect(m_btnCol, m_btnRow, &cell);
    if (cell.GetReadOnly())
        return 0;
    // The list belongs to the current cell: a press on a cell that the move did not reach
    // opens nothing (the list would show under one cell and write another).
    if (m_btnCol != m_ctrl->GetCurrentCol() || m_btnRow != m_ctrl->GetCurrentRow())
        return 1;
    const int col = m_btnCol;
    const long row = m_btnRow;

    QStringList choices;
    ReadChoices(cell.GetLabelText(), &choices);
    // Runs before anything is measured, so the height and the items follow the owner's changes. If
    // no choices are left, the list still opens, with only the extra height.
    if (!Notify(m_typeIndex, col, row, CTN_DROPLIST_START, DropListParam(&choices)))
        return 1;

    CGridArea* area = m_ctrl->GetArea();
    if (!area)
        return 1;
    QFont font = m_ctrl->font();
    int logicalHeight = 0;
    // The cell's own font comes first, then the grid's default. With neither, the widget font is
    // used and the logical height stays 0, so ItemHeight measures the font itself.
    if (const QFont* own = cell.GetFont() ? cell.GetFont() : m_ctrl->GetGridInfo()->defFont) {
        font = *own;
        logicalHeight = m_ctrl->GetFontLogicalHeight(own);
    }
    int rowHeight = ItemHeight(&font, logicalHeight, area->logicalDpiY());
    int maxRows = kMaxRows;
    int extra = kBoxExtraHeight;
    ListMetrics(&rowHeight, &maxRows, &extra);
    const int count = static_cast<int>(choices.size());
    // With the default metrics, 20 choices at 17 pixels give 17 * 15 + 6 = 261; the remaining five
    // are reached by scrolling.
    const int height = rowHeight * std::min(count, maxRows) + extra;

    GridRect cellRect;
    m_ctrl->GetCellRect(col, row, &cellRect);
    GridRect r{cellRect.left + kListOffsetX, cellRect.bottom, cellRect.right + kListOffsetX,
               cellRect.bottom + height};
    const int width = r.Width();
    // A list that would pass the bottom is shifted up, not shortened, and may cover its cell: in
    // an area 300 high, a list from 250 to 356 moves to 194 to 300. One taller than the area
    // starts at 0 and runs over the bottom. The right edge works the same way.
    if (r.bottom > area->height()) {
        r.top = std::max(0, r.top - (r.bottom - area->height()));
        r.bottom = r.top + height;
    }
    if (r.right > area->width()) {
        r.left = std::max(0, r.left - (r.right - area->width()));
        r.right = r.left + width;
    }

    // The list is reused until the grid has another area or the old area took it along. The event
    // filter is installed together with a new list, because a new parent is not being watched yet.
    if (!m_listBox || m_listBox->parentWidget() != area) {
        if (m_listBox)
            delete m_listBox.data();
        m_listBox = MakeList(area);
        if (!m_areaWatch)
            m_areaWatch = std::make_unique<AreaWatch>(this);
        area->installEventFilter(m_areaWatch.get());
    }
    CGridLstBox* list = m_listBox;
    list->clear();
    list->setFont(font);
    // Attach comes before the list is shown and focused, since its handlers work through these
    // pointers as soon as it can lose the focus or take a key.
    list->Attach(m_ctrl, this, m_typeIndex, &m_btnCol, &m_btnRow);
    list->setGeometry(r.ToQRect());
    const int frame = 2 * list->frameWidth();
    // Room for the scroll bar is taken off the item width only when there are more choices than
    // visible rows.
    const int bar = count > maxRows ? list->verticalScrollBar()->sizeHint().width() : 0;
    FillList(list, choices, QSize(std::max(1, width - frame - bar), rowHeight), cell.GetText());
    list->show();
    list->raise();
    // The list must hold the focus, as it takes its keys that way and closes by losing it. A
    // hidden widget cannot receive it, so show comes first.
    list->setFocus(Qt::OtherFocusReason);
    m_btnDown = false;
    RedrawButtonCell(col, row);
    return 0;
}

void CGridDropListType::OnDraw(QPainter* dc, GridRect* rect, int col, long row, CGridCell* cell,
                               int selected, int current)
{
    if (!m_fixedTheme)
        m_useThemes = cell->GetUseThemes();
    // Without a button the base type draws the whole cell, and the text may use the full width.
    if ((cell->GetCellTypeEx() & GDL_CURRENTONLY) && !current) {
        CGridCellType::OnDraw(dc, rect, col, row, cell, selected, current);
        return;
    }
    GridRect textRect = *rect;
    const GridRect themedButton{rect->right - m_btnWidth, rect->top + 1, rect->right - 1,
                                rect->bottom - 1};
    const int state = CombineModeFlags(selected != 0, current != 0);
    // The chain stops at the first part the theme cannot draw. If only the button fails, the
    // background is already painted and the plain drawing below goes over it.
    const bool themed = ThemesInUse() &&
                        gridtheme::DrawBackground(m_ctrl, dc, GTE_CELL, state, *rect) &&
                        gridtheme::DrawBackground(m_ctrl, dc, GTE_DROPBUTTON, state, themedButton);
    if (!themed) {
        DrawBorder(dc, &textRect, &textRect, cell);
        GridRect button = textRect;
        button.left = textRect.right - m_btnWidth;

        dc->save();
        dc->setRenderHint(QPainter::Antialiasing, false);
        dc->setClipRect(rect->ToQRect(), Qt::IntersectClip);
        // The raised or sunken edge is set on a copy, so the caller's cell keeps its own border.
        CGridCell edge(*cell);
        edge.SetBorder(m_btnDown && current ? GB_SUNKEN : GB_RAISED);
        GridRect face = button;
        DrawBorder(dc, &face, &face, &edge);
        if (!face.IsEmpty())
            dc->fillRect(face.ToQRect(), ToQColor(GridSysBtnFace()));
        dc->setPen(QPen(ToQColor(GridSysBtnFace()), 0));
        dc->drawLine(button.left - 1, button.top, button.left - 1, button.bottom - 1);

        // Centres an arrow 5 pixels wide and 3 high, in rows of 5, 3 and 1 pixels. A button 16
        // wide and 20 high puts its top left corner at offset (5, 8).
        const int x = (m_btnWidth - 5) / 2 + button.left;
        const int y = (button.Height() - 3) / 2 + button.top;
        const bool readOnly = cell->GetReadOnly() != 0;
        dc->setPen(QPen(readOnly ? QColor(128, 128, 128) : ToQColor(GridSysArrowColor()), 0));
        dc->drawLine(x, y, x + 4, y);
        dc->drawLine(x + 1, y + 1, x + 3, y + 1);
        dc->drawPoint(x + 2, y + 2);
        // White lines along the lower right side make the grey arrow of a read-only cell look
        // engraved.
        if (readOnly) {
            dc->setPen(QPen(Qt::white, 0));
            dc->drawLine(x + 3, y + 2, x + 5, y);
            dc->drawLine(x + 3, y + 3, x + 6, y);
        }
        dc->restore();
    }
    // The extra pixel is the column of the dividing line drawn at button.left - 1.
    textRect.right -= m_btnWidth + 1;
    DrawText(dc, &textRect, 0, col, row, cell, selected, current);
}

} // namespace lumo
