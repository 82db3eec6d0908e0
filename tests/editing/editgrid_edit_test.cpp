// Editing channel configuration in the attribute grid: every editor over one and several
// columns makes one undo step, marks the values changed and announces the changed channels
// once; values a channel refuses do not stop the others; rights, length limits and dropped
// text go through the same path.
#include <optional>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QToolTip>

#include "comm/devicechangemask.h"
#include "editgrid_fixture.h"
#include "grid/gridarea.h"
#include "grid/gridcheckbox.h"
#include "grid/griddroplist.h"
#include "grid/gridkeys.h"
#include "grid/gridspin.h"
#include "model/ipaddress.h"
#include "model/textlimits.h"
#include "platform/uwm.h"
#include "res/stringids.h"
#include "support/pasteroutes.h"

namespace lumo::test {
namespace {

// Edits channels through the grid's own entry points for keys, cell notifications, finished edits
// and drops, and checks the result on the device instead of trusting the cells. SetUp gives all
// eight channels the same profile before the grid is made, so expected profiles can be worked out
// from a known start. Values a test later writes straight to a channel need RefreshFromDevice
// before the grid shows them. AnnouncedChannels expects exactly one message in the log, so a test
// that checks a second action clears frame.toAllFrames in between.
class EditGridEditTest : public EditGridTest
{
protected:
    void SetUp() override
    {
        EditGridTest::SetUp();
        device = UseDevice(0);
        for (int c = 0; c < 8; ++c)
            Channel(c).SetCodingProfile(0, false); // G.711µ, 10 ms, VAD
        MakeGrid();
    }

    // The one announcement of the last action: its channel mask (groups checked to be 4).
    std::uint16_t AnnouncedChannels()
    {
        // The log covers everything since it was last cleared. A second message means that an
        // action announced its columns one by one, or that an earlier action was not cleared away.
        const auto posts = frame.toAllFrames.Messages(UWM_DEVICE_CHANGED);
        EXPECT_EQ(posts.size(), 1u);
        // A failed EXPECT does not leave the function, so this return keeps posts[0] from being
        // read when there is no message.
        if (posts.size() != 1)
            return 0;
        EXPECT_EQ(posts[0].wParam, kDeviceAddress);
        // The low 16 bits say what changed and the high 16 bits hold one bit for each channel,
        // with channel 0 lowest. Columns 2 to 4 give 4 + 8 + 16 = 0x1C.
        const auto mask = static_cast<DeviceChangeMask>(posts[0].lParam);
        EXPECT_EQ(mask & 0xFFFF, kChangeChannelConfig);
        return static_cast<std::uint16_t>(mask >> 16);
    }

    // Undoes the action: true when it was exactly one undo step.
    bool UndoneInOneStep()
    {
        // The device is used under the list's lock. Undo really takes the action back, so a test
        // can check the old values afterwards.
        CAutoLock lock(GlobalDeviceList().GetLock());
        return device->Undo() && !device->CanUndo();
    }

    // Selects the columns of one attribute row and then presses a key, the way a user edits
    // several channels at once. OnCharDown takes the key by pointer and is therefore given a local
    // copy.
    void TypeChar(std::uint32_t attribute, int first, int last, unsigned ch)
    {
        SelectColumns(attribute, first, last);
        unsigned key = ch;
        grid->OnCharDown(&key, 0);
    }

    // Plays the part of a control inside a cell, such as a spin button or drop list, that reports
    // to the grid. The result tells whether the grid acted on the message.
    bool Notify(std::uint32_t attribute, int col, long typeId, long message, long param)
    {
        return grid->OnCellTypeNotify(typeId, col, RowOf(attribute), message, param);
    }

    // Null when the grid has no edit control or when it is not a QLineEdit.
    QLineEdit* Editor() { return qobject_cast<QLineEdit*>(grid->GetEditCtrl()); }

    CLUMDevice* device = nullptr;
};

TEST_F(EditGridEditTest, TypedDescriptionGoesToEverySelectedColumnAsOneStep)
{
    // The typed key opens the editor and is already its first character, so inserting "ooth"
    // completes "Booth".
    TypeChar(IDS_CHANNEL_DESCRIPTION, 2, 4, 'B');
    ASSERT_TRUE(grid->IsEditing());
    Editor()->insert(QStringLiteral("ooth"));
    grid->EditCtrlFinished(Editor()->text(), false, false, 0, 0);
    EXPECT_FALSE(grid->IsEditing());
    for (int c : {2, 3, 4}) {
        EXPECT_EQ(Channel(c).GetDescription(), "Booth") << c;
        EXPECT_TRUE(Channel(c).IsDescriptionChanged()) << c;
    }
    // The column beside the selection has to stay empty, which shows that the text went to columns
    // 2 to 4 and no further.
    EXPECT_EQ(Channel(1).GetDescription(), "");
    EXPECT_EQ(AnnouncedChannels(), 0x1C);
    EXPECT_TRUE(UndoneInOneStep());
    EXPECT_EQ(Channel(3).GetDescription(), "");
}

TEST_F(EditGridEditTest, UnchangedTextStillAnnouncesEverySelectedColumn)
{
    Channel(0).SetDescription("same", false);
    Channel(1).SetDescription("same", false);
    SelectColumns(IDS_CHANNEL_DESCRIPTION, 0, 1);
    grid->StartEdit();
    // Committing the text that both channels already hold still announces them, as 0x3 for columns
    // 0 and 1, but records no undo step.
    grid->EditCtrlFinished(QStringLiteral("same"), false, false, 0, 0);
    EXPECT_EQ(AnnouncedChannels(), 0x3);
    CAutoLock lock(GlobalDeviceList().GetLock());
    EXPECT_FALSE(device->CanUndo());
}

TEST_F(EditGridEditTest, DestinationAddressTakesTheListedDevicesType)
{
    // A device of type 3 is listed under 10.0.0.9. Committing that address as a destination has to
    // set the channels' destination type to 3 as well, within the same undo step.
    AddDevice(3, 0x0A000009);
    TypeChar(IDS_DESTINATION_IP_ADDRESS, 0, 1, '1');
    ASSERT_TRUE(grid->IsEditing());
    // The text passed here is what gets committed. The '1' typed before merely opened the editor.
    grid->EditCtrlFinished(QStringLiteral("10.0.0.9"), false, false, 0, 0);
    for (int c : {0, 1}) {
        EXPECT_EQ(Channel(c).GetDestIPAddress(), 0x0A000009u);
        EXPECT_EQ(Channel(c).GetDestType(), 3);
        EXPECT_TRUE(Channel(c).IsDestTypeChanged());
    }
    EXPECT_EQ(AnnouncedChannels(), 0x3);
    EXPECT_TRUE(UndoneInOneStep());
}

TEST_F(EditGridEditTest, InvalidAddressKeepsTheEditorOpenAndTheDeviceUntouched)
{
    const long row = RowOf(IDS_DESTINATION_IP_ADDRESS);
    grid->GotoCell(0, row);
    grid->StartEdit();
    // The result 0 means that the edit has not ended: 300 is too large for a part of an address,
    // so the text stays open for correction.
    EXPECT_EQ(grid->EditCtrlFinished(QStringLiteral("10.0.300.1"), false, false, 0, 0), 0);
    EXPECT_TRUE(grid->IsEditing());
    EXPECT_EQ(Channel(0).GetDestIPAddress(), 0u);
    EXPECT_TRUE(frame.toAllFrames.Messages().empty());
    auto* box = grid->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Invalid IP Address"));
    EXPECT_EQ(box->icon(), QMessageBox::Critical);

    // Whatever the box waits for, the grid may go meanwhile (a rebuild): it takes the box.
    QPointer<QMessageBox> watched(box);
    // The box is a child of the grid and is destroyed with it, at which point the QPointer turns
    // null.
    grid.reset();
    EXPECT_TRUE(watched.isNull());
}

// What the cell editor holds is the device's that the grid showed when the edit began: the
// grid's owner showing another device by the time the edit ends, nothing is written to either
// device and the cell shows the device's own value again.
TEST_F(EditGridEditTest, TypingIsTheDevicesTheEditBeganFor)
{
    TypeChar(IDS_CHANNEL_DESCRIPTION, 0, 0, 'B');
    ASSERT_TRUE(grid->HoldsTyping());
    CLUMDevice* other = AddDevice(0, 0x0A000002);
    // The frame now answers with the other device while the editor still holds text typed for the
    // first one.
    frame.device = other;
    EXPECT_EQ(grid->EditCtrlFinished(Editor()->text(), false, false, 0, 0), 1) << "ended";
    EXPECT_FALSE(grid->IsEditing());
    // Work still queued is carried out before the checks, so that a late write to either device
    // would be noticed.
    QApplication::processEvents();
    EXPECT_EQ(device->GetChannel(0)->GetDescription(), "");
    EXPECT_EQ(other->GetChannel(0)->GetDescription(), "");
    EXPECT_FALSE(other->IsAnyChanged());
    EXPECT_TRUE(frame.toAllFrames.Messages(UWM_DEVICE_CHANGED).empty());
    EXPECT_EQ(Text(IDS_CHANNEL_DESCRIPTION, 0), QString());
}

// Before the grid goes or shows another device: text the cell takes is committed to the device;
// text it refuses is taken back without the grid's own message about it. Taken back on purpose,
// nothing is written, whatever the text.
TEST_F(EditGridEditTest, SettlingCommitsWhatTheCellTakesAndTakesBackTheRest)
{
    struct Case
    {
        const char* name;
        std::uint32_t attribute;
        unsigned first;
        QString rest;
        bool takes;
    };
    const Case cases[] = {
        {"description", IDS_CHANNEL_DESCRIPTION, 'B', QStringLiteral("ooth"), true},
        {"a whole address", IDS_DESTINATION_IP_ADDRESS, '1', QStringLiteral("0.0.0.9"), true},
        {"half an address", IDS_DESTINATION_IP_ADDRESS, '1', QStringLiteral("0.0"), false},
    };
    // Each text is first settled and then taken back. In the second round even text the cell would
    // accept must not reach the device.
    for (const bool takeBack : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << (takeBack ? ", taken back" : ""));
            // The values from before the edit are kept because they are the expected result
            // whenever nothing is written.
            const std::string description = Channel(0).GetDescription();
            const std::uint32_t destination = Channel(0).GetDestIPAddress();
            frame.toAllFrames.Clear();
            TypeChar(c.attribute, 0, 0, c.first);
            ASSERT_TRUE(grid->IsEditing());
            Editor()->insert(c.rest);
            EXPECT_TRUE(grid->HoldsTyping());
            if (takeBack)
                grid->TakeBackTyping();
            else
                EXPECT_EQ(grid->SettleTyping(), c.takes);
            // Queued work runs first, so a message box opened with a delay would be found as well.
            QApplication::processEvents();
            EXPECT_FALSE(grid->IsEditing());
            EXPECT_FALSE(grid->HoldsTyping());
            EXPECT_EQ(grid->findChild<QMessageBox*>(), nullptr) << "no word of the grid's";
            // A write needs both conditions: the cell accepts the text, and it was not taken back.
            const bool written = c.takes && !takeBack;
            EXPECT_EQ(!frame.toAllFrames.Messages(UWM_DEVICE_CHANGED).empty(), written);
            if (c.attribute == IDS_CHANNEL_DESCRIPTION)
                EXPECT_EQ(Channel(0).GetDescription(), written ? "Booth" : description);
            else
                EXPECT_EQ(Channel(0).GetDestIPAddress(), written ? 0x0A000009u : destination);
            // Dropping the changes keeps the "Booth" or the address of this pass from becoming the
            // starting value of the next.
            CAutoLock lock(GlobalDeviceList().GetLock());
            device->DiscardChanges();
        }
    }
}

TEST_F(EditGridEditTest, EditorsHoldTheirLengthLimitsForPastedText)
{
    SelectColumns(IDS_CHANNEL_DESCRIPTION, 0, 0);
    grid->StartEdit();
    ASSERT_NE(Editor(), nullptr);
    // With everything selected, the insertion replaces the content, so the full length limit is
    // available to the new text.
    Editor()->selectAll();
    Editor()->insert(QString(100, QChar('x'))); // what a paste does
    EXPECT_EQ(Editor()->text().size(), static_cast<qsizetype>(kMaxDescriptionLength));
    grid->EditCtrlFinished(Editor()->text(), false, false, 0, 0);
    // Of the 100 characters inserted, 63 reach the device. The editor has already cut them, so the
    // commit has nothing to refuse.
    EXPECT_EQ(Channel(0).GetDescription().size(), 63u);

    SelectColumns(IDS_DESTINATION_IP_ADDRESS, 0, 0);
    grid->StartEdit();
    Editor()->insert(QStringLiteral("192.168.100.100.5"));
    EXPECT_EQ(Editor()->text().size(), static_cast<qsizetype>(kMaxIPAddressTextLength));
    // The second argument being true cancels the edit, so the shortened address is not written and
    // the text passed along does not matter.
    grid->EditCtrlFinished(QString(), true, false, 0, 0);

    // Typed keys: digits and dots only, up to the limit.
    Editor()->clear();
    // The check for single keys is called directly with the edit control, which is still there
    // after the cancelled edit. It takes the key by pointer.
    unsigned letter = 'a';
    unsigned digit = '1';
    EXPECT_FALSE(grid->OnEditVerify(0, RowOf(IDS_DESTINATION_IP_ADDRESS), Editor(), &letter));
    EXPECT_TRUE(grid->OnEditVerify(0, RowOf(IDS_DESTINATION_IP_ADDRESS), Editor(), &digit));
}

TEST_F(EditGridEditTest, APasteIntoAnAddressIsOneWholeAddressAndIntoADescriptionAsTyped)
{
    struct Case
    {
        const char* name;
        std::uint32_t attribute;
        QString pasted;
        std::optional<QString> text; // the editor's afterwards; none: refused
    };
    const std::uint32_t address = IDS_DESTINATION_IP_ADDRESS;
    const std::uint32_t description = IDS_CHANNEL_DESCRIPTION;
    // An address is taken whole or refused, whereas a description takes the first line, without
    // control characters and cut to length. Four characters are already there, so 59 of the 100
    // still fit below the limit of 63. The string with control characters is split in two because
    // in one piece the B would be read as a further hex digit of \x01.
    const Case cases[] = {
        {"an address", address, "172.16.0.9", "172.16.0.9"},
        {"an address with blanks and its line end", address, " 10.1.2.6\r\n", "10.1.2.6"},
        {"an address with its prefix length", address, "10.0.0.1/24", std::nullopt},
        {"two addresses", address, "10.1.2.6\n10.1.2.7", std::nullopt},
        {"an address too many", address, "192.168.100.100.5", std::nullopt},
        {"text", address, "abc", std::nullopt},
        {"an empty clipboard", address, "", std::nullopt},
        {"a description", description, " Left\nRight", "Desk Left"},
        {"control characters", description,
         "\tA\x01"
         "B",
         "DeskAB"},
        {"more than a description holds", description, QString(100, QChar('x')),
         QStringLiteral("Desk") + QString(kMaxDescriptionLength - 4, QChar('x'))},
    };
    test::PasteRoutes pastes;
    for (const auto& [route, paste] : pastes.Routes()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(route + ": " + c.name);
            SelectColumns(c.attribute, 0, 0);
            // StartEdit returns 0 when the editor has opened. Without it Editor() could not be
            // used below.
            ASSERT_EQ(grid->StartEdit(), 0);
            const QString before =
                c.attribute == address ? QStringLiteral("10.0.0.1") : QStringLiteral("Desk");
            // setText leaves the cursor at the end, so a pasted description is added behind
            // "Desk". A pasted address replaces the old one instead.
            Editor()->setText(before);
            pastes.beeps = 0;

            paste(Editor(), c.pasted);
            // A refused case has no text of its own and is compared with the text from before the
            // paste.
            EXPECT_EQ(Editor()->text().toStdString(), c.text.value_or(before).toStdString());
            EXPECT_EQ(pastes.beeps, c.text ? 0 : 1);
            // Neither an accepted nor a refused paste may end the edit. It is then cancelled, so
            // nothing of this case goes to the device.
            EXPECT_TRUE(grid->IsEditing());
            grid->EditCtrlFinished(QString(), true, false, 0, 0);
        }
    }
    // The address taken goes to the device when the edit ends.
    SelectColumns(address, 0, 0);
    grid->StartEdit();
    QGuiApplication::clipboard()->setText(QStringLiteral("10.1.2.6\n"));
    // Presses the first key combination the platform binds to pasting, so this last part goes from
    // the clipboard through the editor to the device. The line end in the clipboard text has to be
    // dropped on the way.
    test::PressKeyCombinationAt(Editor(), QKeySequence::keyBindings(QKeySequence::Paste)[0][0]);
    grid->EditCtrlFinished(Editor()->text(), false, false, 0, 0);
    EXPECT_EQ(Channel(0).GetDestIPAddress(), 0x0A010206u);
}

TEST_F(EditGridEditTest, KeysStartTheRightEditor)
{
    const auto typeOn = [&](std::uint32_t attribute, unsigned ch) {
        // An edit left open by the previous call is cancelled first. Otherwise IsEditing would
        // report that one instead of what this key did.
        grid->EditCtrlFinished(QString(), true, false, 0, 0);
        SelectColumns(attribute, 0, 0);
        unsigned key = ch;
        grid->OnCharDown(&key, 0);
        return grid->IsEditing();
    };
    // Tab and '%' do not open the description, although '%' is a printable character. A letter
    // does, and becomes the first text.
    EXPECT_FALSE(typeOn(IDS_CHANNEL_DESCRIPTION, '\t'));
    EXPECT_FALSE(typeOn(IDS_CHANNEL_DESCRIPTION, '%'));
    EXPECT_TRUE(typeOn(IDS_CHANNEL_DESCRIPTION, 'q'));
    EXPECT_EQ(Editor()->text(), QStringLiteral("q"));
    // The address cell accepts a digit as an opening key but not a letter, in line with what its
    // editor lets through.
    EXPECT_FALSE(typeOn(IDS_DESTINATION_IP_ADDRESS, 'q'));
    EXPECT_TRUE(typeOn(IDS_DESTINATION_IP_ADDRESS, '7'));
    EXPECT_EQ(Editor()->text(), QStringLiteral("7"));
    // Enter opens the editor on the present value instead of typing a character. The "-" stands
    // for no address, so the editor starts empty.
    EXPECT_TRUE(typeOn(IDS_DESTINATION_IP_ADDRESS, '\r'));
    EXPECT_EQ(Editor()->text(), QString()); // the cell showed "-"
    // The connection state cannot be edited, so even a digit opens nothing.
    EXPECT_FALSE(typeOn(IDS_CONNECTION_STATE, '1'));
    grid->EditCtrlFinished(QString(), true, false, 0, 0);
}

TEST_F(EditGridEditTest, DeleteClearsAndF3ShowsTheDestination)
{
    Channel(0).SetDescription("old", false);
    Channel(1).SetDestIPAddress(0x0A000005, false);
    // The two values were written behind the grid's back. The refresh brings the cells in line
    // before keys act on them.
    grid->RefreshFromDevice(kAll, kAll);
    SelectColumns(IDS_CHANNEL_DESCRIPTION, 0, 0);
    unsigned del = VK_DELETE;
    // Delete works on the selected cell without opening an editor, and the emptied description
    // counts as changed.
    grid->OnKeyDown(&del, 0);
    EXPECT_EQ(Channel(0).GetDescription(), "");
    EXPECT_TRUE(Channel(0).IsDescriptionChanged());

    SelectColumns(IDS_DESTINATION_IP_ADDRESS, 1, 1);
    // The codes of the function keys follow one another, so two after F1 is F3.
    unsigned f3 = VK_F1 + 2;
    grid->OnKeyDown(&f3, 0);
    EXPECT_TRUE(frame.toFrame.WaitFor(UWM_SHOW_DEVICE, 0x0A000005, 0));
    // The selection is still on the address, so Delete now clears that: 0 is the value for no
    // destination.
    grid->OnKeyDown(&del, 0);
    EXPECT_EQ(Channel(1).GetDestIPAddress(), 0u);

    // Nothing while Shift is held.
    ScopedGridKeyboard shift(Qt::ShiftModifier);
    Channel(0).SetDescription("kept", true);
    grid->RefreshFromDevice(kAll, kAll);
    SelectColumns(IDS_CHANNEL_DESCRIPTION, 0, 0);
    grid->OnKeyDown(&del, 0);
    EXPECT_EQ(Channel(0).GetDescription(), "kept");
}

// Changing the codec keeps a channel's packet time and voice activity detection where the new
// codec has such a profile. Where the packet time is missing, the detection setting is kept and
// the last profile with that setting is chosen.
TEST_F(EditGridEditTest, CodecKeyKeepsEachChannelsPacketTimeWhereItCan)
{
    Channel(1).SetCodingProfile(2, false);  // G.711µ 30 ms VAD: G.729A has no 30 ms
    Channel(2).SetCodingProfile(10, false); // G.711a 20 ms without VAD
    grid->RefreshFromDevice(kAll, kAll);
    TypeChar(IDS_CODING_ALGORITHM, 0, 2, '9');
    EXPECT_EQ(Channel(0).GetCodingProfile(), 12); // G.729A 10 ms VAD
    EXPECT_EQ(Channel(1).GetCodingProfile(), 15); // the last G.729A with VAD
    EXPECT_EQ(Channel(2).GetCodingProfile(), 17); // G.729A 20 ms without VAD
    // All three columns changed, so bits 0 to 2 are set. The replaced packet time of channel 1
    // counts as a change like the others, not as a refusal.
    EXPECT_EQ(AnnouncedChannels(), 0x7);
    EXPECT_TRUE(UndoneInOneStep());
}

TEST_F(EditGridEditTest, PacketTimeKeySkipsChannelsWhoseCodecLacksIt)
{
    Channel(1).SetCodingProfile(26, false); // G.723.1 (6.3k) 30 ms
    Channel(2).SetCodingProfile(27, false); // G.723.1 (6.3k) 60 ms
    grid->RefreshFromDevice(kAll, kAll);
    // The key asks for 20 ms. The profiles of channels 1 and 2 belong to a codec with 30 and 60
    // ms, so both have to stay as they are instead of moving to the nearest time.
    TypeChar(IDS_AUDIO_PACKET, 0, 2, '2');
    EXPECT_EQ(Channel(0).GetCodingProfile(), 1); // G.711µ 20 ms
    EXPECT_EQ(Channel(1).GetCodingProfile(), 26);
    EXPECT_EQ(Channel(2).GetCodingProfile(), 27);
    // Skipped channels are left out of the announcement and named in a tooltip instead. Names
    // count from one, so columns 1 and 2 appear as Channel 2 and Channel 3.
    EXPECT_EQ(AnnouncedChannels(), 0x1);
    // The channels left as they were are named.
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("Channel 2, Channel 3")))
        << QToolTip::text().toStdString();

    frame.toAllFrames.Clear();
    // Pressing '3' on the same codec succeeds: 30 ms exists there, and profile 27 becomes 26.
    TypeChar(IDS_AUDIO_PACKET, 2, 2, '3');
    EXPECT_EQ(Channel(2).GetCodingProfile(), 26);
    frame.toAllFrames.Clear();
    TypeChar(IDS_AUDIO_PACKET, 0, 0, '4'); // 40 ms is not a G.711µ packet time
    EXPECT_EQ(Channel(0).GetCodingProfile(), 1);
    // When the one selected column refuses the value, nothing is announced at all, not even an
    // empty mask.
    EXPECT_TRUE(frame.toAllFrames.Messages().empty());
}

TEST_F(EditGridEditTest, ARefusedChannelDoesNotStopTheOthers)
{
    Channel(0).SetDestType(0, false); // 8 channels: no "Channel 9"
    Channel(1).SetDestType(4, false);
    Channel(2).SetDestType(4, false);
    grid->RefreshFromDevice(kAll, kAll);
    // The key '9' means Channel 9, which is stored as 8 because stored channels count from zero.
    // Destination type 0 ends at Channel 8, while type 4 has the ninth.
    TypeChar(IDS_DESTINATION_CHANNEL, 0, 2, '9');
    EXPECT_EQ(Channel(0).GetDestChannel(), 0);
    EXPECT_FALSE(Channel(0).IsDestChannelChanged());
    EXPECT_EQ(Channel(1).GetDestChannel(), 8);
    EXPECT_EQ(Channel(2).GetDestChannel(), 8);
    // Bits 1 and 2 stand for the two columns that accepted the value. The first column is missing
    // here and is named in the tooltip as Channel 1.
    EXPECT_EQ(AnnouncedChannels(), 0x6);
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("Channel 1")));
    EXPECT_TRUE(UndoneInOneStep());

    // "d" picks each column's own channel.
    frame.toAllFrames.Clear();
    // The same key gives a different value in each column, 4 and 5, so the value has to be worked
    // out for each channel and not once for the selection.
    TypeChar(IDS_DESTINATION_CHANNEL, 4, 5, 'd');
    EXPECT_EQ(Channel(4).GetDestChannel(), 4);
    EXPECT_EQ(Channel(5).GetDestChannel(), 5);
    EXPECT_EQ(AnnouncedChannels(), 0x30);
}

TEST_F(EditGridEditTest, OtherSingleKeys)
{
    struct Case
    {
        std::uint32_t attribute;
        unsigned key;
        std::function<int(CLUMChannel&)> value;
        int expected;
    };
    device->SetType(2);
    device->SetLocalMode(0); // remote mode: keypanels are not offered
    // The grid is made again because type and mode decide which choices it offers. The one from
    // SetUp was built before they were set.
    MakeGrid();
    // A key is a shortcut for a choice and not a digit of the value: '5' gives a threshold of -10,
    // '0' a polling ID of 10 and '7' a rate of 76800. The cases run on one device, so the value
    // set by one is the starting point of the next with the same attribute.
    const Case cases[] = {
        {IDS_DESTINATION_TYPE, 'c', [](CLUMChannel& ch) { return ch.GetDestType(); }, 3},
        {IDS_DESTINATION_TYPE, '1', [](CLUMChannel& ch) { return ch.GetDestType(); }, 3},
        {IDS_VAD_THRESHOLD, '5', [](CLUMChannel& ch) { return ch.GetVADThreshold(); }, -10},
        {IDS_VAD_THRESHOLD, 'A', [](CLUMChannel& ch) { return ch.GetVADThreshold(); }, 32767},
        {IDS_KEYPANEL_POLLING_ID, '0', [](CLUMChannel& ch) { return ch.GetKeypanelPollingID(); },
         10},
        {IDS_KEYPANEL_POLLING_ID, '-', [](CLUMChannel& ch) { return ch.GetKeypanelPollingID(); },
         0},
        {IDS_KEYPANEL_POLLING_BAUD_RATE, '7',
         [](CLUMChannel& ch) { return static_cast<int>(ch.GetKeypanelPollingBaud()); }, 76800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attribute << " '" << static_cast<char>(c.key) << "'");
        // Two columns are selected for each key, so every shortcut is also checked to reach the
        // whole selection.
        TypeChar(c.attribute, 3, 4, c.key);
        EXPECT_EQ(c.value(Channel(3)), c.expected);
        EXPECT_EQ(c.value(Channel(4)), c.expected);
    }
}

TEST_F(EditGridEditTest, SpinButtonsStepEachChannelFromItsOwnValue)
{
    Channel(0).SetVADThreshold(32767, false);
    Channel(1).SetVADThreshold(10, false);
    Channel(2).SetVADThreshold(0, false);
    grid->RefreshFromDevice(kAll, kAll);
    SelectColumns(IDS_VAD_THRESHOLD, 0, 2);
    // One step up, three outcomes: 32767 comes before the lowest number and moves to -20, 10 is
    // the upper end and stays, and 0 becomes 1. Stepping all columns from the clicked one would
    // set them all to -20.
    EXPECT_TRUE(Notify(IDS_VAD_THRESHOLD, 0, grid->GetSpinTypeIndex(), CTN_SPIN_UP, 0));
    EXPECT_EQ(Channel(0).GetVADThreshold(), -20);
    EXPECT_EQ(Channel(1).GetVADThreshold(), 10);
    EXPECT_EQ(Channel(2).GetVADThreshold(), 1);
    // Bits 0 and 2 are set. Channel 1 was at its end already and is not announced.
    EXPECT_EQ(AnnouncedChannels(), 0x5);
    EXPECT_TRUE(UndoneInOneStep());

    frame.toAllFrames.Clear();
    SelectColumns(IDS_VAD_THRESHOLD, 0, 0);
    // The undo above put channel 0 back to 32767, so it is set to the lowest number again for the
    // step down, which has to lead to 32767.
    Channel(0).SetVADThreshold(-20, false);
    EXPECT_TRUE(Notify(IDS_VAD_THRESHOLD, 0, grid->GetSpinTypeIndex(), CTN_SPIN_DOWN, 0));
    EXPECT_EQ(Channel(0).GetVADThreshold(), 32767);
    // A message code the spin handling does not know is reported as not handled.
    EXPECT_FALSE(Notify(IDS_VAD_THRESHOLD, 0, grid->GetSpinTypeIndex(), 99, 0));

    // Gains only where the device can adjust them.
    device->SetCapabilities(CAN_ADJUST_GAINS);
    Channel(3).SetInputGain(13, false);
    grid->RefreshFromDevice(kAll, kAll);
    SelectColumns(IDS_CHANNEL_INPUT_GAIN, 3, 3);
    // The step from 13 to 14 reaches the end of the range. The next one changes no selected
    // channel and so returns false, unlike the threshold step above, where one column at its end
    // did not matter as others moved.
    EXPECT_TRUE(Notify(IDS_CHANNEL_INPUT_GAIN, 3, grid->GetSpinTypeIndex(), CTN_SPIN_UP, 0));
    EXPECT_EQ(Channel(3).GetInputGain(), 14);
    EXPECT_FALSE(Notify(IDS_CHANNEL_INPUT_GAIN, 3, grid->GetSpinTypeIndex(), CTN_SPIN_UP, 0));
    EXPECT_EQ(Channel(3).GetInputGain(), 14);
}

TEST_F(EditGridEditTest, DropListChoicesApplyToTheSelectedColumns)
{
    const long list = grid->GetDropListTypeIndex();
    SelectColumns(IDS_DESTINATION_TYPE, 0, 1);
    // The last argument is the position in the list. It is applied to both selected columns,
    // although the message comes from column 0 alone.
    EXPECT_TRUE(Notify(IDS_DESTINATION_TYPE, 0, list, CTN_DROPLIST_SELECT_INDEX, 4));
    EXPECT_EQ(Channel(0).GetDestType(), 4);
    EXPECT_EQ(Channel(1).GetDestType(), 4);
    EXPECT_EQ(AnnouncedChannels(), 0x3);
    // The cell keeps showing what the device holds until the refresh writes it.
    QString chosen = QStringLiteral(" LUMO-Osprey");
    EXPECT_FALSE(
        Notify(IDS_DESTINATION_TYPE, 0, list, CTN_DROPLIST_SELECT, DropListParam(&chosen)));

    // "<default>" is the last choice of the clicked column's list: each column its own channel.
    frame.toAllFrames.Clear();
    // Type 0 has eight channels at list positions 0 to 7, so position 8 is the entry behind them.
    // The type has to be set first, since the length of the list depends on it.
    Channel(5).SetDestType(0, false);
    SelectColumns(IDS_DESTINATION_CHANNEL, 5, 5);
    EXPECT_TRUE(Notify(IDS_DESTINATION_CHANNEL, 5, list, CTN_DROPLIST_SELECT_INDEX, 8));
    // The entry gives the column's own channel, 5, and not the position 8 that was passed.
    EXPECT_EQ(Channel(5).GetDestChannel(), 5);

    SelectColumns(IDS_CODING_ALGORITHM, 6, 7);
    EXPECT_TRUE(Notify(IDS_CODING_ALGORITHM, 6, list, CTN_DROPLIST_SELECT_INDEX, 4));
    EXPECT_EQ(Channel(6).GetCodecId(), 2237u); // the fifth codec of the list
    EXPECT_EQ(Channel(7).GetCodecId(), 2237u);

    // A packet time picked from the clicked column's list; a column without it keeps its own.
    Channel(5).SetCodingProfile(12, false); // G.729A 10 ms
    SelectColumns(IDS_AUDIO_PACKET, 4, 5);
    // Position 2 is looked up among the packet times of column 4 and means 30 ms. Column 5 has no
    // such time with its codec, so its profile 12 remains instead of taking whatever is third in
    // its own list.
    EXPECT_TRUE(Notify(IDS_AUDIO_PACKET, 4, list, CTN_DROPLIST_SELECT_INDEX, 2)); // 30 ms
    EXPECT_EQ(Channel(4).GetCodingProfile(), 2);
    EXPECT_EQ(Channel(5).GetCodingProfile(), 12);
}

TEST_F(EditGridEditTest, CheckBoxSetsVoiceActivityDetection)
{
    SelectColumns(IDS_VAD_STATE, 0, 1);
    // The last argument is the new state of the box, here 0 for off. Codec and packet time stay,
    // so profile 0 becomes 3.
    EXPECT_TRUE(Notify(IDS_VAD_STATE, 0, CGridCtrl::kCheckBoxType, CTN_CHECKBOX_CHANGED, 0));
    EXPECT_EQ(Channel(0).GetCodingProfile(), 3); // G.711µ 10 ms without VAD
    EXPECT_EQ(Channel(1).GetCodingProfile(), 3);
    EXPECT_EQ(AnnouncedChannels(), 0x3);
    // 54 is not a code the check box handling knows, so the grid leaves it alone.
    EXPECT_FALSE(Notify(IDS_VAD_STATE, 0, CGridCtrl::kCheckBoxType, 54, 1));

    // A box turned where nothing may change shows the device's value again.
    frame.LogIn(FakeFrameContext::kReadRight);
    const long row = RowOf(IDS_VAD_STATE);
    // Sets the cell to 0 by hand, since a real box has already turned when its message arrives.
    // The refusal therefore has to restore the 1 that matches the device, or cell and device would
    // disagree.
    grid->QuickSetNumber(4, row, 0);
    EXPECT_FALSE(Notify(IDS_VAD_STATE, 4, CGridCtrl::kCheckBoxType, CTN_CHECKBOX_CHANGED, 0));
    EXPECT_EQ(Cell(IDS_VAD_STATE, 4).GetNumber(), 1.0);
    EXPECT_EQ(Channel(4).GetCodingProfile(), 0);
}

TEST_F(EditGridEditTest, ALoginThatMayOnlyReadChangesNothing)
{
    frame.LogIn(FakeFrameContext::kReadRight);
    // The address gives F3 something to show at the end. It is set on the device directly, where
    // the login's rights play no part.
    Channel(0).SetDestIPAddress(0x0A000007, false);
    grid->RefreshFromDevice(kAll, kAll);
    // A shortcut key, an opened editor, a spin button and a drop list are tried in turn, because
    // each reaches the device from its own entry point and each has to refuse.
    TypeChar(IDS_CODING_ALGORITHM, 0, 0, '9');
    TypeChar(IDS_CHANNEL_DESCRIPTION, 0, 0, 'x');
    EXPECT_FALSE(grid->IsEditing());
    SelectColumns(IDS_VAD_THRESHOLD, 0, 0);
    EXPECT_FALSE(Notify(IDS_VAD_THRESHOLD, 0, grid->GetSpinTypeIndex(), CTN_SPIN_UP, 0));
    EXPECT_FALSE(Notify(IDS_DESTINATION_TYPE, 0, grid->GetDropListTypeIndex(),
                        CTN_DROPLIST_SELECT_INDEX, 3));
    EXPECT_EQ(Channel(0).GetCodingProfile(), 0);
    EXPECT_EQ(Channel(0).GetDestType(), 0);
    // No attempt may announce anything, since a message would make others reload a device that did
    // not change.
    EXPECT_TRUE(frame.toAllFrames.Messages().empty());
    // F3 still finds the destination.
    SelectColumns(IDS_DESTINATION_IP_ADDRESS, 0, 0);
    unsigned f3 = VK_F1 + 2;
    grid->OnKeyDown(&f3, 0);
    EXPECT_EQ(frame.toFrame.Count(UWM_SHOW_DEVICE), 1u);
}

TEST_F(EditGridEditTest, DroppedTextGoesThroughTheEditPath)
{
    QMimeData data;
    data.setText(QStringLiteral("Dropped\tinto\nthe grid"));
    const long descriptionRow = RowOf(IDS_CHANNEL_DESCRIPTION);
    // 1 means the cell would take the text. The connection state takes none, and the address row
    // refuses because this text is not an address.
    EXPECT_EQ(grid->OnDragOver(&data, 2, descriptionRow), 1);
    EXPECT_EQ(grid->OnDragOver(&data, 2, RowOf(IDS_CONNECTION_STATE)), 0);
    EXPECT_EQ(grid->OnDragOver(&data, 2, RowOf(IDS_DESTINATION_IP_ADDRESS)), 0);

    // A real drop on the cell area: the device gets the first line, no cell is written around
    // it.
    grid->show();
    GridRect rect;
    ASSERT_EQ(grid->GetCellRect(2, descriptionRow, &rect), 0);
    // Three pixels in from the corner lie inside the cell and off its border, so the drop is
    // assigned to column 2 of the description row.
    const QPoint point(rect.left + 3, rect.top + 3);
    // An accepted enter event comes before a drop, so both are sent to the area in that order.
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->GetArea(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->GetArea(), &drop);
    // The text ends at the line break and the tab stays in it.
    EXPECT_EQ(Channel(2).GetDescription(), "Dropped\tinto");
    EXPECT_TRUE(Channel(2).IsDescriptionChanged());
    EXPECT_EQ(AnnouncedChannels(), 0x4);
    // Tab and line break would separate columns and rows if the text were spread over cells. The
    // neighbour to the right and the cell below are checked to be untouched.
    EXPECT_EQ(Text(IDS_CHANNEL_DESCRIPTION, 3), QString());
    EXPECT_EQ(grid->QuickGetText(2, descriptionRow + 1), QStringLiteral(" LUMO-Rook"));
    EXPECT_TRUE(UndoneInOneStep());

    // Long text is cut to the field's limit; an address must be one.
    data.setText(QString(80, QChar('y')));
    grid->OnDragDrop(&data, 1, descriptionRow);
    EXPECT_EQ(Channel(1).GetDescription().size(), 63u);
    data.setText(QStringLiteral(" 10.1.2.3 "));
    // Blanks around an address are removed before it is read. The result is 0 although the address
    // was taken, so the check that counts is the device value below.
    EXPECT_EQ(grid->OnDragDrop(&data, 1, RowOf(IDS_DESTINATION_IP_ADDRESS)), 0);
    EXPECT_EQ(Channel(1).GetDestIPAddress(), 0x0A010203u);
    data.setText(QStringLiteral("10.1.2.3.4"));
    // Five parts are not an address, so it is already refused while hovering, before any drop.
    EXPECT_EQ(grid->OnDragOver(&data, 1, RowOf(IDS_DESTINATION_IP_ADDRESS)), 0);
    data.setText(QStringLiteral("10.1.2.6\n10.1.2.7"));
    EXPECT_EQ(grid->OnDragOver(&data, 1, RowOf(IDS_DESTINATION_IP_ADDRESS)), 0)
        << "dropped as pasted: not the first of two addresses";

    // Nothing for a login that may not write.
    frame.LogIn(FakeFrameContext::kReadRight);
    data.setText(QStringLiteral("no"));
    // The drop is delivered without a preceding OnDragOver, so the refusal has to come from the
    // drop handling itself.
    grid->OnDragDrop(&data, 4, descriptionRow);
    EXPECT_EQ(Channel(4).GetDescription(), "");
}

TEST_F(EditGridEditTest, NoDeviceNoChange)
{
    // The frame has no device just for the key press, which would otherwise set a new codec. The
    // device is put back before the checks, which have to find profile 0 and no message.
    frame.device = nullptr;
    TypeChar(IDS_CODING_ALGORITHM, 0, 0, '9');
    frame.device = device;
    EXPECT_TRUE(frame.toAllFrames.Messages().empty());
    EXPECT_EQ(Channel(0).GetCodingProfile(), 0);
}

} // namespace
} // namespace lumo::test
