#include "editing/dlgbase.h"

#include <algorithm>
#include <utility>

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>

#include "comm/devicechangemask.h"
#include "controls/combo.h"
#include "controls/controlid.h"
#include "controls/editex.h"
#include "controls/editkeys.h"
#include "controls/loadqstring.h"
#include "controls/noticetarget.h"
#include "controls/quickedit.h"
#include "controls/quicklist.h"
#include "controls/skipnextfieldcheck.h"
#include "editing/commandids.h"
#include "editing/editgridformat.h"
#include "editing/framecontext.h"
#include "editing/lampstrip.h"
#include "model/authentry.h"
#include "model/devicelogin.h"
#include "model/ipaddress.h"
#include "model/lumdevice.h"
#include "model/lumdeviceedit.h"
#include "model/lumdevicelist.h"
#include "qtplatform/qtmessagesink.h"
#include "res/stringids.h"

namespace lumo {
namespace {

// Runs a function whenever a watched window is hidden.
class HideWatcher final : public QObject
{
public:
    HideWatcher(QObject* parent, std::function<void()> onHide)
        : QObject(parent), onHide_(std::move(onHide))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            onHide_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onHide_;
};

QString MenuText(std::uint32_t patternId, const QString& caption)
{
    return QString::fromStdString(FillPattern(patternId, caption.toStdString()));
}

// Puts the focus into field as the page's own move back to the field to correct: the field
// that gives up the focus to it was not left by the user, so it is neither checked (two fields
// with invalid text would otherwise report each other for ever) nor committed; it is checked
// when the user leaves it.
void MoveFocusBack(QWidget* field)
{
    if (field->hasFocus())
        return;
    SetSkipNextFieldCheck(true);
    field->setFocus(Qt::OtherFocusReason);
    // Nothing took the flag when no edit field had the focus, or the window is not active.
    TakeSkipNextFieldCheck();
}

} // namespace

CDlgBase::CDlgBase(std::uint32_t templateId, QWidget* parent) : CHelpDialog(templateId, parent)
{
    setWindowFlags(Qt::Widget);
}

CDlgBase::~CDlgBase()
{
    // The fields outlive this part of the page while it goes: typing one still holds is no
    // longer the page's device's, and the page is not there to refresh.
    const auto fields = findChildren<CEditEx*>();
    for (CEditEx* field : fields) {
        field->SetOwnerSource({});
        disconnect(field, &CEditEx::typingTakenBack, this, nullptr);
    }
}

void CDlgBase::SetContext(IFrameContext* context)
{
    m_context = context;
    InitPage();
    const auto controls = findChildren<QWidget*>();
    for (QWidget* control : controls)
        control->installEventFilter(this);
    const auto fields = findChildren<CEditEx*>();
    for (CEditEx* field : fields) {
        field->SetOwnerSource([this] { return ShownDeviceKey(); });
        // The text from before the typing may be another device's: the page shows its own.
        connect(field, &CEditEx::typingTakenBack, this, [this] { UpdateFromDevice(); });
    }
}

std::uint64_t CDlgBase::ShownDeviceKey() const
{
    CAutoLock lock(DeviceListLock(m_context));
    const CLUMDevice* device = GetDevice();
    return device != nullptr ? device->GetIPAddress() : 0;
}

bool CDlgBase::HoldsTyping() const
{
    const auto fields = findChildren<CEditEx*>();
    const auto lists = findChildren<CQuickList*>();
    return std::ranges::any_of(fields,
                               [](const CEditEx* field) { return field->IsBeingTyped(); }) ||
           std::ranges::any_of(lists, [](const CQuickList* list) {
               return list->GetEditor() != nullptr && list->GetEditor()->isModified();
           });
}

bool CDlgBase::CommitTyping()
{
    const auto fields = findChildren<CEditEx*>();
    for (CEditEx* field : fields) {
        if (!field->CommitTyping())
            return false;
    }
    const auto lists = findChildren<CQuickList*>();
    for (CQuickList* list : lists) {
        if (CQuickEdit* editor = list->GetEditor(); editor != nullptr && !editor->CommitTyping())
            return false;
    }
    return true;
}

bool CDlgBase::SettleTyping()
{
    bool committed = true;
    const auto fields = findChildren<CEditEx*>();
    for (CEditEx* field : fields) {
        // A refused text's error, posted by the field, finds it no longer typed and is not
        // told: the one word of it is the caller's.
        if (!field->CommitTyping()) {
            field->TakeBackTyping();
            committed = false;
        }
    }
    const auto lists = findChildren<CQuickList*>();
    for (CQuickList* list : lists) {
        if (CQuickEdit* editor = list->GetEditor(); editor != nullptr && !editor->CommitTyping()) {
            list->StopEditHelper(false);
            committed = false;
        }
    }
    return committed;
}

void CDlgBase::TakeBackTyping()
{
    const auto fields = findChildren<CEditEx*>();
    for (CEditEx* field : fields)
        field->TakeBackTyping();
    const auto lists = findChildren<CQuickList*>();
    for (CQuickList* list : lists)
        list->StopEditHelper(false);
}

bool CDlgBase::IsMainWindowShortcut(const QKeyEvent& key) const
{
    const QWidget* mainWindow = window();
    if (mainWindow == this)
        return false;
    const QKeySequence pressed(key.keyCombination());
    const auto actions = mainWindow->findChildren<QAction*>();
    for (const QAction* action : actions) {
        if (!action->isEnabled())
            continue;
        for (const QKeySequence& shortcut : action->shortcuts())
            if (shortcut.matches(pressed) == QKeySequence::ExactMatch)
                return true;
    }
    return false;
}

bool CDlgBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // A field's own editing keys act on its text and the desktop clipboard, never on the
        // device (undo and redo with no step of the field's own are the window's); every other
        // key that is a shortcut of the main window runs its command.
        if (ClaimStandardEditKey(qobject_cast<QWidget*>(watched), event))
            return true;
        if (IsMainWindowShortcut(*static_cast<QKeyEvent*>(event))) {
            event->ignore();
            return true;
        }
    }
    // A closed combo opens its list on the arrow keys rather than stepping the device's value
    // one edit per key.
    if (event->type() == QEvent::KeyPress) {
        auto* combo = qobject_cast<CCombo*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (combo != nullptr && key->modifiers() == Qt::NoModifier &&
            (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            combo->showPopup();
            return true;
        }
    }
    return CHelpDialog::eventFilter(watched, event);
}

CLUMDevice* CDlgBase::GetDevice() const
{
    return m_context != nullptr ? m_context->GetCurrentDevice() : nullptr;
}

std::optional<CLUMDevice> CDlgBase::CopyDevice() const
{
    CAutoLock lock(DeviceListLock(m_context));
    const CLUMDevice* device = GetDevice();
    if (device == nullptr)
        return std::nullopt;
    return *device;
}

bool CDlgBase::HasRight(Right right) const
{
    if (m_context == nullptr)
        return false;
    const AccessRights rights = m_context->GetLoginState().GetRights();
    const AccessRights needed = right == Right::kAdmin ? ACCESS_ADMIN : ACCESS_ANY_WRITE;
    return (rights & needed) != 0;
}

bool CDlgBase::HasAdminRight() const
{
    return HasRight(Right::kAdmin);
}

bool CDlgBase::HasWriteRight() const
{
    return HasRight(Right::kWrite);
}

void CDlgBase::NotifyChanged(std::uint16_t groups)
{
    std::uint32_t address = 0;
    {
        CAutoLock lock(DeviceListLock(m_context));
        const CLUMDevice* device = GetDevice();
        if (device == nullptr)
            return;
        address = device->GetIPAddress();
    }
    m_context->PostToAllFrames(UWM_DEVICE_CHANGED, address,
                               static_cast<LPARAM>(MakeDeviceChangeMask(groups, 0)));
}

bool CDlgBase::ApplyEdit(Right right, std::uint16_t groups,
                         const std::function<bool(CLUMDevice&)>& edit)
{
    if (!HasRight(right))
        return false;
    CAutoLock lock(DeviceListLock(m_context));
    CLUMDevice* device = GetDevice();
    if (device == nullptr)
        return false;
    CLUMDeviceEdit snapshot(device);
    if (!edit(*device))
        return false;
    snapshot.Commit();
    NotifyChanged(groups);
    return true;
}

bool CDlgBase::ApplyAddressEdit(const CEditEx* field, Right right, std::uint16_t groups,
                                const std::function<bool(CLUMDevice&, std::uint32_t)>& edit)
{
    const std::uint32_t address = ParseAddressField(field->text());
    if (address == kInvalidIPAddress)
        return false;
    return ApplyEdit(right, groups,
                     [&edit, address](CLUMDevice& device) { return edit(device, address); });
}

bool CDlgBase::BuildContextMenu(QMenu* menu, bool separatorFirst)
{
    bool appended = separatorFirst;
    if (separatorFirst)
        menu->addSeparator();
    const QString caption = windowTitle();
    const bool expanded = !isHidden();
    QAction* item = menu->addAction(
        MenuText(expanded ? IDS_COLLAPSE_SECTION_S : IDS_EXPAND_SECTION_S, caption));
    item->setData(static_cast<int>(expanded ? ID_COLLAPSE_SECTION : ID_EXPAND_SECTION));
    appended = true;
    menu->addSeparator();
    menu->addAction(MenuText(IDS_COPY_PAGE_S, caption))->setData(ID_COPY_PAGE);
    return appended;
}

void CDlgBase::SetLampFonts()
{
    for (const int id : {IDC_LAMPS_FIRST, IDC_LAMPS_SECOND}) {
        if (auto* lamps = qobject_cast<CLampStrip*>(FindControl(this, id)))
            lamps->setFont(LampFont(font()));
    }
}

void CDlgBase::OnControlError(int /*ctrlId*/, LPARAM /*lParam*/) {}

void CDlgBase::OnPageContextMenu(QPoint screenPoint)
{
    if (m_context == nullptr)
        return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    BuildContextMenu(menu, false);
    connect(menu, &QMenu::triggered, this,
            [this](QAction* action) { OnPageCommand(action->data().toInt()); });
    menu->popup(screenPoint);
}

WPARAM CDlgBase::PageParam() const
{
    return reinterpret_cast<WPARAM>(static_cast<const QWidget*>(this));
}

void CDlgBase::OnPageCommand(int command)
{
    if (m_context == nullptr)
        return;
    switch (command) {
    case ID_EXPAND_SECTION:
    case ID_COLLAPSE_SECTION:
        m_context->PostToFrame(UWM_EXPAND_SECTION, PageParam(), command);
        break;
    case ID_COPY_PAGE:
        m_context->CopyPage(*this);
        break;
    case ID_CLEAR_PT_COUNTERS:
    case ID_CLEAR_PT_COUNTERS_PORT1:
        m_context->PostToFrame(UWM_CLEAR_PT_COUNTERS, 0, 0);
        break;
    case ID_CLEAR_PT_COUNTERS_PORT2:
        m_context->PostToFrame(UWM_CLEAR_PT_COUNTERS, 1, 0);
        break;
    default:
        break;
    }
}

bool CDlgBase::event(QEvent* event)
{
    const bool handled =
        DispatchMessageEvent(event, [this](std::uint32_t message, WPARAM wParam, LPARAM lParam) {
            switch (message) {
            case UWM_CONTROL_ERROR:
                OnControlError(static_cast<int>(wParam), lParam);
                break;
            case UWM_PAGE_CONTEXT_MENU:
                OnPageContextMenu(QPoint(static_cast<std::int16_t>(lParam & 0xFFFF),
                                         static_cast<std::int16_t>((lParam >> 16) & 0xFFFF)));
                break;
            case UWM_CONTROL_FOCUS:
                ForwardControlFocus(wParam, lParam);
                break;
            default:
                break;
            }
        });
    return handled || CHelpDialog::event(event);
}

void CDlgBase::ForwardControlFocus(WPARAM wParam, LPARAM lParam)
{
    PostNotice(this, UWM_CONTROL_FOCUS, wParam, lParam);
}

void CDlgBase::SetFieldText(CEditEx* field, const QString& text)
{
    if (!field->IsBeingTyped() && field->text() != text)
        field->setText(text);
}

void CDlgBase::SetFieldText(CEditEx* field, const std::string& text)
{
    SetFieldText(field, QString::fromStdString(text));
}

void CDlgBase::SetDisplayText(QLineEdit* field, const QString& text)
{
    if (field->text() != text)
        field->setText(text);
}

void CDlgBase::SetFieldLook(CEditEx* field, bool changed, bool readOnly)
{
    field->SetStateA(changed && !readOnly);
    field->SetStateC(readOnly);
    field->setReadOnly(readOnly);
}

void CDlgBase::SetComboLook(CCombo* combo, bool changed, bool readOnly)
{
    combo->SetStateA(changed && !readOnly);
    combo->SetStateB(readOnly);
}

void CDlgBase::SelectItemData(CCombo* combo, std::uint32_t data)
{
    if (combo->view()->isVisible())
        return;
    const int index = combo->FindItemData(data);
    if (combo->currentIndex() != index)
        combo->setCurrentIndex(index);
}

bool CDlgBase::SelectedItemData(const CCombo* combo, std::uint32_t& data)
{
    if (combo->currentIndex() < 0)
        return false;
    data = combo->currentData().toUInt();
    return true;
}

void CDlgBase::RestoreOnListClose(CCombo* combo, std::function<void(CLUMDevice&)> restore)
{
    QWidget* list = combo->view()->window();
    auto onHide = [this, restore = std::move(restore)] {
        // After the choice, if any, has been handled.
        QMetaObject::invokeMethod(
            this,
            [this, restore] {
                CAutoLock lock(DeviceListLock(m_context));
                if (CLUMDevice* device = GetDevice())
                    restore(*device);
            },
            Qt::QueuedConnection);
    };
    list->installEventFilter(new HideWatcher(combo, std::move(onHide)));
}

void CDlgBase::OpenMessageBox(const QString& text, QWidget* field)
{
    // Opened without a loop of its own: a refresh or a device change queued meanwhile runs
    // once this handler has returned, and no lock is held while the box is up.
    auto* box = new QMessageBox(QMessageBox::Critical, QApplication::applicationDisplayName(), text,
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (field != nullptr) {
        QPointer<QWidget> target(field);
        connect(box, &QDialog::finished, this, [target] {
            // The box has taken and given back the focus: whatever it left unset is stale.
            TakeSkipNextFieldCheck();
            if (target) {
                target->activateWindow();
                MoveFocusBack(target);
            }
        });
    }
    m_messageBox = box;
    box->open();
}

void CDlgBase::ReportFieldError(QWidget* field, std::uint32_t messageId)
{
    // Reported after the field posted it: typing taken back or abandoned meanwhile has nothing
    // left to correct.
    if (const auto* edit = qobject_cast<const CEditEx*>(field); edit && !edit->IsBeingTyped())
        return;
    // The field is the one to correct, wherever the focus went meanwhile. Its focus loss to
    // the box, another window, is no leave (fieldleave.h): it is neither checked again nor
    // committed, and the focus comes back to it when the box closes.
    MoveFocusBack(field);
    OpenMessageBox(LoadQString(messageId), field);
}

void CDlgBase::ShowErrorMessage(std::uint32_t messageId)
{
    OpenMessageBox(LoadQString(messageId), nullptr);
}

QWidget* CDlgBase::GetOpenMessageBox() const
{
    return m_messageBox;
}

QString CDlgBase::Text(std::uint32_t id)
{
    return LoadQString(id);
}

std::uint32_t ParseAddressField(const QString& text)
{
    return ParseIPAddress(std::string_view(text.toStdString()));
}

QString FormatAddressField(std::uint32_t address)
{
    return QString::fromStdString(FormatIPAddress(address));
}

} // namespace lumo
