/*
 * Drives a device through edits, undo, redo and discard, and checks its values and both histories
 * after the steps. Most changes go through Edit, which opens a CLUMDeviceEdit before it touches
 * the device and commits it only if a setter reported a change. The later tests use the edit
 * object directly to show which values an undo takes back, and what happens without a commit or a
 * source device.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/lumdevice.h"
#include "model/lumdeviceedit.h"

namespace lumo {
namespace {

// One user edit as the editing code makes it: record the state, change, commit when changed.
bool Edit(CLUMDevice& device, const std::string& description)
{
    // This has to come before the setters, because an undo must lead back to the values held
    // before them.
    CLUMDeviceEdit edit(&device);
    // The single | runs both setters even if the first returns true. With || the channel would
    // keep its old text and the channel check in Sequences would fail.
    const bool changed = device.SetDescription(description, true) |
                         device.GetChannel(0)->SetDescription(description, true);
    // Committing an unchanged edit would add an undo step that changes nothing visible.
    if (changed)
        edit.Commit();
    return changed;
}

struct Step
{
    char op; // 'E' edit to text, 'U' undo, 'R' redo, 'D' discard
    const char* text;
    // For 'D' this is true in the tables, since DiscardChanges gives no result to compare.
    bool result;
    const char* expected; // description afterwards
    bool canUndo, canRedo;
};

struct Sequence
{
    const char* name;
    std::vector<Step> steps;
};

TEST(UndoTest, Sequences)
{
    // Each step lists the state after it. In the second sequence "a", "b", undo, "c" leaves the
    // history "" then "a" below "c": redo fails, and two undos lead to "a" and then "". A discard
    // goes back past every edit to "" and empties both histories.
    const Sequence sequences[] = {
        {"two edits, undo, redo",
         {{'E', "a", true, "a", true, false},
          {'E', "b", true, "b", true, false},
          {'U', "", true, "a", true, true},
          {'R', "", true, "b", true, false},
          {'R', "", false, "b", true, false}}},
        {"edit after undo empties redo",
         {{'E', "a", true, "a", true, false},
          {'E', "b", true, "b", true, false},
          {'U', "", true, "a", true, true},
          {'E', "c", true, "c", true, false},
          {'R', "", false, "c", true, false},
          {'U', "", true, "a", true, true},
          {'U', "", true, "", false, true}}},
        {"undo on empty history",
         {{'U', "", false, "", false, false}, {'R', "", false, "", false, false}}},
        {"unchanged edit records nothing",
         {{'E', "a", true, "a", true, false},
          {'E', "a", false, "a", true, false},
          {'U', "", true, "", false, true}}},
        {"discard after three edits",
         {{'E', "a", true, "a", true, false},
          {'E', "b", true, "b", true, false},
          {'E', "c", true, "c", true, false},
          {'U', "", true, "b", true, true},
          {'D', "", true, "", false, false}}},
        {"discard without history keeps values", {{'D', "", true, "", false, false}}},
    };
    for (const Sequence& sequence : sequences) {
        // A new device for each sequence keeps history from leaking into the next one.
        CLUMDevice device;
        for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
            const Step& s = sequence.steps[i];
            bool result = true;
            switch (s.op) {
            case 'E':
                result = Edit(device, s.text);
                break;
            case 'U':
                result = device.Undo();
                break;
            case 'R':
                result = device.Redo();
                break;
            case 'D':
                device.DiscardChanges();
                break;
            }
            const std::string where = std::string(sequence.name) + " step " + std::to_string(i);
            EXPECT_EQ(result, s.result) << where;
            EXPECT_EQ(device.GetDescription(), s.expected) << where;
            EXPECT_EQ(device.GetChannel(0)->GetDescription(), s.expected) << where;
            EXPECT_EQ(device.CanUndo(), s.canUndo) << where;
            EXPECT_EQ(device.CanRedo(), s.canRedo) << where;
            // Equal text alone would not show that the change marks were cleared too.
            if (s.op == 'D') {
                EXPECT_FALSE(device.IsAnyChanged()) << where;
            }
        }
    }
}

TEST(UndoTest, UndoRestoresFlagsAndStatusButNotPresence)
{
    CLUMDevice device;
    device.SetFirmwareVersion("1.0");
    Edit(device, "a");
    // This runs before the next edit object exists, so the state recorded there already holds "op"
    // and the undo below keeps it.
    device.GetAuthEntry(3)->SetUser("op", true);
    {
        CLUMDeviceEdit edit(&device);
        device.GetAuthEntry(3)->SetRights(0x8003, true);
        device.SetValidHost(2, 0x0A000002, true);
        edit.Commit();
    }
    // These three calls come after the commit. The undo takes back only the firmware version;
    // presence, last seen time and download text keep their newer values.
    device.SetFirmwareVersion("2.0");
    device.MarkSeen(100);
    device.SetDownloadProgress("done", 0, 1, 1, 0);

    ASSERT_TRUE(device.Undo());
    EXPECT_FALSE(device.IsValidHostChanged(2));
    EXPECT_EQ(device.GetValidHost(2), 0u);
    EXPECT_FALSE(device.GetAuthEntry(3)->IsRightsChanged());
    EXPECT_EQ(device.GetAuthEntry(3)->GetUser(), "op"); // made outside any undo step
    EXPECT_EQ(device.GetFirmwareVersion(), "1.0");      // status travels with the snapshot
    EXPECT_TRUE(device.IsPresent());
    EXPECT_EQ(device.GetLastSeen(), 100u);
    EXPECT_EQ(device.GetDownloadText(), "done");

    // Redo brings back "2.0", which was set after the commit, so the state it restores is the one
    // held when Undo was called.
    ASSERT_TRUE(device.Redo());
    EXPECT_TRUE(device.IsValidHostChanged(2));
    EXPECT_EQ(device.GetAuthEntry(3)->GetRights(), 0x8003);
    EXPECT_EQ(device.GetFirmwareVersion(), "2.0");
    EXPECT_TRUE(device.IsPresent());
}

TEST(UndoTest, EditWithoutCommitOrSourceLeavesNoHistory)
{
    // Leaving the scope without a commit records no step, but the gateway set inside it stays.
    CLUMDevice device;
    {
        CLUMDeviceEdit edit(&device);
        device.SetGateway(0x0A0000FE, true);
    }
    EXPECT_FALSE(device.CanUndo());
    EXPECT_EQ(device.GetGateway(), 0x0A0000FEu);

    CLUMDeviceEdit orphan(nullptr);
    orphan.Commit();
    EXPECT_EQ(orphan.GetSource(), nullptr);
    device.PushUndo(nullptr);
    EXPECT_FALSE(device.CanUndo());
}

TEST(UndoTest, CommitEmptiesRedoAndClearListsEmptyHistory)
{
    CLUMDevice device;
    Edit(device, "a");
    Edit(device, "b");
    device.Undo();
    ASSERT_TRUE(device.CanRedo());
    Edit(device, "c");
    EXPECT_FALSE(device.CanRedo());
    // Clearing the history leaves the current values alone, so the description is still "c".
    device.ClearUndoList();
    EXPECT_FALSE(device.CanUndo());
    EXPECT_EQ(device.GetDescription(), "c");
    Edit(device, "d");
    // The undo of "d" supplies the redo entry that ClearRedoList then has to remove.
    device.Undo();
    device.ClearRedoList();
    EXPECT_FALSE(device.CanRedo());
}

} // namespace
} // namespace lumo
