// The quick list's interaction: keys, clicks and in-place editing.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "controls/accessiblenames.h"
#include "controls/pasterule.h"
#include "controls/quickedit.h"
#include "controls/quicklist.h"
#include "controls/quicklistdraw.h"
#include "controls/quicklistowner.h"

namespace lumo {
namespace {

constexpr int kEditorGrowTop = 1;
constexpr int kEditorGrowBottom = 2;
constexpr QChar kFirstPrintable(0x20);

} // namespace

void CQuickList::EditFocusCell(const std::optional<QString>& initialText)
{
    EditSubItem(GetFocusItem(), m_focusColumn, initialText);
}

void CQuickList::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool plain = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter stays with the list so that a dialog's default button does not take it.
        if (m_cellNavigation && m_editOnEnter) {
            EditFocusCell();
        }
        event->accept();
        return;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        if (m_cellNavigation) {
            RequestFocusColumn(m_focusColumn + (key == Qt::Key_Left ? -1 : 1));
        } else {
            horizontalScrollBar()->triggerAction(key == Qt::Key_Left
                                                     ? QAbstractSlider::SliderSingleStepSub
                                                     : QAbstractSlider::SliderSingleStepAdd);
        }
        event->accept();
        return;
    }
    if (key == Qt::Key_F2 && m_cellNavigation && m_editOnF2) {
        EditFocusCell();
        event->accept();
        return;
    }
    const QString text = event->text();
    if (m_editOnTyping && plain && !text.isEmpty() && text.front() >= kFirstPrintable) {
        EditFocusCell(text.repeated(std::max(event->count(), 1)));
        event->accept();
        return;
    }
    CListViewBase::keyPressEvent(event);
}

void CQuickList::mousePressEvent(QMouseEvent* event)
{
    m_pressHit =
        event->button() == Qt::LeftButton ? HitTest(event->position().toPoint()) : QuickListHit{};
    CListViewBase::mousePressEvent(event);
}

void CQuickList::mouseReleaseEvent(QMouseEvent* event)
{
    const bool clicked = !IsDragSelecting() && event->button() == Qt::LeftButton;
    CListViewBase::mouseReleaseEvent(event);
    if (!clicked) {
        return;
    }
    const QuickListHit hit = HitTest(event->position().toPoint());
    if (hit.row < 0 || hit.column < 0 || hit.row != m_pressHit.row ||
        hit.column != m_pressHit.column) {
        return;
    }
    RequestFocusColumn(hit.column);
    if (m_owner) {
        m_owner->OnCellClick(*this, hit);
    }
}

void CQuickList::mouseDoubleClickEvent(QMouseEvent* event)
{
    CListViewBase::mouseDoubleClickEvent(event);
    if (!m_editOnDoubleClick || event->button() != Qt::LeftButton) {
        return;
    }
    const QuickListHit hit = HitTest(event->position().toPoint());
    if (hit.row >= 0 && hit.column >= 0 && !hit.onCheckBox && !hit.onImage) {
        EditSubItem(hit.row, hit.column);
    }
}

CQuickEdit* CQuickList::EditSubItem(int row, int column, const std::optional<QString>& initialText)
{
    if (!EnsureVisible(row)) {
        return nullptr;
    }
    if (column < 0 || column >= GetColumnCount() || columnWidth(column) < kMinEditWidth) {
        return nullptr;
    }
    const QuickListCellInfo cell = GetCellInfo(row, column);
    if (cell.hasCheckBox && initialText && initialText->startsWith(QLatin1Char(' '))) {
        if (m_owner) {
            m_owner->OnCellClick(*this, QuickListHit{row, column, false, true});
        }
        return nullptr;
    }
    if (!cell.editable) {
        return nullptr;
    }
    QuickListLabelEdit begin{row, column, cell.text};
    if (m_owner && m_owner->OnBeginLabelEdit(*this, begin)) {
        return nullptr;
    }
    const QString text = begin.text.value_or(QString());

    StopEditHelper(true);
    // Ending the previous edit told the owner, who may have changed the rows.
    if (row >= GetItemCount() || column >= GetColumnCount()) {
        return nullptr;
    }
    const QModelIndex index = model()->index(row, column);
    QRect area =
        LayoutQuickListCell(visualRect(index), cell, ImageSize(cell), kQuickListCheckBoxSide).text;
    area.setRight(std::min(area.right(), viewport()->rect().right()));
    area.adjust(0, -kEditorGrowTop, 0, kEditorGrowBottom);

    m_editor = new CQuickEdit(*this, row, column, text, m_endEditOnFocusLoss, viewport());
    m_editor->setAlignment(ColumnAlignment(ColumnsModel()->GetFormat(column)));
    if (cell.password) {
        m_editor->setEchoMode(QLineEdit::Password);
    }
    if (cell.maxTextLength > 0) {
        m_editor->setMaxLength(cell.maxTextLength);
    }
    if (cell.address) {
        UseAddressPasteRule(m_editor);
    }
    if (cell.editorFont) {
        m_editor->setFont(*cell.editorFont);
    }
    // A screen reader names the field after its column, in the list it names.
    m_editor->setAccessibleName(
        LabelName(ColumnsModel()->headerData(column, Qt::Horizontal).toString()));
    m_editor->setGeometry(area);
    m_editor->show();
    // The row and column become current first: the list tells a screen reader of its new
    // current cell, and the field that takes the focus after it is what the reader is told of.
    CQuickEdit* editor = m_editor;
    SelectOnly(row);
    SetFocusColumn(column);
    if (m_editor != editor) {
        return nullptr;
    }
    m_editor->setFocus(Qt::OtherFocusReason);
    m_editor->selectAll();
    if (initialText) {
        // Typed over the cell's text, as a character typed into a grid's cell starts its
        // editor: the cell's text is the field's own step back, so that the undo key takes the
        // typing back in the field, and with nothing typed is the window's Undo, before the
        // typing could be committed as a change of the device.
        m_editor->insert(*initialText);
    }
    return m_editor;
}

void CQuickList::StopEditHelper(bool commit)
{
    if (m_editor) {
        m_editor->EndEdit(commit ? QE_ENDED_BY_FOCUS_LOSS : QE_ENDED_BY_ESCAPE, commit);
    }
}

void CQuickList::OnEditEnded(CQuickEdit* editor, unsigned key, const std::optional<QString>& text)
{
    if (m_editor == editor) {
        m_editor = nullptr;
    }
    m_endingKey = key;
    setFocus(Qt::OtherFocusReason);
    const QuickListLabelEdit ended{editor->GetRow(), editor->GetColumn(), text};
    if (m_owner) {
        m_owner->OnEndLabelEdit(*this, ended);
    }
    RedrawCells(ended.row, ended.row, ended.column);
}

void CQuickList::OnEditorDropped(CQuickEdit* editor)
{
    if (m_editor == editor) {
        m_editor = nullptr;
    }
}

void CQuickList::OnEditorFocusLost()
{
    if (m_owner) {
        m_owner->OnEditFocusLost(*this);
    }
}

} // namespace lumo
