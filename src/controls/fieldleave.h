#pragma once
// When the user leaves a field. The focus going to another control of the field's window (Tab,
// Shift+Tab, a click, a label's Alt+letter, the program moving it) leaves the field: the field
// checks its text then, says why when it is invalid, and commits it when it is valid. A menu
// opening (by key or mouse), the menu bar taking the keyboard (Alt), help or another window
// coming to the front leaves nothing: the focus comes back to the field, or goes on from there,
// and only when it goes on to another control of the field's window is the field left. A command
// that needs the typing meanwhile asks the field itself (ITypingField::CommitTyping).
// User-interface thread only.
#include <functional>

#include <QMetaObject>
#include <QObject>

class QWidget;

namespace lumo {

// Whether the focus lost for that reason leaves the field (focus gained for it: comes back to
// the field that was not left).
bool IsLeaveReason(Qt::FocusReason reason);

// The leave that waits after a field lost the focus for a reason that is no leave: told to the
// field once the focus goes on from wherever it went to another control of the field's window,
// forgotten when it comes back to the field first, or when the field is out of sight by then.
// A child of the field.
class CFieldLeave final : public QObject
{
public:
    // now: the control the focus went to.
    using Leave = std::function<void(QWidget* now)>;

    CFieldLeave(QWidget* field, Leave leave);
    ~CFieldLeave() override;
    CFieldLeave(const CFieldLeave&) = delete;
    CFieldLeave& operator=(const CFieldLeave&) = delete;

    // The field lost the focus for a reason that is no leave.
    void Await();
    // True while a leave waits.
    bool IsAwaited() const;

    // The field of that window whose leave waits (the focus is on the window's menu bar, in a
    // menu or in another window), or null.
    static QWidget* AwaitingField(const QWidget* window);

private:
    void OnFocusChanged(QWidget* now);
    void StopWaiting();

    QWidget* m_field;
    Leave m_leave;
    QMetaObject::Connection m_watch;
};

} // namespace lumo
