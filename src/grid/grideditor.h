#pragma once
// The in-cell editors' common part and the plain editor. An editor lies over the cell being
// edited; navigation keys end the edit and name the neighbouring cell where editing goes on,
// and the typed text goes back to the grid when the focus leaves the editor for another control
// (a menu, the menu bar or another window in front does not end the edit). The desktop's
// standard editing keys are the editor's own, whatever shortcuts its window has (undo and redo
// while it has a step of its own to undo or redo). A paste, by the paste keys or the middle
// button, goes as the owner decides for the cell: checked as the same text typed would be, or
// taken whole, or refused. The editors take no drops. Everything the editor needs of its grid
// goes through CGridEditHost, which the control implements.
#include <QLineEdit>
#include <QString>

#include "controls/typingfield.h"
#include "grid/gridtypes.h"

class QRect;

namespace lumo {

class CFieldLeave;

class CGridEditHost
{
public:
    virtual ~CGridEditHost() = default;
    // The cell being edited and what the editor reads of it.
    virtual int EditCol() const = 0;
    virtual long EditRow() const = 0;
    virtual int EditCellTypeEx() const = 0;
    virtual bool EditCellReadOnly() const = 0;
    virtual QString EditCellMask() const = 0;
    virtual bool EditCellCanOverflow() const = 0;
    virtual bool TextOverflow() const = 0;
    // A key code offered to the data source and then to the owner; either may change it.
    virtual bool VerifyKey(unsigned* key) = 0;
    // The owner alone (the masked editor's second question).
    virtual bool VerifyKeyOwner(unsigned* key) = 0;
    // How the editor takes a pasted text; the owner may change the text it takes whole.
    virtual EditPaste VerifyPaste(QString* text) = 0;
    virtual int EditCtrlFinished(const QString& text, bool cancel, bool continueFlag,
                                 int continueCol, long continueRow) = 0;
    // Focus to the grid control window (ends the edit through the editor's focus loss).
    virtual void FocusGrid() = 0;
    virtual QWidget* GridWindow() const = 0;
    // The focus reached the grid control itself: pass it on to the cell area.
    virtual void FocusCellArea() = 0;
    virtual void KillFocusEx(QWidget* newWindow) = 0;
    virtual int GotoCell(int col, long row) = 0;
    // The window that holds the edited cell (cell area or heading), and the cell under a
    // point, both in the coordinates of the editor's parent; false when there is none.
    virtual QRect HolderRect() const = 0;
    virtual bool CellRectAt(const QPoint& point, QRect* rect) = 0;
};

class CGridEditBase : public QLineEdit, public ITypingField
{
    Q_OBJECT

public:
    explicit CGridEditBase(QWidget* parent = nullptr, int id = 123);

    void SetHost(CGridEditHost* host) { m_host = host; }
    CGridEditHost* GetHost() const { return m_host; }

    // The state of the edit, as the focus loss hands it to the grid.
    int ContinueCol() const { return m_continueCol; }
    long ContinueRow() const { return m_continueRow; }
    bool Cancelled() const { return m_cancel; }
    bool ContinueFlag() const { return m_continueFlag; }
    unsigned LastKey() const { return m_lastKey; }

    // What the focus gain and loss do; the focus handlers call them, tests may too.
    virtual void BeginEdit();
    void EndEdit(QWidget* newFocus);
    // A character as if typed: verified, checked and inserted like a key press.
    void TypeChar(unsigned ch);
    // Ends an edit under way as leaving the cell would; false when the owner refused the text
    // and editing goes on.
    bool CommitTyping() override;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

    // A character that passed the verification; the masked editor checks it against the
    // mask. Returns false when the character is dropped.
    virtual bool AcceptChar(unsigned* ch);
    void InsertChar(unsigned ch);
    virtual void AfterEndEdit() {}

    int m_continueCol = 0;
    long m_continueRow = 0;
    bool m_cancel = false;
    bool m_continueFlag = false;
    unsigned m_lastKey = 0;
    CGridEditHost* m_host = nullptr;

private:
    // Select all, undo, redo, cut and copy (a paste comes to TakePaste).
    void HandleStandardEditKey(QKeyEvent* e);
    // True when the text was taken, whole or as typed.
    bool TakePaste(const QString& pasted);
    // True when the key was handled here.
    bool HandleKey(QKeyEvent* e);
    bool HandleChars(QKeyEvent* e);
    void LeaveTowards(int col, long row);

    // Ends the edit when handing the focus to the grid did not (no window focus to lose).
    void FocusGridAndEnd();

    // The end of the edit that waits while a menu, the menu bar or another window has the
    // focus.
    CFieldLeave* m_leave = nullptr;
    bool m_ending = false;
    bool m_ended = false;
    // The owner refused the text of the last end of an edit.
    bool m_refused = false;
};

class CGridEditor : public CGridEditBase
{
    Q_OBJECT

public:
    explicit CGridEditor(QWidget* parent = nullptr);

    // Returns the previous setting.
    bool SetAutoSize(bool flag);
    void BeginEdit() override;
    void CalcEditRect();

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    bool m_autoSize = true;
    bool m_currentAutoSize = false;
};

} // namespace lumo
