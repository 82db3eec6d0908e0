/*
 * Translates Qt keys, buttons and modifiers into the Windows-style codes the grid works with, and
 * answers which modifiers are held now. Event translation depends only on its arguments. The
 * held-key queries all pass through GridKeyModifiers, which prefers the state installed in
 * g_keyboard and otherwise asks the window system. ScopedGridKeyboard objects install and restore
 * that shared pointer, so they must be destroyed in the reverse order of their creation.
 */
#include "grid/gridkeys.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace lumo {

namespace {

// Not owned: points at the innermost living ScopedGridKeyboard, or is null when none is installed.
const GridKeyboardState* g_keyboard = nullptr;

// Returns 0 for keys without a separate keypad code, which sends the caller on to the general
// table; keypad Enter becomes VK_RETURN that way.
unsigned KeypadKey(int qtKey)
{
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return VK_NUMPAD0 + static_cast<unsigned>(qtKey - Qt::Key_0);
    switch (qtKey) {
    case Qt::Key_Asterisk:
        return VK_MULTIPLY;
    case Qt::Key_Plus:
        return VK_ADD;
    case Qt::Key_Minus:
        return VK_SUBTRACT;
    case Qt::Key_Period:
    // Both characters map to one code, since the keypad's decimal key yields a point or a comma
    // depending on the layout.
    case Qt::Key_Comma:
        return VK_DECIMAL;
    case Qt::Key_Slash:
        return VK_DIVIDE;
    default:
        return 0;
    }
}

} // namespace

unsigned VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Must come before the general ranges, which would otherwise claim the keypad digits: 5 on the
    // keypad gives 0x65, while 5 on the main row gives 0x35. Likewise plus gives VK_ADD here and
    // VK_OEM_PLUS below.
    if (modifiers & Qt::KeypadModifier) {
        if (const unsigned vk = KeypadKey(qtKey))
            return vk;
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return static_cast<unsigned>(qtKey); // Qt uses the upper-case letter codes too
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<unsigned>(qtKey);
    // Both sets of codes run without gaps, so the offset carries over: F24 is 23 past F1, and 0x70
    // + 23 = 0x87.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + static_cast<unsigned>(qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: // Shift+Tab: the Shift state travels separately
        return VK_TAB;
    case Qt::Key_Clear:
        return VK_CLEAR;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Pause:
        return VK_PAUSE;
    case Qt::Key_CapsLock:
        return VK_CAPITAL;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Help:
        return VK_HELP;
    case Qt::Key_Menu:
        return VK_APPS;
    case Qt::Key_NumLock:
        return VK_NUMLOCK;
    case Qt::Key_ScrollLock:
        return VK_SCROLL;
    // From here on, the plain and the shifted character of a key on a US layout share one code,
    // because Qt reports the character while a virtual key names the key itself.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return VK_OEM_1;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return VK_OEM_PLUS;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return VK_OEM_COMMA;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return VK_OEM_MINUS;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return VK_OEM_PERIOD;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return VK_OEM_2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return VK_OEM_3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return VK_OEM_4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return VK_OEM_5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return VK_OEM_6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return VK_OEM_7;
    default:
        return 0;
    }
}

unsigned VirtualKeyFromEvent(const QKeyEvent* event)
{
    return event ? VirtualKeyFromQt(event->key(), event->modifiers()) : 0;
}

// Each button or modifier adds its own bit, so the left button with Ctrl gives 0x01 | 0x08 = 0x09.
// Alt has no bit here and is dropped.
unsigned MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    unsigned flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// The earlier state is remembered before this one replaces it, which lets scopes nest.
ScopedGridKeyboard::ScopedGridKeyboard(Qt::KeyboardModifiers modifiers)
    : m_modifiers(modifiers), m_previous(g_keyboard)
{
    g_keyboard = this;
}

ScopedGridKeyboard::~ScopedGridKeyboard()
{
    g_keyboard = m_previous;
}

Qt::KeyboardModifiers GridKeyModifiers()
{
    if (g_keyboard)
        return g_keyboard->Modifiers();
    // Asks for the physical state at this moment, which can differ from the modifiers recorded
    // with the last event handled.
    return QGuiApplication::queryKeyboardModifiers();
}

// Answers for the three modifier keys alone; another code gives false even while that key is
// pressed.
bool GridKeyDown(unsigned vk)
{
    const Qt::KeyboardModifiers mods = GridKeyModifiers();
    switch (vk) {
    case VK_SHIFT:
        return mods & Qt::ShiftModifier;
    case VK_CONTROL:
        return mods & Qt::ControlModifier;
    case VK_MENU:
        return mods & Qt::AltModifier;
    default:
        return false;
    }
}

// Passing no buttons leaves the mouse bits clear, so the result can be combined with button flags
// from elsewhere.
unsigned GridKeyFlags()
{
    return MouseKeyFlags(Qt::NoButton, GridKeyModifiers());
}

} // namespace lumo
