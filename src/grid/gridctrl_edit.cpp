// Editing one cell in place: choosing and placing the editor, the data source's and the
// owner's say before and after, storing the typed text with the cell's data type, and moving
// on to the next cell when the editor asks for it.
#include "grid/gridctrl.h"

#include <QFontMetrics>

#include "grid/gridaccessible.h"
#include "grid/gridarea.h"
#include "grid/gridcell.h"
#include "grid/gridcelltype.h"
#include "grid/griddatasource.h"
#include "grid/grideditor.h"
#include "grid/gridheadings.h"
#include "grid/gridinfo.h"

namespace lumo {

// What the editors see of the control.
class CGridCtrlEditHost : public QObject, public CGridEditHost
{
public:
    // The control is the QObject parent and so deletes this host; m_ctrl is a plain pointer that
    // owns nothing.
    explicit CGridCtrlEditHost(CGridCtrl* ctrl) : QObject(ctrl), m_ctrl(ctrl) {}

    int EditCol() const override { return m_ctrl->m_editCol; }
    long EditRow() const override { return m_ctrl->m_editRow; }
    // m_editCell is the merged cell read when the edit began, so the editor sees the type,
    // read-only state and mask as they were then.
    int EditCellTypeEx() const override { return m_ctrl->m_editCell.GetCellTypeEx(); }
    bool EditCellReadOnly() const override { return m_ctrl->m_editCell.GetReadOnly() != 0; }
    QString EditCellMask() const override
    {
        return m_ctrl->m_editCell.IsPropertySet(GCP_MASK) ? m_ctrl->m_editCell.GetMask()
                                                          : QString();
    }
    bool EditCellCanOverflow() const override
    {
        // CanOverflow takes a pointer it could write through, so it gets a copy and the cell being
        // edited stays as it is.
        CGridCell cell = m_ctrl->m_editCell;
        return m_ctrl->GetCellType(cell.GetCellType())->CanOverflow(&cell);
    }
    bool TextOverflow() const override { return m_ctrl->m_GI->textOverflow != 0; }
    // The data source is asked before the control's own OnEditVerify, and its refusal ends the
    // matter. Both get the same key pointer, so a key changed by the source reaches the control in
    // its new form.
    bool VerifyKey(unsigned* key) override
    {
        const int col = m_ctrl->GetCurrentCol();
        const long row = m_ctrl->GetCurrentRow();
        if (CGridDataSource* source = m_ctrl->ColSource(col)) {
            if (!source->OnEditVerify(col, row, m_ctrl->m_editCtrl, key))
                return false;
        }
        return m_ctrl->OnEditVerify(col, row, m_ctrl->m_editCtrl, key);
    }
    // Asks only the control's OnEditVerify and leaves the data source out.
    bool VerifyKeyOwner(unsigned* key) override
    {
        return m_ctrl->OnEditVerify(m_ctrl->GetCurrentCol(), m_ctrl->GetCurrentRow(),
                                    m_ctrl->m_editCtrl, key);
    }
    EditPaste VerifyPaste(QString* text) override
    {
        return m_ctrl->OnEditPaste(m_ctrl->GetCurrentCol(), m_ctrl->GetCurrentRow(),
                                   m_ctrl->m_editCtrl, text);
    }
    int EditCtrlFinished(const QString& text, bool cancel, bool continueFlag, int col,
                         long row) override
    {
        return m_ctrl->EditCtrlFinished(text, cancel, continueFlag, col, row);
    }
    void FocusGrid() override { m_ctrl->setFocus(Qt::OtherFocusReason); }
    QWidget* GridWindow() const override { return m_ctrl; }
    void FocusCellArea() override
    {
        if (m_ctrl->m_CUGGrid)
            m_ctrl->m_CUGGrid->setFocus(Qt::OtherFocusReason);
    }
    void KillFocusEx(QWidget* newWindow) override
    {
        m_ctrl->OnKillFocusEx(GRID_SECTION_AREA, newWindow);
    }
    int GotoCell(int col, long row) override { return m_ctrl->GotoCell(col, row); }
    // The area of the window being edited on, in the coordinates of the editor's parent, which are
    // also the ones the editor's geometry uses. Empty while there is no editor or holder.
    QRect HolderRect() const override
    {
        QWidget* holder = m_ctrl->m_editParent;
        QWidget* editor = m_ctrl->m_editCtrl;
        if (!holder || !editor)
            return QRect();
        return MapRect(holder, editor->parentWidget(), holder->rect());
    }
    // Takes and returns coordinates of the editor's parent and converts to the cell area in
    // between. Works only for an edit on the cell area, as headings are not covered by
    // GetCellFromPoint. For a joined cell the rectangle is that of the whole join.
    bool CellRectAt(const QPoint& point, QRect* rect) override
    {
        QWidget* holder = m_ctrl->m_editParent;
        QWidget* editor = m_ctrl->m_editCtrl;
        if (holder != m_ctrl->m_CUGGrid || !editor)
            return false;
        const QPoint p = MapPoint(editor->parentWidget(), holder, point);
        int col = 0;
        long row = 0;
        GridRect r;
        if (m_ctrl->GetCellFromPoint(p.x(), p.y(), &col, &row, &r) != 0)
            return false;
        *rect = MapRect(holder, editor->parentWidget(), r.ToQRect());
        return true;
    }

    // Goes through global coordinates, so neither widget has to be the parent of the other.
    static QPoint MapPoint(QWidget* from, QWidget* to, const QPoint& p)
    {
        if (!from || !to || from == to)
            return p;
        return to->mapFromGlobal(from->mapToGlobal(p));
    }
    static QRect MapRect(QWidget* from, QWidget* to, const QRect& r)
    {
        return QRect(MapPoint(from, to, r.topLeft()), r.size());
    }

private:
    CGridCtrl* m_ctrl;
};

int CGridCtrl::StartEdit()
{
    return StartEdit(m_GI->currentCol, m_GI->currentRow, 0);
}

int CGridCtrl::StartEdit(int key)
{
    return StartEdit(m_GI->currentCol, m_GI->currentRow, key);
}

// Opens the editor over a cell; key, if positive, is typed into it as the first character. Returns
// 2 when the grid would not move to the cell and 1 when the cell cannot be edited. GRID_ERROR
// means that an edit is already running, the corner was asked for, or the source or owner refused.
int CGridCtrl::StartEdit(int col, long row, int key)
{
    CGridInfo* gi = m_GI;
    if (m_editInProgress)
        return GRID_ERROR;
    // The corner cell has no window to edit on.
    if (col < 0 && row < 0)
        return GRID_ERROR;
    // Set before GotoCell and the start notifications, so a StartEdit called from inside them is
    // turned away. From here on each failing exit has to reset it, or no later edit could start.
    m_editInProgress = 1;
    m_editCol = col;
    m_editRow = row;
    m_editCell.ClearAll();
    const auto refuse = [this](int rc) {
        m_editInProgress = 0;
        return rc;
    };

    // Only normal cells become the current cell; a heading cell is edited without moving there.
    if (col >= 0 && row >= 0 && (col != gi->currentCol || row != gi->currentRow)) {
        if (GotoCell(col, row) != 0)
            return refuse(2);
    }

    GetCellIndirect(col, row, &m_editCell);
    CGridCellType* type = GetCellType(m_editCell.GetCellType());
    if (!type->GetEditorFlag())
        return refuse(1);

    GridRect rect;
    // Copies, because GetCellRect moves its arguments to the start of a join, while col and row
    // must go on naming the cell asked for.
    int rectCol = col;
    long rectRow = row;
    if (GetCellRect(&rectCol, &rectRow, &rect) != 0)
        return refuse(1);
    QWidget* parent = m_CUGGrid;
    if (col < 0)
        parent = m_CUGSideHdg;
    else if (row < 0)
        parent = m_CUGTopHdg;
    // Keeps the editor one pixel inside the cell, so 100 to 180 becomes 101 to 179, before the
    // cell type adjusts the area further.
    rect.left += 1;
    rect.top += 1;
    rect.right -= 1;
    rect.bottom -= 1;
    type->GetEditArea(&rect);

    if (m_editCell.GetReadOnly())
        return refuse(1);

    if (!m_editHost)
        m_editHost = new CGridCtrlEditHost(this);
    // An empty mask counts as none, and the plain editor is used.
    const bool masked = m_editCell.IsPropertySet(GCP_MASK) && !m_editCell.GetMask().isEmpty();
    QWidget* editor = masked ? gi->maskedEditCtrl : gi->editCtrl;
    // The source and then the control may refuse the edit or put another widget in editor. A null
    // editor counts as a refusal too.
    bool granted = true;
    if (CGridDataSource* source = ColSource(col))
        granted = source->OnEditStart(col, row, &editor);
    if (granted)
        granted = OnEditStart(col, row, &editor);
    if (!granted || !editor) {
        m_editInProgress = 0;
        RedrawCell(col, row);
        return GRID_ERROR;
    }

    // Has to come before GetText below, so that the number's text is fetched with this setting in
    // force.
    if (m_editCell.GetDataType() == GCDT_NUMBER)
        m_editCell.SetNoLocaleFormat(1);
    // Both are set before the editor gets its host and is shown, since the host's methods read
    // them to answer the editor.
    m_editCtrl = editor;
    m_editParent = parent;
    auto* gridEditor = qobject_cast<CGridEditBase*>(editor);
    if (gridEditor)
        gridEditor->SetHost(m_editHost);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(m_editCell.GetText());
    if (const QFont* font = m_editCell.GetFont())
        editor->setFont(*font);
    else if (gi->defFont)
        editor->setFont(*gi->defFont);
    // The editor keeps its own parent (the parts delete their children, the control deletes
    // its editors) and is laid over the cell from there.
    editor->setGeometry(CGridCtrlEditHost::MapRect(parent, editor->parentWidget(), rect.ToQRect()));
    // A screen reader hears the focus go into the field as going into this grid.
    editor->setAccessibleName(AccessibleGridName(this));
    editor->raise();
    editor->show();
    editor->activateWindow();
    editor->setFocus(Qt::OtherFocusReason);
    // Without a window system focus the editor would never hear of its edit starting.
    if (gridEditor && !gridEditor->hasFocus())
        gridEditor->BeginEdit();

    // Comes last, when the cell's text is in place and the edit has begun, so the key acts on a
    // ready editor.
    if (key > 0 && gridEditor)
        gridEditor->TypeChar(static_cast<unsigned>(key));
    return GRID_SUCCESS;
}

// Ends the edit in a fixed order: ask the source and the control, hide the editor, store the text,
// then move on or redraw. EDIT_STAYS tells the editor that the edit goes on.
int CGridCtrl::EditCtrlFinished(const QString& text, bool cancelled, bool continueEditing,
                                int newCol, long newRow)
{
    CGridInfo* gi = m_GI;
    // A call that arrives when no edit is running is treated as cancelled, so its text is never
    // stored.
    if (!m_editInProgress)
        cancelled = true;
    // Copied now, because the StartEdit call further down overwrites the members with the next
    // cell.
    const int col = m_editCol;
    const long row = m_editRow;
    bool granted = true;
    if (CGridDataSource* source = ColSource(col))
        granted = source->OnEditFinish(col, row, m_editCtrl, text, cancelled);
    if (granted)
        granted = OnEditFinish(col, row, m_editCtrl, text, cancelled);
    // After a refusal the editor stays visible and nothing is stored. The flag is read again here,
    // since the edit may have ended during the calls above.
    if (!granted)
        return m_editInProgress ? EDIT_STAYS : EDIT_ENDED;

    if (m_editCtrl)
        m_editCtrl->hide();
    if (!cancelled) {
        CGridCell cell;
        GetCellIndirect(col, row, &cell);
        // Read before SetText and put back after it, so types 2 to 5 are kept whatever SetText
        // does to the data type.
        const short dataType = cell.GetDataType();
        cell.SetText(text);
        if (dataType >= 2 && dataType <= 5)
            cell.SetDataType(dataType);
        SetCell(col, row, &cell);

        // A longer text than the column shows runs on over an empty neighbour.
        if (m_editCtrl && gi->textOverflow && col >= 0 && col < gi->numberCols - 1 &&
            m_editCtrl->width() <= GetColWidth(col) && QuickGetText(col + 1, row).isEmpty()) {
            // Redrawing this cell alone would not paint the part of the text that runs over the
            // neighbour, so the whole grid is redrawn.
            const QRect measured = QFontMetrics(m_editCtrl->font()).boundingRect(text);
            if (measured.width() > GetColWidth(col))
                RedrawAll();
        }
    }

    // Must be cleared before the StartEdit call below, which refuses while an edit is in progress.
    m_editInProgress = 0;
    if (continueEditing && m_editParent == m_CUGGrid) {
        if (gi->joinsEnabled && newCol >= 0 && newRow >= 0 && newCol < gi->numberCols &&
            newRow < gi->numberRows) {
            int startCol = newCol;
            long startRow = newRow;
            int endCol = newCol;
            long endRow = newRow;
            if (GetJoinRange(&startCol, &startRow, &endCol, &endRow) == 0) {
                // With columns 2 to 4 joined and the edit on column 2, a step to column 3 leads
                // back to the same join, so newCol becomes 4 + 1 = 5. A target in another join, or
                // a step backwards, goes to that join's start.
                if (startCol == col && startRow == row && (newCol > col || newRow > row)) {
                    // Forward from the range's start skips over the range.
                    if (newCol > col)
                        newCol = endCol + 1;
                    if (newRow > row)
                        newRow = endRow + 1;
                } else {
                    newCol = startCol;
                    newRow = startRow;
                }
            }
        }
        // Wraps around at the edges: with 10 columns, 10 becomes 0 and -1 becomes 9. This follows
        // the join step because skipping a join at the edge can itself lead past the last column.
        // Column and row wrap separately, so passing the last column does not change the row.
        if (newCol < 0)
            newCol = gi->numberCols - 1;
        else if (newCol >= gi->numberCols)
            newCol = 0;
        if (newRow < 0)
            newRow = gi->numberRows - 1;
        else if (newRow >= gi->numberRows)
            newRow = 0;
        bool go = true;
        // The source and then the control may veto the move or change the target. They see it
        // already wrapped, and it is not wrapped again afterwards.
        if (CGridDataSource* source = ColSource(col))
            go = source->OnEditContinue(col, row, &newCol, &newRow);
        if (go)
            go = OnEditContinue(col, row, &newCol, &newRow);
        if (go) {
            // The old edit is over whether or not the next one starts, so the result of StartEdit
            // does not matter here.
            StartEdit(newCol, newRow, 0);
            return EDIT_ENDED;
        }
    }
    RedrawCell(col, row);
    return EDIT_ENDED;
}

} // namespace lumo
