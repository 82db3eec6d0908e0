#pragma once
// The grid's key interface: keys travel through the grid and its cell types as Windows
// virtual-key codes, and mouse messages carry the MK_ key flags, because owners, cell types and
// stored handlers compare against those numbers. Qt key events are translated here and nowhere
// else. The keyboard state that moves consult (is Shift or Ctrl held now?) goes through one
// replaceable source, so tests can hold keys down without a keyboard.
#include <Qt>

class QKeyEvent;

namespace lumo {

// Virtual-key codes.
inline constexpr unsigned VK_BACK = 0x08;
inline constexpr unsigned VK_TAB = 0x09;
inline constexpr unsigned VK_CLEAR = 0x0C;
inline constexpr unsigned VK_RETURN = 0x0D;
inline constexpr unsigned VK_SHIFT = 0x10;
inline constexpr unsigned VK_CONTROL = 0x11;
inline constexpr unsigned VK_MENU = 0x12;
inline constexpr unsigned VK_PAUSE = 0x13;
inline constexpr unsigned VK_CAPITAL = 0x14;
inline constexpr unsigned VK_ESCAPE = 0x1B;
inline constexpr unsigned VK_SPACE = 0x20;
inline constexpr unsigned VK_PRIOR = 0x21;
inline constexpr unsigned VK_NEXT = 0x22;
inline constexpr unsigned VK_END = 0x23;
inline constexpr unsigned VK_HOME = 0x24;
inline constexpr unsigned VK_LEFT = 0x25;
inline constexpr unsigned VK_UP = 0x26;
inline constexpr unsigned VK_RIGHT = 0x27;
inline constexpr unsigned VK_DOWN = 0x28;
inline constexpr unsigned VK_INSERT = 0x2D;
inline constexpr unsigned VK_DELETE = 0x2E;
inline constexpr unsigned VK_HELP = 0x2F;
inline constexpr unsigned VK_APPS = 0x5D;
inline constexpr unsigned VK_NUMPAD0 = 0x60;
inline constexpr unsigned VK_MULTIPLY = 0x6A;
inline constexpr unsigned VK_ADD = 0x6B;
inline constexpr unsigned VK_SUBTRACT = 0x6D;
inline constexpr unsigned VK_DECIMAL = 0x6E;
inline constexpr unsigned VK_DIVIDE = 0x6F;
inline constexpr unsigned VK_F1 = 0x70;
inline constexpr unsigned VK_F24 = 0x87;
inline constexpr unsigned VK_NUMLOCK = 0x90;
inline constexpr unsigned VK_SCROLL = 0x91;
inline constexpr unsigned VK_OEM_1 = 0xBA;     // ;:
inline constexpr unsigned VK_OEM_PLUS = 0xBB;  // =+
inline constexpr unsigned VK_OEM_COMMA = 0xBC; // ,<
inline constexpr unsigned VK_OEM_MINUS = 0xBD; // -_
inline constexpr unsigned VK_OEM_PERIOD = 0xBE;
inline constexpr unsigned VK_OEM_2 = 0xBF; // /?
inline constexpr unsigned VK_OEM_3 = 0xC0; // `~
inline constexpr unsigned VK_OEM_4 = 0xDB; // [{
inline constexpr unsigned VK_OEM_5 = 0xDC; // \|
inline constexpr unsigned VK_OEM_6 = 0xDD; // ]}
inline constexpr unsigned VK_OEM_7 = 0xDE; // '"

// Character codes of typed characters (OnCharDown, an editor's VerifyKey) that stand for keys.
inline constexpr unsigned kBackspaceChar = 0x08;
inline constexpr unsigned kTabChar = 0x09;
inline constexpr unsigned kEnterChar = 0x0D;
inline constexpr unsigned kEscapeChar = 0x1B;
inline constexpr unsigned kDeleteChar = 0x7F;

// Key flags of mouse messages.
inline constexpr unsigned MK_LBUTTON = 0x01;
inline constexpr unsigned MK_RBUTTON = 0x02;
inline constexpr unsigned MK_SHIFT = 0x04;
inline constexpr unsigned MK_CONTROL = 0x08;
inline constexpr unsigned MK_MBUTTON = 0x10;

// The virtual-key code of a Qt key; 0 when the key has none. Keypad digits and operators get
// their keypad codes when the keypad modifier is set.
unsigned VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);
unsigned VirtualKeyFromEvent(const QKeyEvent* event);

// The MK_ flags of a mouse message with these buttons held and these modifiers.
unsigned MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

// Where "is this key held right now" is answered. The program asks the window system; tests
// install a fixed state for the lifetime of a ScopedGridKeyboard.
class GridKeyboardState
{
public:
    virtual ~GridKeyboardState() = default;
    virtual Qt::KeyboardModifiers Modifiers() const = 0;
};

class ScopedGridKeyboard : public GridKeyboardState
{
public:
    explicit ScopedGridKeyboard(Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    ~ScopedGridKeyboard() override;
    ScopedGridKeyboard(const ScopedGridKeyboard&) = delete;
    ScopedGridKeyboard& operator=(const ScopedGridKeyboard&) = delete;

    void Set(Qt::KeyboardModifiers modifiers) { m_modifiers = modifiers; }
    Qt::KeyboardModifiers Modifiers() const override { return m_modifiers; }

private:
    Qt::KeyboardModifiers m_modifiers;
    const GridKeyboardState* m_previous;
};

// The modifiers held now, from the installed state or else the window system.
Qt::KeyboardModifiers GridKeyModifiers();
// GetKeyState's answer for VK_SHIFT, VK_CONTROL and VK_MENU: true while held.
bool GridKeyDown(unsigned vk);
// MK_SHIFT and MK_CONTROL of the keys held now.
unsigned GridKeyFlags();

} // namespace lumo
