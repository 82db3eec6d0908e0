#pragma once
// Base of the program's dialogs (and of the device pages) with context help. Every help
// gesture becomes one request to the application's help entry point (helpservice.h):
//   F1                      the dialog's topic: (GetHelpId(), HELP_CONTEXT)
//   Shift+F1                the focused control: (control context, HELP_CONTEXTPOPUP)
//   What's This / "?" click the control under the pointer: (control context, HELP_CONTEXTPOPUP)
// where a control's context is ControlHelpContext(GetHelpId(), control id) and control ids are
// the widgets' "ctl<id>" names (controlid.h). Controls inside send their notices here.
#include <cstdint>

#include <QDialog>

namespace lumo {

class CHelpDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CHelpDialog(std::uint32_t templateId, QWidget* parent = nullptr);
    ~CHelpDialog() override;

    std::uint32_t GetTemplateId() const { return m_templateId; }
    // The template id | HID_BASE_RESOURCE; a derived dialog may answer another.
    virtual std::uint32_t GetHelpId() const;
    // The help context of the control under pos (dialog coordinates), or kNoHelpContext.
    std::uint32_t HelpHitTest(const QPoint& pos) const;

    // A dialog shown inside another window (a device page) cannot be cancelled: Escape in one
    // of its fields must not hide it.
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::uint32_t m_templateId;
};

// The help id of the nearest help dialog or help page that holds child, 0 when there is none:
// what a child grid asks its dialog for the dialog part of its own help contexts.
std::uint32_t QueryHelpId(const QWidget* child);

} // namespace lumo
