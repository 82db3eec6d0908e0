#pragma once
// The value edit field of the pages. It remembers its text when it gets the focus; the first
// change by the user makes it "edited" (state B, shown in the changed colour) and posts
// UWM_EDIT_UPDATE; Escape puts the remembered text back (UWM_EDIT_CHANGED), or, when nothing
// was typed, lets the dialog cancel; leaving it (the focus going on to another control of its
// window, not to a menu, the menu bar or another window: fieldleave.h), or Enter after typing,
// commits:
//   - when the program-wide skip flag is set (skipnextfieldcheck.h) it is cleared and the
//     leave is swallowed;
//   - when IsValid() says no, the leave is swallowed and the field stays edited;
//   - otherwise an edit ends (UWM_EDIT_KILLFOCUS) and killFocus() tells the page to take the
//     text.
// State A (changed) and state C (read-only look, winning) are set by the page. Only the
// user's typing counts: setText from a refresh changes no state.
// The typing belongs to whom the owner source names when it begins (the page names the device
// it shows): once the source names another, the typing is never committed, only taken back.
#include <cstdint>
#include <functional>
#include <utility>

#include <QString>

#include "controls/editnc.h"
#include "controls/statebackground.h"
#include "controls/typingfield.h"

namespace lumo {

class CFieldLeave;

class CEditEx : public CEditNC, public ITypingField
{
    Q_OBJECT

public:
    explicit CEditEx(QWidget* parent = nullptr);
    ~CEditEx() override;

    void SetStateA(bool changed);
    void SetStateC(bool readOnly);
    bool GetStateA() const { return m_changed; }
    // True while the user's typing is not committed yet: a refresh must leave the text alone.
    bool IsBeingTyped() const { return m_edited; }
    // The design's name of the same: state B.
    bool GetStateB() const { return IsBeingTyped(); }
    // State C.
    bool IsReadOnlyLook() const { return m_readOnly; }
    // The text the field had when it got the focus.
    const QString& GetSavedText() const { return m_savedText; }

    virtual bool IsValid();
    // Typing not committed yet is committed as leaving the field would; false when the field
    // stays edited (its text is not valid, or a field error is being reported).
    bool CommitTyping() override;
    // Puts back the text the field had before the typing and ends the typing, committing
    // nothing.
    void TakeBackTyping();

    // Who typing is for, asked when it begins and again when it would be committed. Without
    // a source every typing is the same owner's.
    using OwnerSource = std::function<std::uint64_t()>;
    void SetOwnerSource(OwnerSource source) { m_ownerSource = std::move(source); }

signals:
    // The field was left, or Enter committed the typing, with valid text: the page reads it.
    void killFocus();
    // The typing was taken back: the field shows the text from before it, which may be stale.
    void typingTakenBack();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnTextEdited();
    void LeaveField();
    void ForgetTypingSteps();
    void RestoreSavedText();
    void Refresh();
    std::uint64_t CurrentOwner() const;

    bool m_changed = false;
    bool m_edited = false;
    bool m_readOnly = false;
    QString m_savedText;
    OwnerSource m_ownerSource;
    // Whom the typing under way is for.
    std::uint64_t m_owner = 0;
    CFieldLeave* m_leave;
    StateBackground m_background{{QPalette::Base}, {QPalette::Text}};
};

} // namespace lumo
