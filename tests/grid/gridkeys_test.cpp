// The one translation of Qt keys and buttons into the grid's virtual-key codes and key flags,
// and the replaceable keyboard state.
#include <QKeyEvent>

#include <gtest/gtest.h>

#include "grid/gridkeys.h"

namespace lumo {
namespace {

TEST(GridKeys, QtKeysBecomeVirtualKeys)
{
    struct Case
    {
        int key;
        Qt::KeyboardModifiers mods;
        unsigned vk;
    };
    // The modifiers decide only where one Qt key stands for two physical ones: 5 with the keypad
    // modifier is VK_NUMPAD0 + 5, without it the character code '5'. Backtab folds into VK_TAB,
    // and both Enter keys give VK_RETURN. A key without a translation gives 0.
    const Case cases[] = {
        {Qt::Key_Tab, Qt::NoModifier, VK_TAB},
        {Qt::Key_Backtab, Qt::ShiftModifier, VK_TAB},
        {Qt::Key_Return, Qt::NoModifier, VK_RETURN},
        {Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN},
        {Qt::Key_Escape, Qt::NoModifier, VK_ESCAPE},
        {Qt::Key_Left, Qt::NoModifier, VK_LEFT},
        {Qt::Key_Right, Qt::ShiftModifier, VK_RIGHT},
        {Qt::Key_Up, Qt::NoModifier, VK_UP},
        {Qt::Key_Down, Qt::NoModifier, VK_DOWN},
        {Qt::Key_PageUp, Qt::NoModifier, VK_PRIOR},
        {Qt::Key_PageDown, Qt::NoModifier, VK_NEXT},
        {Qt::Key_Home, Qt::ControlModifier, VK_HOME},
        {Qt::Key_End, Qt::NoModifier, VK_END},
        {Qt::Key_Delete, Qt::NoModifier, VK_DELETE},
        {Qt::Key_Backspace, Qt::NoModifier, VK_BACK},
        {Qt::Key_Insert, Qt::NoModifier, VK_INSERT},
        {Qt::Key_Space, Qt::NoModifier, VK_SPACE},
        {Qt::Key_F1, Qt::NoModifier, VK_F1},
        {Qt::Key_F12, Qt::NoModifier, VK_F1 + 11},
        {Qt::Key_A, Qt::NoModifier, 'A'},
        {Qt::Key_Z, Qt::ShiftModifier, 'Z'},
        {Qt::Key_5, Qt::NoModifier, '5'},
        {Qt::Key_5, Qt::KeypadModifier, VK_NUMPAD0 + 5},
        {Qt::Key_Plus, Qt::KeypadModifier, VK_ADD},
        {Qt::Key_Minus, Qt::NoModifier, VK_OEM_MINUS},
        {Qt::Key_Shift, Qt::ShiftModifier, VK_SHIFT},
        {Qt::Key_Control, Qt::ControlModifier, VK_CONTROL},
        {Qt::Key_Menu, Qt::NoModifier, VK_APPS},
        {Qt::Key_unknown, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        // Adds the Qt key code to a failure message, since all cases share one assertion.
        SCOPED_TRACE(c.key);
        EXPECT_EQ(VirtualKeyFromQt(c.key, c.mods), c.vk);
    }
    QKeyEvent ev(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(VirtualKeyFromEvent(&ev), VK_TAB);
    // A null event is accepted and reads as no key.
    EXPECT_EQ(VirtualKeyFromEvent(nullptr), 0u);
}

TEST(GridKeys, MouseFlags)
{
    EXPECT_EQ(MouseKeyFlags(Qt::LeftButton, Qt::NoModifier), MK_LBUTTON);
    EXPECT_EQ(MouseKeyFlags(Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier),
              MK_LBUTTON | MK_RBUTTON | MK_SHIFT);
    // Alt has no mouse flag, so it is dropped and only Control shows up.
    EXPECT_EQ(MouseKeyFlags(Qt::MiddleButton, Qt::ControlModifier | Qt::AltModifier),
              MK_MBUTTON | MK_CONTROL);
    EXPECT_EQ(MouseKeyFlags(Qt::NoButton, Qt::NoModifier), 0u);
}

TEST(GridKeys, InjectedKeyboardNestsAndRestores)
{
    ScopedGridKeyboard outer(Qt::ShiftModifier);
    EXPECT_TRUE(GridKeyDown(VK_SHIFT));
    EXPECT_FALSE(GridKeyDown(VK_CONTROL));
    EXPECT_EQ(GridKeyFlags(), MK_SHIFT);
    {
        // The inner state replaces the outer one instead of adding to it, so Shift reads as up
        // while it lasts.
        ScopedGridKeyboard inner(Qt::ControlModifier | Qt::AltModifier);
        EXPECT_FALSE(GridKeyDown(VK_SHIFT));
        EXPECT_TRUE(GridKeyDown(VK_CONTROL));
        // Alt can be asked for as a key, but GridKeyFlags leaves it out, as the next check shows.
        EXPECT_TRUE(GridKeyDown(VK_MENU));
        EXPECT_EQ(GridKeyFlags(), MK_CONTROL);
        // Set changes the innermost state only; the outer Shift is untouched and returns when
        // inner is destroyed.
        inner.Set(Qt::NoModifier);
        EXPECT_EQ(GridKeyFlags(), 0u);
    }
    EXPECT_EQ(GridKeyFlags(), MK_SHIFT);
    // The injected state holds modifiers only, so a letter key reads as up.
    EXPECT_FALSE(GridKeyDown('A'));
}

} // namespace
} // namespace lumo
