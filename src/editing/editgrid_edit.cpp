// Editing channel configuration in the attribute grid: typed text, single keys, drop lists,
// spin buttons, the VAD check box and dropped text all end in ApplyToSelection.
#include "editing/editgrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QToolTip>

#include "comm/devicechangemask.h"
#include "controls/loadqstring.h"
#include "controls/pasterule.h"
#include "controls/typingfield.h"
#include "editing/editgridchoices.h"
#include "editing/editgridformat.h"
#include "editing/framecontext.h"
#include "grid/gridarea.h"
#include "grid/gridcheckbox.h"
#include "grid/griddroplist.h"
#include "grid/grideditor.h"
#include "grid/gridkeys.h"
#include "model/devicetypes.h"
#include "model/ipaddress.h"
#include "model/lumchannel.h"
#include "model/lumdevice.h"
#include "model/lumdeviceedit.h"
#include "model/lumdevicelist.h"
#include "model/textlimits.h"
#include "platform/uwm.h"
#include "res/stringids.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

// The default maximum length of a QLineEdit.
constexpr int kUnlimitedLength = 32767;
constexpr unsigned VK_F2 = VK_F1 + 1;
constexpr unsigned VK_F3 = VK_F1 + 2;

// These two attributes are edited as free text in the cell editor; the others change by a single
// key, a list, a spin button or the check box.
bool IsTextAttribute(std::uint32_t attribute)
{
    return attribute == IDS_CHANNEL_DESCRIPTION || attribute == IDS_DESTINATION_IP_ADDRESS;
}

bool IsAddressChar(unsigned ch)
{
    return ch == '.' || (ch >= '0' && ch <= '9');
}

QString FirstLine(const QString& text)
{
    // Cutting at whichever of the two characters comes first leaves no stray carriage return:
    // "a\r\nb" gives "a".
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? text : text.left(end);
}

} // namespace

// ---- applying a change ----

std::vector<int> CEditGrid::SelectedColumns(int col, long row)
{
    std::vector<int> columns;
    for (int c = 0; c < GetNumberCols(); ++c) {
        // The column acted on counts even when it lies outside the selection. With columns 1 and 2
        // selected, an edit in column 4 gives 1, 2, 4, in ascending order and without duplicates.
        if (c == col || IsSelected(c, row))
            columns.push_back(c);
    }
    return columns;
}

bool CEditGrid::ApplyToSelection(int col, long row, bool maskEveryColumn,
                                 const ColumnChange& change)
{
    return ApplyToColumns(SelectedColumns(col, row), col, row, maskEveryColumn, change);
}

bool CEditGrid::ApplyToColumns(const std::vector<int>& columns, int col, long row,
                               bool maskEveryColumn, const ColumnChange& change)
{
    // The right to write is asked at the moment of the change, whatever the cells showed when they
    // were filled. Passing this test also proves that m_owner is not null, which the change
    // functions rely on.
    if (!CanOwnerWrite())
        return false;
    std::vector<int> refused;
    bool changed = false;
    std::uint16_t mask = 0;
    {
        // Held over the snapshot, the changes and the notification, so other users of the list do
        // not see a half-done edit. NotifyMainWnd takes the same lock again inside, so it must
        // allow re-entry by one thread. It is released before ShowRefused touches the screen.
        CAutoLock lock(DeviceListLock(m_owner));
        CLUMDevice* device = GetDevice();
        // Dereferences the device without a test, so it may be called only after the null check
        // below, which relies on the order of its two operands.
        const auto channelOf = [device](int c) -> CLUMChannel* {
            if (c < 0 || c >= device->GetChannelCount())
                return nullptr;
            return device->GetChannel(static_cast<std::size_t>(c));
        };
        if (!device || !channelOf(col))
            return false;
        // Must exist before the first change so that it holds the old state. It is committed once,
        // after the loop and only when something changed, so an edit without effect leaves no undo
        // step.
        CLUMDeviceEdit snapshot(device);
        for (int c : columns) {
            CLUMChannel* channel = channelOf(c);
            // A column that has no channel on this device counts as refused, and the change
            // function never sees a null channel.
            const ColumnResult result =
                channel ? change(*device, *channel, c) : ColumnResult::kRefused;
            if (result == ColumnResult::kRefused) {
                refused.push_back(c);
                continue;
            }
            if (result == ColumnResult::kChanged)
                changed = true;
            // Refused columns never get a bit. If columns 0, 2 and 3 answer changed, unchanged and
            // refused, the mask is 1, or 1 + 4 = 5 when maskEveryColumn is set.
            if (result == ColumnResult::kChanged || maskEveryColumn)
                mask |= static_cast<std::uint16_t>(1u << c);
        }
        if (changed)
            snapshot.Commit();
        if (mask != 0)
            NotifyMainWnd(kChangeChannelConfig, mask);
    }
    // Names are shown only when several columns were asked for; a refusal in a single column shows
    // no tip.
    if (!refused.empty() && columns.size() > 1)
        ShowRefused(refused, row);
    // True also when nothing changed but a refresh was announced. False means that no column will
    // be redrawn by a notification, and OnCellTypeNotify relies on that for the check box.
    return changed || mask != 0;
}

void CEditGrid::NotifyMainWnd(std::uint16_t groups, std::uint16_t channels)
{
    if (!m_owner)
        return;
    // The message is posted and handled later, so it carries the device's address and no pointer
    // into the list. The address is copied under the lock.
    std::uint32_t address = 0;
    {
        CAutoLock lock(DeviceListLock(m_owner));
        const CLUMDevice* device = GetDevice();
        if (!device)
            return;
        address = device->GetIPAddress();
    }
    m_owner->PostToAllFrames(UWM_DEVICE_CHANGED, address,
                             static_cast<LPARAM>(MakeDeviceChangeMask(groups, channels)));
}

void CEditGrid::ShowRefused(const std::vector<int>& refused, long row)
{
    std::string names;
    for (int c : refused) {
        if (!names.empty())
            names += ", ";
        // Uses the pattern of the column headings, so refused columns 0 and 2 are named as
        // channels 1 and 3.
        names += FillPattern(IDS_CHANNEL, c + 1LL);
    }
    const QString text = QString::fromStdString(FillPattern(IDS_NOT_CHANGED_FOR, names));
    GridRect rect;
    int col = GetCurrentCol();
    long cellRow = row;
    QPoint where = QCursor::pos();
    // The call takes column and row by pointer, hence the copies. When it gives no rectangle for
    // the cell, the tip appears at the mouse pointer instead.
    if (GetCellRect(&col, &cellRow, &rect) == 0)
        where = GetArea()->mapToGlobal(QPoint(rect.left, rect.bottom));
    QToolTip::showText(where, text, GetArea());
}

void CEditGrid::ShowInvalidAddress()
{
    // Opened without a loop of its own: whatever the queue holds (a rebuild of this grid)
    // runs once this handler has returned, and takes the box with the grid.
    auto* box = new QMessageBox(QMessageBox::Critical, QApplication::applicationDisplayName(),
                                LoadQString(IDS_INVALID_IP_ADDRESS), QMessageBox::Ok, this);
    // The box frees itself when closed, or goes earlier with the grid, which is its parent.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

bool CEditGrid::IsEditableCell(int col, long row)
{
    if (col < 0 || row < 0 || col >= GetNumberCols() || row >= GetNumberRows())
        return false;
    CGridCell cell;
    GetCell(col, row, &cell);
    // The read-only mark dates from when the cell was last filled; the login may have changed
    // since, so it is asked again.
    return !cell.GetReadOnly() && CanOwnerWrite();
}

// ---- text ----

QString CEditGrid::AcceptableText(std::uint32_t attribute, const QString& text) const
{
    // The blank test looks at the first line for both attributes: text that starts with a line
    // break is refused even when an address follows. The null string means refused, and OnDragOver
    // tests for exactly that.
    const QString line = FirstLine(text);
    if (line.trimmed().isEmpty())
        return QString();
    if (attribute == IDS_CHANNEL_DESCRIPTION)
        return line.left(kMaxDescriptionLength);
    if (attribute != IDS_DESTINATION_IP_ADDRESS)
        return QString();
    // Dropped as pasted: one whole address, never the first line of several.
    return PastedAddress(text, kMaxIPAddressTextLength).value_or(QString());
}

bool CEditGrid::ApplyText(int col, long row, std::uint32_t attribute, const QString& text)
{
    return ApplyTextTo(SelectedColumns(col, row), col, row, attribute, text);
}

bool CEditGrid::ApplyTextTo(const std::vector<int>& columns, int col, long row,
                            std::uint32_t attribute, const QString& text)
{
    // The columns come from the caller: typed text goes to the whole selection, while a drop
    // writes only the column under the mouse.
    if (attribute == IDS_CHANNEL_DESCRIPTION) {
        const std::string description = text.left(kMaxDescriptionLength).toStdString();
        // The true asks for a refresh of unchanged columns too. The grid puts the typed text into
        // the cell itself, so the cell may differ from the device even when the setter reports no
        // change.
        return ApplyToColumns(columns, col, row, true, [&](CLUMDevice&, CLUMChannel& ch, int) {
            return ch.SetDescription(description, true) ? ColumnResult::kChanged
                                                        : ColumnResult::kUnchanged;
        });
    }
    if (attribute != IDS_DESTINATION_IP_ADDRESS)
        return false;
    std::string typed = text.trimmed().toStdString();
    const std::uint32_t address = ParseIPAddress(typed);
    if (address == kInvalidIPAddress)
        return false;
    return ApplyToColumns(columns, col, row, true, [&](CLUMDevice&, CLUMChannel& ch, int) {
        // When the address stays the same, the destination type is left alone too, even if it was
        // chosen by hand.
        if (!ch.SetDestIPAddress(address, true))
            return ColumnResult::kUnchanged;
        // An address that belongs to a device in the list also brings that device's type; for an
        // unknown address the type stays as it was. ApplyToColumns holds the list lock here, so
        // the pointer is good for this use.
        if (const CLUMDevice* dest = m_owner->GetDeviceList().FindByKey(address))
            ch.SetDestType(dest->GetType(), true);
        return ColumnResult::kChanged;
    });
}

void CEditGrid::StartTextEdit(int col, long row, bool empty)
{
    // Anything but 0 means no editor was opened, so there is nothing to clear.
    if (StartEdit(col, row, 0) != 0)
        return;
    // The editor exists only after StartEdit, so it is emptied afterwards. Callers ask for this
    // when the cell shows "-", which must not become part of the typed text.
    if (empty) {
        if (auto* line = qobject_cast<QLineEdit*>(GetEditCtrl()))
            line->clear();
    }
}

bool CEditGrid::OnEditStart(int col, long row, QWidget** editor)
{
    // Remembered for the end of the edit: OnEditFinish compares the device with the one then
    // shown, and SettleTyping judges the text by this row.
    m_editDevice = ShownDeviceKey();
    m_editedRow = row;
    auto* line = qobject_cast<QLineEdit*>(*editor);
    if (!line)
        return true;
    if (auto* gridEditor = qobject_cast<CGridEditor*>(line))
        gridEditor->SetAutoSize(true);
    // The limits hold for pasted text too, not only for typed keys.
    int limit = kUnlimitedLength;
    if (col >= 0 && row >= 0) {
        const std::uint32_t attribute = GetRowAttributeId(row);
        if (attribute == IDS_CHANNEL_DESCRIPTION)
            limit = kMaxDescriptionLength;
        else if (attribute == IDS_DESTINATION_IP_ADDRESS)
            limit = kMaxIPAddressTextLength;
    }
    line->setMaxLength(limit);
    return true;
}

bool CEditGrid::OnEditVerify(int col, long row, QWidget* editor, unsigned* key)
{
    // Backspace and Delete shorten the text, so they pass even when the field is full.
    if (col < 0 || row < 0 || *key == kBackspaceChar || *key == kDeleteChar)
        return true;
    int limit = 0;
    switch (GetRowAttributeId(row)) {
    case IDS_CHANNEL_DESCRIPTION:
        limit = kMaxDescriptionLength;
        break;
    case IDS_DESTINATION_IP_ADDRESS:
        if (!IsAddressChar(*key))
            return false;
        limit = kMaxIPAddressTextLength;
        break;
    default:
        return true;
    }
    const auto* line = qobject_cast<const QLineEdit*>(editor);
    if (!line)
        return true;
    // A key replaces the selected text, so a full field can still take it: with a limit of 15 and
    // 15 characters, part of them selected, the test is 15 < 16.
    if (line->hasSelectedText())
        ++limit;
    return line->text().size() < limit;
}

EditPaste CEditGrid::OnEditPaste(int col, long row, QWidget*, QString* text)
{
    // Typed a character at a time, an address could lose what typing drops ("10.0.0.1/24"
    // becoming 10.0.0.124): it is taken whole by the rule of every address field, or refused.
    if (col < 0 || row < 0 || GetRowAttributeId(row) != IDS_DESTINATION_IP_ADDRESS)
        return EditPaste::kTyped;
    const std::optional<QString> address = PastedAddress(*text, kMaxIPAddressTextLength);
    if (!address)
        return EditPaste::kRefused;
    *text = *address;
    return EditPaste::kWhole;
}

bool CEditGrid::IsAcceptedText(long row, const QString& text) const
{
    // Only an address row can refuse text. Trimming and parsing match ApplyTextTo, so an address
    // accepted here is not dropped there.
    return GetRowAttributeId(row) != IDS_DESTINATION_IP_ADDRESS ||
           ParseIPAddress(text.trimmed().toStdString()) != kInvalidIPAddress;
}

bool CEditGrid::OnEditFinish(int col, long row, QWidget*, const QString& text, bool cancelled)
{
    if (cancelled || col < 0 || row < 0)
        return true;
    // Taken back, or typed for a device the grid no longer shows: nothing is written, and the
    // cell, which the grid gives the typed text, shows the device's value again.
    if (m_takingBack || (IsEditing() && ShownDeviceKey() != m_editDevice)) {
        // Queued because the grid writes the typed text into the cell after this handler returns;
        // a refresh made now would be overwritten by it.
        QMetaObject::invokeMethod(
            this,
            [this, col] {
                // The bound is tested before the shift, so the mask names only a column that can
                // have a channel.
                if (col < static_cast<int>(CLUMDevice::kChannelCount))
                    RefreshFromDevice(kChangeChannelConfig, static_cast<std::uint16_t>(1u << col));
            },
            Qt::QueuedConnection);
        return true;
    }
    // Comes after the test for taken-back text, so taking back a bad address shows no message.
    // Returning false tells the grid that the edit may not end with this text.
    if (!IsAcceptedText(row, text)) {
        ShowInvalidAddress();
        return false;
    }
    const std::uint32_t attribute = GetRowAttributeId(row);
    // The outcome of ApplyText is ignored: if the right to write was lost during the edit, nothing
    // is written but the editor still closes.
    if (IsTextAttribute(attribute))
        ApplyText(col, row, attribute, text);
    return true;
}

// ---- typing not committed yet ----

std::uint64_t CEditGrid::ShownDeviceKey() const
{
    CAutoLock lock(DeviceListLock(m_owner));
    const CLUMDevice* device = GetDevice();
    return device ? device->GetIPAddress() : 0;
}

bool CEditGrid::HoldsTyping() const
{
    const auto* editor = qobject_cast<const QLineEdit*>(GetEditCtrl());
    // An editor that was opened and left alone is not modified, so it holds nothing that could be
    // lost.
    return IsEditing() && editor && editor->isModified();
}

bool CEditGrid::CommitTyping()
{
    auto* editor = dynamic_cast<ITypingField*>(GetEditCtrl());
    // With no edit under way there is nothing to commit, which counts as success.
    return !IsEditing() || !editor || editor->CommitTyping();
}

bool CEditGrid::SettleTyping()
{
    const auto* editor = qobject_cast<const QLineEdit*>(GetEditCtrl());
    if (!IsEditing() || !editor)
        return true;
    // The text is tested before it is committed: committing a bad address would reach
    // OnEditFinish, which opens the message box. The row is the one remembered at the start of the
    // edit, not the current one.
    if (IsAcceptedText(m_editedRow, editor->text()) && CommitTyping())
        return true;
    TakeBackTyping();
    return false;
}

void CEditGrid::TakeBackTyping()
{
    auto* editor = dynamic_cast<ITypingField*>(GetEditCtrl());
    if (!IsEditing() || !editor)
        return;
    // The editor's own end of the edit, which hands the grid the focus where the editor had
    // it; the grid writes nothing of it.
    const QScopedValueRollback takingBack(m_takingBack, true);
    // This arrives in OnEditFinish with m_takingBack set. There it skips the checks and the
    // writing, queues a refresh of the column and lets the editor close.
    editor->CommitTyping();
}

// ---- mouse and keys ----

void CEditGrid::OnDClicked(int col, long row, GridRect*, QPoint*, int processed)
{
    if (processed || !IsEditableCell(col, row))
        return;
    const std::uint32_t attribute = GetRowAttributeId(row);
    // A description opens with its text. An address cell that shows "-" has no address, so its
    // editor opens empty.
    if (attribute == IDS_CHANNEL_DESCRIPTION)
        StartTextEdit(col, row, false);
    else if (attribute == IDS_DESTINATION_IP_ADDRESS)
        StartTextEdit(col, row, QuickGetText(col, row) == QStringLiteral("-"));
}

void CEditGrid::OnKeyDown(unsigned* key, int processed)
{
    if (processed || GridKeyDown(VK_SHIFT) || GridKeyDown(VK_CONTROL))
        return;
    const int col = GetCurrentCol();
    const long row = GetCurrentRow();
    if (col < 0 || row < 0)
        return;
    const std::uint32_t attribute = GetRowAttributeId(row);
    if (!IsTextAttribute(attribute))
        return;
    // Handled before the test for an editable cell, so the destination device can be shown from a
    // read-only grid too. Address 0 and unreadable text lead nowhere.
    if (*key == VK_F3 && attribute == IDS_DESTINATION_IP_ADDRESS) {
        const std::uint32_t address = ParseIPAddress(QuickGetText(col, row).toStdString());
        if (address != 0 && address != kInvalidIPAddress)
            PostToOwner(UWM_SHOW_DEVICE, address, 0);
        return;
    }
    if (!IsEditableCell(col, row))
        return;
    const bool showsNone = QuickGetText(col, row) == QStringLiteral("-");
    // Works without an editor: the empty text goes straight to the selection, which clears the
    // description of each selected channel as one undo step.
    if (*key == VK_DELETE)
        ApplyText(col, row, attribute, QString());
    else if (*key == VK_F2)
        StartTextEdit(col, row, showsNone);
}

void CEditGrid::OnCharDown(unsigned* key, int processed)
{
    const int col = GetCurrentCol();
    const long row = GetCurrentRow();
    if (processed || !IsEditableCell(col, row))
        return;
    const unsigned ch = *key;
    const std::uint32_t attribute = GetRowAttributeId(row);
    const bool showsNone = QuickGetText(col, row) == QStringLiteral("-");
    if (attribute == IDS_CHANNEL_DESCRIPTION) {
        if (ch == kTabChar || ch == '%')
            return;
        // Backspace and Delete open an emptied editor, Enter keeps the text, and a printable
        // character starts the edit with itself. Control characters below the space do nothing.
        if (ch == kBackspaceChar || ch == kDeleteChar)
            StartTextEdit(col, row, true);
        else if (ch == kEnterChar)
            StartTextEdit(col, row, false);
        else if (ch >= ' ')
            StartEdit(col, row, static_cast<int>(ch));
        return;
    }
    if (attribute == IDS_DESTINATION_IP_ADDRESS) {
        if (ch == kBackspaceChar || ch == kDeleteChar)
            StartTextEdit(col, row, true);
        else if (ch == kEnterChar)
            StartTextEdit(col, row, showsNone);
        else if (IsAddressChar(ch))
            StartEdit(col, row, static_cast<int>(ch));
        return;
    }
    ApplyKey(col, row, attribute, ch);
}

// ---- single keys, lists, spins, check box ----

bool CEditGrid::ApplyKey(int col, long row, std::uint32_t attribute, unsigned ch)
{
    // The key is looked up once for the attribute, but what it stands for is settled per column
    // below, because the choices can differ between channels.
    const EditGridKeyPick pick = PickEditGridKey(attribute, ch);
    if (pick.kind == EditGridKeyPick::kNone)
        return false;
    const auto result = [](bool changed) {
        return changed ? ColumnResult::kChanged : ColumnResult::kUnchanged;
    };
    // The false leaves unchanged columns out of the refresh: a key puts nothing into the cells, so
    // they still show the device's value.
    return ApplyToSelection(col, row, false, [&](CLUMDevice& device, CLUMChannel& chan, int c) {
        // The text is searched among this channel's own choices, and a negative index means it is
        // not offered there. That column is refused while the others still change. A pick without
        // text needs no search and gets index 0.
        const int index =
            pick.text.empty() ? 0 : FindEditGridChoice(attribute, device, chan, pick.text);
        if (index < 0)
            return ColumnResult::kRefused;
        switch (pick.kind) {
        case EditGridKeyPick::kDestType:
            return result(chan.SetDestType(static_cast<std::uint8_t>(pick.value), true));
        case EditGridKeyPick::kDestChannel:
            return result(chan.SetDestChannel(static_cast<std::uint8_t>(pick.value), true));
        // Each column is pointed at its own number: with columns 0 and 3 selected, they get
        // destination channels 0 and 3.
        case EditGridKeyPick::kOwnChannel:
            return result(chan.SetDestChannel(static_cast<std::uint8_t>(c), true));
        case EditGridKeyPick::kCodec:
            return result(chan.SetCodingProfileFromParts(static_cast<std::uint32_t>(pick.value),
                                                         chan.GetPacketTimeId(), chan.GetVADState(),
                                                         false));
        // The index belongs to the list of this channel's codec, so the same packet time may have
        // different indexes in different columns.
        case EditGridKeyPick::kPacketTime:
            return result(chan.SetCodingProfileFromParts(
                chan.GetCodecId(), GetPacketTimeStringId(chan.GetCodecId(), index),
                chan.GetVADState(), true));
        case EditGridKeyPick::kVADThreshold:
            return result(chan.SetVADThreshold(static_cast<std::int16_t>(pick.value), true));
        case EditGridKeyPick::kPollingID:
            return result(chan.SetKeypanelPollingID(static_cast<std::uint8_t>(index), true));
        case EditGridKeyPick::kPollingBaud:
            return result(chan.SetKeypanelPollingBaud(GetRateValue(index), true));
        case EditGridKeyPick::kNone:
            break;
        }
        return ColumnResult::kRefused;
    });
}

bool CEditGrid::ApplySpin(int col, long row, std::uint32_t attribute, bool up)
{
    const auto result = [](bool changed) {
        return changed ? ColumnResult::kChanged : ColumnResult::kUnchanged;
    };
    // Each column steps from its own value, so channels with different levels are not made equal
    // to the clicked one.
    return ApplyToSelection(col, row, false, [&](CLUMDevice& device, CLUMChannel& chan, int) {
        switch (attribute) {
        case IDS_VAD_THRESHOLD:
            // An empty result means there is no further step in that direction; the column is then
            // refused.
            if (const auto next = StepVADThreshold(chan.GetVADThreshold(), up))
                return result(chan.SetVADThreshold(*next, true));
            return ColumnResult::kRefused;
        case IDS_CHANNEL_INPUT_GAIN:
        case IDS_CHANNEL_OUTPUT_GAIN: {
            const bool input = attribute == IDS_CHANNEL_INPUT_GAIN;
            const auto next = StepGain(input ? chan.GetInputGain() : chan.GetOutputGain(), up);
            // Both gains need a device that can adjust them; without that the columns are refused
            // even if a next step exists.
            if (!device.CanAdjustGains() || !next)
                return ColumnResult::kRefused;
            return result(input ? chan.SetInputGain(*next, true) : chan.SetOutputGain(*next, true));
        }
        default:
            return ColumnResult::kRefused;
        }
    });
}

bool CEditGrid::ApplyDropList(int col, long row, std::uint32_t attribute, long value)
{
    const auto result = [](bool changed) {
        return changed ? ColumnResult::kChanged : ColumnResult::kUnchanged;
    };
    // A negative index is no choice at all.
    if (value < 0)
        return false;
    return ApplyToSelection(col, row, false, [&](CLUMDevice& device, CLUMChannel& chan, int c) {
        // The list was the clicked column's: its choices decide what the index stands for.
        const CLUMChannel* clicked = device.GetChannel(static_cast<std::size_t>(col));
        // ApplyToColumns has already made sure that the clicked column has a channel, so the
        // pointer can be used below without a test.
        switch (attribute) {
        case IDS_DESTINATION_TYPE:
            if (value >= static_cast<long>(kDeviceTypeCount))
                return ColumnResult::kRefused;
            return result(chan.SetDestType(static_cast<std::uint8_t>(value), true));
        case IDS_DESTINATION_CHANNEL: {
            // The list holds the channels of the destination type and, after them, one entry for
            // the column's own number. If the type has 8 channels, index 5 means channel 5 for all
            // selected columns, while index 8 gives column 0 channel 0 and column 3 channel 3.
            const long ownChoice =
                static_cast<long>(GetDefaultChannelCount(clicked->GetDestType()));
            const long channel = value == ownChoice ? c : value;
            // Tested before the cast to eight bits, which would otherwise turn a large index into
            // a small, wrong channel.
            if (channel >= static_cast<long>(CLUMDevice::kChannelCount))
                return ColumnResult::kRefused;
            return result(chan.SetDestChannel(static_cast<std::uint8_t>(channel), true));
        }
        case IDS_CODING_ALGORITHM:
            return result(chan.SetCodingProfileFromParts(GetCodecStringId(static_cast<int>(value)),
                                                         chan.GetPacketTimeId(), chan.GetVADState(),
                                                         false));
        case IDS_AUDIO_PACKET: {
            // The index is turned into a packet time by the clicked channel's codec. Other columns
            // may use another codec, so the time is looked up again with theirs, and a column
            // without a matching profile is refused.
            const std::uint32_t packetTime =
                GetPacketTimeStringId(clicked->GetCodecId(), static_cast<int>(value));
            if (FindCodingProfile(chan.GetCodecId(), packetTime, chan.GetVADState() != 0, true) < 0)
                return ColumnResult::kRefused;
            return result(chan.SetCodingProfileFromParts(chan.GetCodecId(), packetTime,
                                                         chan.GetVADState(), true));
        }
        case IDS_KEYPANEL_POLLING_ID:
            return result(chan.SetKeypanelPollingID(static_cast<std::uint8_t>(value), true));
        case IDS_KEYPANEL_POLLING_BAUD_RATE:
            return result(chan.SetKeypanelPollingBaud(GetRateValue(static_cast<int>(value)), true));
        default:
            return ColumnResult::kRefused;
        }
    });
}

bool CEditGrid::ApplyCheckBox(int col, long row, std::uint32_t attribute, long state)
{
    if (attribute != IDS_VAD_STATE)
        return false;
    // The clicked box's new state goes to all selected channels, so a mixed selection ends up
    // alike; codec and packet time stay each channel's own.
    return ApplyToSelection(col, row, false, [&](CLUMDevice&, CLUMChannel& chan, int) {
        return chan.SetCodingProfileFromParts(chan.GetCodecId(), chan.GetPacketTimeId(), state != 0,
                                              false)
                   ? ColumnResult::kChanged
                   : ColumnResult::kUnchanged;
    });
}

bool CEditGrid::OnCellTypeNotify(long typeId, int col, long row, long message, long param)
{
    const std::uint32_t attribute = GetRowAttributeId(row);
    if (typeId == m_spinIndex) {
        if (message != CTN_SPIN_UP && message != CTN_SPIN_DOWN)
            return false;
        return ApplySpin(col, row, attribute, message == CTN_SPIN_UP);
    }
    if (typeId == m_dropListIndex || typeId == kDropListType) {
        // Answering false here keeps the list from opening on a cell that cannot be edited.
        if (message == CTN_DROPLIST_START)
            return IsEditableCell(col, row);
        if (message == CTN_DROPLIST_SELECT_INDEX)
            return ApplyDropList(col, row, attribute, param);
        // The cell shows what the device holds: the refresh that follows the change writes it.
        if (message == CTN_DROPLIST_SELECT)
            return false;
        return true;
    }
    if (typeId == kCheckBoxType) {
        if (message != CTN_CHECKBOX_CHANGED)
            return false;
        // False also covers the case where no selected channel changed, since unchanged columns
        // announce no refresh. The box must then be put right here.
        if (ApplyCheckBox(col, row, attribute, param))
            return true;
        // The box has already turned: show the device's value again.
        if (col >= 0 && col < GetNumberCols())
            RefreshFromDevice(kChangeChannelConfig, static_cast<std::uint16_t>(1u << col));
        return false;
    }
    return MyGrid::OnCellTypeNotify(typeId, col, row, message, param);
}

// ---- dropped text ----

int CEditGrid::OnDragEnter(const QMimeData* data)
{
    // The cell is not known yet, so only the kind of data is judged; OnDragOver decides for each
    // cell.
    return data && data->hasText() ? 1 : 0;
}

int CEditGrid::OnDragOver(const QMimeData* data, int col, long row)
{
    if (!data || !data->hasText() || !IsEditableCell(col, row))
        return 0;
    const std::uint32_t attribute = GetRowAttributeId(row);
    return IsTextAttribute(attribute) && !AcceptableText(attribute, data->text()).isNull() ? 1 : 0;
}

int CEditGrid::OnDragDrop(const QMimeData* data, int col, long row)
{
    // Repeats the test made while dragging, so the text used below is known to be acceptable for
    // this cell.
    if (OnDragOver(data, col, row) == 0)
        return 0;
    const std::uint32_t attribute = GetRowAttributeId(row);
    ApplyTextTo({col}, col, row, attribute, AcceptableText(attribute, data->text()));
    // Taken through the edit path: the control must not paste the text into cells itself.
    return 0;
}

} // namespace lumo
