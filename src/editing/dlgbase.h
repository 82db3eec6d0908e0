#pragma once
// Base of the device form pages. A page always shows the current device of its main window
// (reached through IFrameContext), is refreshed by the form view when a UWM_DEVICE_CHANGED
// names one of its attribute groups, and writes the user's edits into that device as pending
// changes, one undo step each, announced to every main window.
//
// The form view's side of a page:
//   construct (parent the form view or none), CDlgPT::SetPort(0 or 1) for the pass-through
//   pages, SetContext(frame) once (which runs InitPage), then UpdateFromDevice() whenever the
//   page's groups change (GetChangeGroups()). The page manager
//   posts UWM_PAGE_CONTEXT_MENU (the page, the screen point) for a right click on its
//   section. A page posts to its main window UWM_EXPAND_SECTION (wParam the page as
//   PageParam(), lParam ID_EXPAND_SECTION or ID_COLLAPSE_SECTION) and UWM_CLEAR_PT_COUNTERS
//   (wParam the port), to every main window UWM_DEVICE_CHANGED, and forwards its controls'
//   UWM_CONTROL_FOCUS to the nearest notice target above it.
#include <cstdint>
#include <functional>
#include <optional>

#include <QPoint>
#include <QPointer>
#include <QString>

#include "controls/helpdialog.h"
#include "model/lumdevice.h"
#include "platform/uwm.h"

class QKeyEvent;
class QLineEdit;
class QMenu;

namespace lumo {

class CCombo;
class CEditEx;
class CLUMAttributeFlags;
class IFrameContext;

// Page menu commands; Expand and Collapse are ID_EXPAND_SECTION and ID_COLLAPSE_SECTION.
inline constexpr int ID_CLEAR_PT_COUNTERS = 32836;
inline constexpr int ID_COPY_PAGE = 32837;
inline constexpr int ID_CLEAR_PT_COUNTERS_PORT1 = 32853;
inline constexpr int ID_CLEAR_PT_COUNTERS_PORT2 = 32854;

class CDlgBase : public CHelpDialog
{
    Q_OBJECT

public:
    // The lamp rows of a page.
    static constexpr int IDC_LAMPS_FIRST = 1213;
    static constexpr int IDC_LAMPS_SECOND = 1214;

    // Which right an edit needs.
    enum class Right
    {
        kWrite, // Write or Admin
        kAdmin,
    };

    CDlgBase(std::uint32_t templateId, QWidget* parent = nullptr);
    ~CDlgBase() override;

    // Stores the main window and runs InitPage. Called once, after construction.
    void SetContext(IFrameContext* context);
    IFrameContext* GetContext() const { return m_context; }

    // The attribute groups (DeviceChangeMask low half) whose changes this page shows.
    virtual std::uint16_t GetChangeGroups() const = 0;
    // Refills every control from the current device: a copy taken under the device-list lock
    // (CopyDevice), so the session threads never wait for the page's drawing. A control is
    // only touched where what it shows differs, so an unchanged device repaints nothing.
    virtual void UpdateFromDevice() = 0;
    // Sets the attribute-group words this page edits.
    virtual int GetAttrGroups(CLUMAttributeFlags* flags) = 0;
    // Appends the page's items; true when anything was appended.
    virtual bool BuildContextMenu(QMenu* menu, bool separatorFirst);
    virtual void InitPage() = 0;
    virtual void SetLampFonts();
    // A field reported invalid input (UWM_CONTROL_ERROR).
    virtual void OnControlError(int ctrlId, LPARAM lParam);

    // The current device of the main window, or null. Read it under the device-list lock.
    CLUMDevice* GetDevice() const;
    // A copy of the current device, taken under the device-list lock; none without device.
    std::optional<CLUMDevice> CopyDevice() const;
    bool HasAdminRight() const;
    bool HasWriteRight() const;
    bool HasRight(Right right) const;
    // Posts UWM_DEVICE_CHANGED (the device, groups) to every main window; nothing without device.
    void NotifyChanged(std::uint16_t groups);

    // What the user typed in the page's fields and list rows and has not committed yet. It is
    // the device's that the page showed when the typing began, and goes to no other.
    bool HoldsTyping() const;
    // Commits it to its device; false when a field refused its text (the field says why).
    bool CommitTyping();
    // Before the page shows another device: what commits goes to its device, what does not is
    // taken back without a field's word of it. False when something was taken back.
    bool SettleTyping();
    // Takes it all back, committing nothing (its device goes away).
    void TakeBackTyping();

    // The page menu at a screen point (UWM_PAGE_CONTEXT_MENU); nothing without context.
    void OnPageContextMenu(QPoint screenPoint);
    // Carries out a command of the page menu.
    void OnPageCommand(int command);
    // The page as the wParam of its messages to the main window.
    WPARAM PageParam() const;

    // The message box of a field error or a refused entry, if one is open.
    QWidget* GetOpenMessageBox() const;

public slots:
    // Enter and Escape never close a page.
    void accept() override {}
    void reject() override {}

protected:
    bool event(QEvent* event) override;
    // The main window's keyboard shortcuts go before a field's own use of the same keys, but
    // for the desktop's standard editing keys, which stay a text field's own (undo and redo
    // while the field has a step of its own to undo or redo).
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Whether the key is the shortcut of an enabled command of the page's main window.
    bool IsMainWindowShortcut(const QKeyEvent& key) const;

    // One user edit under the device-list lock: without the right or without device nothing
    // happens; otherwise an undo snapshot is taken and edit runs with the device (calling a
    // setter with the mark on); when it reports a change the snapshot becomes one undo step
    // and every main window hears of groups. Returns whether the device changed.
    bool ApplyEdit(Right right, std::uint16_t groups, const std::function<bool(CLUMDevice&)>& edit);
    // The same for the address a field shows (an empty field is 0.0.0.0).
    bool ApplyAddressEdit(const CEditEx* field, Right right, std::uint16_t groups,
                          const std::function<bool(CLUMDevice&, std::uint32_t)>& edit);

    // A refresh puts text into a field only while the user is not typing in it.
    static void SetFieldText(CEditEx* field, const QString& text);
    static void SetFieldText(CEditEx* field, const std::string& text);
    // A display field's text, set only when it differs (setting it always repaints).
    static void SetDisplayText(QLineEdit* field, const QString& text);
    // The looks of a value: changed (state A) only with the right, read-only without it.
    static void SetFieldLook(CEditEx* field, bool changed, bool readOnly);
    static void SetComboLook(CCombo* combo, bool changed, bool readOnly);
    // A colour-state button redraws whenever a state is set, changed or not: a refresh sets
    // only the states that differ.
    template <class Button> static void SetButtonLook(Button* button, bool changed, bool readOnly)
    {
        if (button->GetStateA() != changed)
            button->SetStateA(changed);
        if (button->IsReadOnlyLook() != readOnly)
            button->SetStateB(readOnly);
    }
    // Selects the item with that data (none when no item has it), unless its list is open.
    static void SelectItemData(CCombo* combo, std::uint32_t data);
    // The value of the selected item, or none.
    static bool SelectedItemData(const CCombo* combo, std::uint32_t& data);
    // Calls restore (with the device-list lock held) whenever the combo's list closes, so
    // that a list left without a choice shows the device's value again.
    void RestoreOnListClose(CCombo* combo, std::function<void(CLUMDevice&)> restore);

    // The error procedure of a field: the message, then the focus back into the field; its
    // own focus loss to the message, and the loss of whatever field the focus is taken back
    // from, are neither checked nor committed: one message per leave of an invalid field.
    void ReportFieldError(QWidget* field, std::uint32_t messageId);
    // An error message about an entry the page refused.
    void ShowErrorMessage(std::uint32_t messageId);

    // A group box title, a label or a button text from the string table, with its control id.
    static QString Text(std::uint32_t id);

private:
    // The address of the device the page shows, 0 for none: whom a field's typing is for.
    std::uint64_t ShownDeviceKey() const;
    void ForwardControlFocus(WPARAM wParam, LPARAM lParam);
    void OpenMessageBox(const QString& text, QWidget* field);

    IFrameContext* m_context = nullptr;
    QPointer<QWidget> m_messageBox;
};

// The dotted text of an address field, 0.0.0.0 for an empty field: the model's parser
// (kInvalidIPAddress for anything else that is not an address).
std::uint32_t ParseAddressField(const QString& text);
QString FormatAddressField(std::uint32_t address);

} // namespace lumo
