// A row of a page's list opened for typing, in a main window on a fake device: opening it is no
// change, and the keys of undo and redo in it take back what the user typed there, then what
// the user changed on the device, never a change the user did not make.
#include <cstdint>
#include <string>

#include <QApplication>
#include <QKeySequence>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/lumeditformview.h"
#include "app/mainframe_fixture.h"
#include "controls/controlid.h"
#include "controls/quickedit.h"
#include "controls/quicklist.h"
#include "editing/dlgsnmp.h"
#include "model/lumdevicelist.h"

namespace lumo::testing_frame {
namespace {

constexpr std::uint32_t kAdded = 0x0A000009; // 10.0.0.9

// What the user sees change on the device: whether the added target is there, and what the
// device holds to undo and to redo.
struct TargetState
{
    bool added = false;
    bool canUndo = false;
    bool canRedo = false;
    bool operator==(const TargetState&) const = default;
};

void PrintTo(const TargetState& state, std::ostream* out)
{
    *out << "{added " << state.added << ", undo " << state.canUndo << ", redo " << state.canRedo
         << "}";
}

class ListRowTest : public AllPagesFrameTest
{
protected:
    CQuickList* List(int id) const
    {
        return dynamic_cast<CQuickList*>(
            FindControl(frame->GetFormView()->GetPage(FormPage::kSnmp), id));
    }

    TargetState State(std::uint32_t (CLUMDevice::*entry)(std::size_t) const) const
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        const CLUMDevice* device = frame->GetCurrentDevice();
        TargetState state{false, device->CanUndo(), device->CanRedo()};
        for (std::size_t i = 0; i < 5; ++i)
            state.added = state.added || (device->*entry)(i) == kAdded;
        return state;
    }

    // A key as the keyboard gives it, where the keyboard focus is.
    static void Press(QKeyCombination combination)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, combination.key(), combination.keyboardModifiers());
        Settle();
    }
};

// The road of a user on the SNMP page: Add, an address typed, Return; then Space on the row,
// which opens its field with the space typed over the row's text. Ctrl+Z takes the space back;
// Ctrl+Z again, with nothing typed, undoes the add and leaves only the add to redo;
// Ctrl+Shift+Z brings the row back, and again finds nothing more to redo.
TEST_F(ListRowTest, SpaceOpensARowAndTheUndoKeysTakeBackOnlyWhatTheUserDid)
{
    struct ListCase
    {
        const char* name;
        int list;
        int add;
        std::uint32_t (CLUMDevice::*entry)(std::size_t) const;
    };
    const ListCase lists[] = {
        {"trap targets", CDlgSNMP::IDC_TRAP_TARGETS, CDlgSNMP::IDC_ADD_TRAP_TARGET,
         &CLUMDevice::GetTrapTarget},
        {"valid hosts", CDlgSNMP::IDC_VALID_HOSTS, CDlgSNMP::IDC_ADD_VALID_HOST,
         &CLUMDevice::GetValidHost},
    };
    const QKeyCombination undo(Qt::ControlModifier, Qt::Key_Z);
    const QKeyCombination redo(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
    for (const ListCase& c : lists) {
        SCOPED_TRACE(c.name);
        QWidget* page = frame->GetFormView()->GetPage(FormPage::kSnmp);
        CQuickList* list = List(c.list);
        ASSERT_NE(list, nullptr);
        auto* add = qobject_cast<QPushButton*>(FindControl(page, c.add));
        ASSERT_NE(add, nullptr);
        // The fake device's lists are full: one row goes first, as the user would remove it.
        list->SelectOnly(list->GetItemCount() - 1);
        qobject_cast<QPushButton*>(FindControl(page, c.add + 1))->click();
        Settle();
        ASSERT_TRUE(add->isEnabled());
        {
            CAutoLock lock(GlobalDeviceList().GetLock());
            frame->GetCurrentDevice()->ClearUndoList();
            frame->GetCurrentDevice()->ClearRedoList();
        }
        frame->UpdateCommandUI();
        add->click();
        Settle();
        ASSERT_NE(list->GetEditor(), nullptr);
        ASSERT_EQ(QApplication::focusWidget(), list->GetEditor());
        QTest::keyClicks(list->GetEditor(), QStringLiteral("10.0.0.9"));
        Press(QKeyCombination(Qt::Key_Return));
        ASSERT_EQ(State(c.entry), (TargetState{true, true, false})) << "the add";
        ASSERT_EQ(QApplication::focusWidget(), list);
        const int row = list->GetFocusItem();

        Press(QKeyCombination(Qt::Key_Space));
        CQuickEdit* editor = list->GetEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->GetRow(), row);
        EXPECT_EQ(editor->text(), QStringLiteral(" "));
        EXPECT_EQ(State(c.entry), (TargetState{true, true, false})) << "opening changed nothing";

        Press(undo);
        ASSERT_EQ(list->GetEditor(), editor) << "the field took its own undo";
        EXPECT_EQ(editor->text(), QStringLiteral("10.0.0.9"));
        EXPECT_EQ(State(c.entry), (TargetState{true, true, false}));

        Press(undo);
        EXPECT_EQ(State(c.entry), (TargetState{false, false, true})) << "the add undone";
        Press(redo);
        EXPECT_EQ(State(c.entry), (TargetState{true, true, false})) << "the add redone";
        Press(redo);
        EXPECT_EQ(State(c.entry), (TargetState{true, true, false})) << "nothing more to redo";
        if (list->GetEditor())
            list->StopEditHelper(false);
        Settle();
    }
}

} // namespace
} // namespace lumo::testing_frame
