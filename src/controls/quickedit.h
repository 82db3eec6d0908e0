#pragma once
// The in-place editor of a quick list cell. Enter commits, Escape cancels; losing the focus
// commits, or, when the list is told not to, the list's owner hears of it and decides.
#include <QLineEdit>

#include "controls/typingfield.h"

namespace lumo {

class CQuickList;

// The key that ended an edit.
enum QuickEditEnding : unsigned
{
    QE_ENDED_BY_FOCUS_LOSS = 0,
    QE_ENDED_BY_ENTER = 13,
    QE_ENDED_BY_ESCAPE = 27,
};

class CQuickEdit : public QLineEdit, public ITypingField
{
    Q_OBJECT

public:
    static constexpr int kControlId = 1001;

    CQuickEdit(CQuickList& list, int row, int column, const QString& text, bool endOnFocusLoss,
               QWidget* parent);

    int GetRow() const { return m_row; }
    int GetColumn() const { return m_column; }
    const QString& GetInitialText() const { return m_initialText; }
    bool IsEnding() const { return m_ending; }

    // Ends the edit once: commit hands the text to the list's owner, else the edit is
    // cancelled. The editor deletes itself afterwards.
    void EndEdit(unsigned key, bool commit);
    // As leaving the cell would: commits the edit, or, when the list is told not to, the
    // list's owner decides; false while the edit goes on.
    bool CommitTyping() override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CQuickList& m_list;
    int m_row;
    int m_column;
    QString m_initialText;
    bool m_endOnFocusLoss;
    bool m_ending = false;
};

} // namespace lumo
