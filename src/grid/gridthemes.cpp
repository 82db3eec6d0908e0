/*
 * Paints grid elements in a visual-style look by translating them to calls on the Qt widget style.
 * Element and state are or-ed into a key, the table of the chosen style turns the key into a class
 * name, part and state, and a GridTheme for that class does the painting. For backgrounds the
 * theme first reduces class and part to a Kind, which DrawKind paints. Tables and themes are made
 * on first use, shared by the grids and kept until Cleanup. A false result leaves the classic
 * drawing to the caller.
 */
#include "grid/gridthemes.h"

#include <map>
#include <memory>
#include <vector>

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

namespace lumo {

namespace {

using ElementTable = std::map<std::uint32_t, std::unique_ptr<GridThemeEntry>>;

// Styles 1 and 2 have tables of their own; every other style number is style 0.
int TableIndex(int style)
{
    // The result is always a valid index into s_tables: 2 stays 2, while 7 or -1 becomes 0.
    return style == 1 || style == 2 ? style : 0;
}

// Both caches own their objects. Lookup and CachedTheme hand out plain pointers into them, which
// stay good until Cleanup.
ElementTable s_tables[3];
std::map<QString, std::unique_ptr<GridTheme>> s_themes;

// One table line: key is element | state, so 0x12 is GTE_CELL (0x10) with GTS_CURRENT (2). The
// part and state that follow belong to the named class and are numbered differently from the
// grid's own state codes.
struct Row
{
    std::uint32_t key;
    const char* className;
    int part;
    int state;
};

// The element tables: style 0, and the rows in which styles 1 and 2 differ from it.
const Row kStyle0[] = {
    {0x11, "TAB", 1, 1},         {0x12, "TAB", 1, 3},         {0x14, "TAB", 1, 2},
    {0x16, "TAB", 1, 5},         {0x21, "TASKBAR", 3, 0},     {0x22, "TASKBAR", 7, 0},
    {0x41, "TASKBAR", 4, 0},     {0x42, "TASKBAR", 8, 0},     {0x81, "WINDOW", 11, 0},
    {0x101, "COMBOBOX", 1, 0},   {0x102, "COMBOBOX", 1, 0},   {0x104, "COMBOBOX", 1, 0},
    {0x106, "COMBOBOX", 1, 0},   {0x201, "BUTTON", 3, 1},     {0x202, "BUTTON", 3, 2},
    {0x204, "BUTTON", 3, 3},     {0x401, "BUTTON", 3, 5},     {0x402, "BUTTON", 3, 6},
    {0x404, "BUTTON", 3, 7},     {0x408, "BUTTON", 3, 8},     {0x801, "BUTTON", 3, 9},
    {0x802, "BUTTON", 3, 10},    {0x804, "BUTTON", 3, 11},    {0x808, "BUTTON", 3, 12},
    {0x1001, "BUTTON", 2, 1},    {0x1002, "BUTTON", 2, 2},    {0x1004, "BUTTON", 2, 3},
    {0x2001, "BUTTON", 2, 5},    {0x2002, "BUTTON", 2, 6},    {0x2004, "BUTTON", 2, 7},
    {0x4001, "BUTTON", 2, 5},    {0x4002, "BUTTON", 2, 6},    {0x4004, "BUTTON", 2, 7},
    {0x8001, "BUTTON", 1, 1},    {0x8002, "BUTTON", 1, 2},    {0x8004, "BUTTON", 1, 5},
    {0x8010, "BUTTON", 1, 3},    {0x10001, "SPIN", 1, 1},     {0x10002, "SPIN", 1, 2},
    {0x10004, "SPIN", 1, 2},     {0x10010, "SPIN", 1, 3},     {0x20001, "SPIN", 2, 1},
    {0x20002, "SPIN", 2, 2},     {0x20004, "SPIN", 2, 2},     {0x20010, "SPIN", 2, 3},
    {0x40001, "PROGRESS", 3, 0}, {0x40002, "PROGRESS", 3, 0}, {0x40004, "PROGRESS", 3, 0},
    {0x40006, "PROGRESS", 3, 0}, {0x80001, "PROGRESS", 1, 1}, {0x80002, "PROGRESS", 1, 1},
    {0x80004, "PROGRESS", 1, 1}, {0x80006, "PROGRESS", 1, 1},
};

// Styles 1 and 2 both take these rows, whatever the name says; BuildTable adds them for every
// table but 0.
const Row kStyle1Changes[] = {
    {0x11, "LISTVIEW", 1, 1},        {0x12, "LISTVIEW", 1, 3},
    {0x14, "LISTVIEW", 1, 2},        {0x16, "LISTVIEW", 1, 5},
    {0x21, "EXPLORERBAR", 5, 0},     {0x22, "EXPLORERBAR", 9, 0},
    {0x41, "EXPLORERBAR", 1, 0},     {0x42, "EXPLORERBAR", 9, 0},
    {0x81, "EXPLORERBAR", 5, 0},     {0x40001, "EXPLORERBAR", 12, 0},
    {0x40002, "EXPLORERBAR", 12, 0}, {0x40004, "EXPLORERBAR", 12, 0},
    {0x40006, "EXPLORERBAR", 12, 0}, {0x80001, "EXPLORERBAR", 1, 0},
    {0x80002, "EXPLORERBAR", 1, 0},  {0x80004, "EXPLORERBAR", 1, 0},
    {0x80006, "EXPLORERBAR", 1, 0},
};

// Only style 1 changes the drop-list button and the spin buttons.
const Row kStyle1OnlyChanges[] = {
    {0x101, "EXPLORERBAR", 4, 1}, {0x102, "EXPLORERBAR", 4, 2}, {0x104, "EXPLORERBAR", 4, 3},
    {0x106, "EXPLORERBAR", 4, 3}, {0x10001, "SCROLLBAR", 1, 1}, {0x10002, "SCROLLBAR", 1, 2},
    {0x10004, "SCROLLBAR", 1, 2}, {0x10010, "SCROLLBAR", 1, 3}, {0x20001, "SCROLLBAR", 1, 5},
    {0x20002, "SCROLLBAR", 1, 6}, {0x20004, "SCROLLBAR", 1, 6}, {0x20010, "SCROLLBAR", 1, 7},
};

// Visual styles are in use on one system version only, and this platform is not it: every
// grid draws the classic look. Tests of the themed drawing pretend otherwise.
bool s_platformHasStyles = false;

// Only UseThemes asks this. The drawing calls go by the choice's enabled flag alone, so a caller
// that wants the platform rule applied has to ask UseThemes first.
bool PlatformHasVisualStyles()
{
    return s_platformHasStyles;
}

// The styles are the application's widget style: there is one once a widget application
// exists.
bool HaveWidgetStyle()
{
    // The cast fails for a missing application and for one without widgets, and it has to come
    // first so that QApplication::style() is not called in those cases.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
           QApplication::style() != nullptr;
}

// What DrawKind can paint. Several class and part pairs share one kind, so styles that name
// different classes still end in the same drawing code.
enum class Kind
{
    Unknown,
    CellPanel,
    Header,
    WindowFill,
    DropButton,
    CheckBox,
    Radio,
    PushButton,
    SpinUp,
    SpinDown,
    ProgressChunk,
    ProgressBar,
};

// The state matters only for SCROLLBAR, where one part holds both arrows: states 1 to 4 are the up
// arrow and 5 upwards the down arrow. A pair not listed gives Unknown, and the background is then
// reported as not drawn.
Kind KindOf(const QString& cls, int part, int state)
{
    if ((cls == u"TAB" || cls == u"LISTVIEW") && part == 1)
        return Kind::CellPanel;
    if (cls == u"TASKBAR")
        return Kind::Header;
    if (cls == u"WINDOW" && part == 11)
        return Kind::WindowFill;
    if (cls == u"COMBOBOX" && part == 1)
        return Kind::DropButton;
    if (cls == u"BUTTON")
        return part == 1 ? Kind::PushButton
                         : (part == 2 ? Kind::Radio : (part == 3 ? Kind::CheckBox : Kind::Unknown));
    if (cls == u"SPIN")
        return part == 1 ? Kind::SpinUp : (part == 2 ? Kind::SpinDown : Kind::Unknown);
    if (cls == u"SCROLLBAR" && part == 1)
        return state >= 5 ? Kind::SpinDown : Kind::SpinUp;
    if (cls == u"PROGRESS")
        return part == 3 ? Kind::ProgressChunk : (part == 1 ? Kind::ProgressBar : Kind::Unknown);
    if (cls == u"EXPLORERBAR") {
        switch (part) {
        case 1:
        case 5:
        case 9:
            return Kind::Header;
        case 4:
            return Kind::DropButton;
        case 12:
            return Kind::ProgressChunk;
        default:
            return Kind::Unknown;
        }
    }
    return Kind::Unknown;
}

// Hot, pressed and disabled as the style states of buttons that count them 1 to 4 per group.
QStyle::State ButtonState(int state)
{
    QStyle::State s = QStyle::State_Enabled;
    // The position within the group of four decides: state 6 gives (6 - 1) % 4 = 1, hot, and state
    // 8 gives 3, disabled. Zero and negative states count as normal, which also keeps the
    // remainder from going negative.
    switch (state <= 0 ? 0 : (state - 1) % 4) {
    case 1:
        s |= QStyle::State_MouseOver;
        break;
    case 2:
        s |= QStyle::State_Sunken;
        break;
    case 3:
        s &= ~QStyle::State_Enabled;
        break;
    default:
        break;
    }
    return s;
}

// initFrom also sets the rectangle and state from the whole widget, so both are overwritten
// afterwards. Otherwise the grid's own focus or hover state would show in every element drawn.
// Callers add their state flags after this call, since it resets them.
void InitOption(QStyleOption& option, QWidget* window, const QRect& rect)
{
    if (window != nullptr)
        option.initFrom(window);
    else
        option.palette = QApplication::palette();
    option.rect = rect;
    option.state = QStyle::State_Enabled;
}

// A raised button face with an arrow on it: the drop-list button and the spin buttons.
template <class Option>
void DrawBevelArrow(QStyle* style, QWidget* window, QPainter* dc, const QRect& rect, int state,
                    QStyle::PrimitiveElement arrow)
{
    Option option;
    InitOption(option, window, rect);
    // The bevel and the arrow share one option, so both look hot, pressed or disabled together.
    // The bevel goes first because it would cover the arrow.
    option.state = ButtonState(state) | QStyle::State_Raised;
    style->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, dc, window);
    style->drawPrimitive(arrow, &option, dc, window);
}

// Draws without checking anything: GridTheme::DrawBackground has already made sure of the style
// and painter, and it saves and restores the painter around this call.
void DrawKind(Kind kind, QStyle* style, QWidget* window, QPainter* dc, const QString& cls, int part,
              int state, const QRect& rect)
{
    switch (kind) {
    case Kind::CellPanel: {
        QStyleOptionViewItem option;
        InitOption(option, window, rect);
        // TAB and LISTVIEW read the same state numbers differently. A selected current cell (key
        // 0x16) has state 5 in both: as TAB it gets the focus flags without the selection, as
        // LISTVIEW the selection without the focus flags. State 3 gets both in either class.
        const bool listView = cls == u"LISTVIEW";
        const bool selected = listView ? (state == 3 || state == 5 || state == 6) : state == 3;
        if (selected)
            option.state |= QStyle::State_Selected;
        if (state == 3 || (!listView && state == 5))
            option.state |= QStyle::State_Active | QStyle::State_HasFocus;
        if (state == 2 || state == 6)
            option.state |= QStyle::State_MouseOver;
        option.showDecorationSelected = true;
        // The base colour goes down first because a style may paint nothing for an item that is
        // neither selected nor hot, and the old pixels would then remain.
        dc->fillRect(rect, option.palette.base());
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, dc, window);
        break;
    }
    case Kind::Header: {
        QStyleOptionHeader option;
        InitOption(option, window, rect);
        option.state |= QStyle::State_Raised;
        // The second heading parts are the current heading's look.
        if (part == 7 || part == 8 || part == 9)
            option.state |= QStyle::State_On;
        style->drawControl(QStyle::CE_HeaderSection, &option, dc, window);
        break;
    }
    case Kind::WindowFill:
        dc->fillRect(rect, window != nullptr ? window->palette().window()
                                             : QApplication::palette().window());
        break;
    case Kind::DropButton:
        DrawBevelArrow<QStyleOptionButton>(style, window, dc, rect, state,
                                           QStyle::PE_IndicatorArrowDown);
        break;
    case Kind::CheckBox:
    case Kind::Radio: {
        QStyleOptionButton option;
        InitOption(option, window, rect);
        option.state = ButtonState(state);
        // States come in fours per check value: 1 to 4 off, 5 to 8 on, 9 and up undetermined.
        // State 7, for example, is group (7 - 1) / 4 = 1, on, while ButtonState makes it pressed.
        const int group = state <= 0 ? 0 : (state - 1) / 4;
        option.state |= group == 0 ? QStyle::State_Off
                                   : (group == 1 ? QStyle::State_On : QStyle::State_NoChange);
        style->drawPrimitive(kind == Kind::CheckBox ? QStyle::PE_IndicatorCheckBox
                                                    : QStyle::PE_IndicatorRadioButton,
                             &option, dc, window);
        break;
    }
    case Kind::PushButton: {
        QStyleOptionButton option;
        InitOption(option, window, rect);
        // State 5 is the default button at rest: it is drawn as a normal button, and the
        // DefaultButton feature sets it apart.
        option.state = ButtonState(state == 5 ? 1 : state) | QStyle::State_Raised;
        if (state == 5)
            option.features |= QStyleOptionButton::DefaultButton;
        style->drawControl(QStyle::CE_PushButtonBevel, &option, dc, window);
        break;
    }
    case Kind::SpinUp:
    case Kind::SpinDown:
        DrawBevelArrow<QStyleOption>(style, window, dc, rect, state,
                                     kind == Kind::SpinUp ? QStyle::PE_IndicatorSpinUp
                                                          : QStyle::PE_IndicatorSpinDown);
        break;
    case Kind::ProgressChunk:
    case Kind::ProgressBar: {
        QStyleOptionProgressBar option;
        InitOption(option, window, rect);
        // A chunk needs no range, so it leaves before the progress values are set; those serve the
        // groove only.
        if (kind == Kind::ProgressChunk) {
            style->drawPrimitive(QStyle::PE_IndicatorProgressChunk, &option, dc, window);
            break;
        }
        option.minimum = 0;
        option.maximum = 100;
        option.progress = 0;
        style->drawControl(QStyle::CE_ProgressBarGroove, &option, dc, window);
        break;
    }
    case Kind::Unknown:
        break;
    }
}

// Draws the chosen sides one pixel wide inside the rectangle, as QRect's right() and bottom() are
// its last column and row. Later sides cover shared corners, so with all four flags the bottom
// line owns both lower corners.
void DrawEdgeLines(QPainter* dc, const QRect& r, const QColor& topLeft, const QColor& bottomRight,
                   unsigned flags)
{
    // An inner ring can be empty: a rectangle 2 pixels wide shrinks to width 0 in DrawEdge.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    if (flags & 1)
        dc->fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    if (flags & 2)
        dc->fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    if (flags & 4)
        dc->fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    if (flags & 8)
        dc->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
}

} // namespace

// The style is not owned. The QPointer turns null when the style is destroyed, and CanDraw tests
// for that before each drawing.
GridTheme::GridTheme(const QString& className, QStyle* style)
    : m_className(className), m_style(style)
{
}

// Guards the drawing calls. A cached theme whose style has been destroyed goes on refusing here
// until Cleanup drops it and a later call opens a new one.
bool GridTheme::CanDraw(const QPainter* dc) const
{
    return m_style != nullptr && dc != nullptr && dc->isActive() && HaveWidgetStyle();
}

bool GridTheme::DrawBackground(QPainter* dc, int part, int state, const QRect& rect,
                               const QRect* clip) const
{
    if (!CanDraw(dc))
        return false;
    const Kind kind = KindOf(m_className, part, state);
    if (kind == Kind::Unknown)
        return false;
    // A painter on a widget gives the style that widget's palette.
    QPaintDevice* device = dc->device();
    // The device type is tested before the cast because a painter may also work on a pixmap or
    // printer. With no widget, the palette comes from the application.
    QWidget* window = device != nullptr && device->devType() == QInternal::Widget
                          ? static_cast<QWidget*>(device)
                          : nullptr;
    // Saving keeps the clip, and whatever pen or brush the style sets, from reaching the caller's
    // later drawing. The clip is intersected so that it can narrow the caller's clip but not widen
    // it.
    dc->save();
    if (clip != nullptr)
        dc->setClipRect(*clip, Qt::IntersectClip);
    DrawKind(kind, m_style, window, dc, m_className, part, state, rect);
    dc->restore();
    return true;
}

// Draws two nested one-pixel rings, each raised (light at top and left) or sunken (the colours
// swapped). GTEDGE_ETCHED, 6 = 2 + 4, is a sunken outer ring around a raised inner one;
// GTEDGE_BUMP, 9 = 1 + 8, is the reverse. If both bits of a ring are set, raised wins.
bool GridTheme::DrawEdge(QPainter* dc, int, int, const QRect& rect, unsigned edge, unsigned flags,
                         QRect* contentRect) const
{
    if (!CanDraw(dc))
        return false;
    const QPalette palette = QApplication::palette();
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    if (edge & 1)
        DrawEdgeLines(dc, rect, light, dark, flags);
    else if (edge & 2)
        DrawEdgeLines(dc, rect, dark, light, flags);
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    if (edge & 4)
        DrawEdgeLines(dc, inner, light, dark, flags);
    else if (edge & 8)
        DrawEdgeLines(dc, inner, dark, light, flags);
    // The content rectangle is the full rectangle, not reduced by the rings.
    if (contentRect != nullptr)
        *contentRect = rect;
    return true;
}

bool GridTheme::DrawText(QPainter* dc, int, int state, const QString& text, int length,
                         unsigned textFlags, const QRect& rect) const
{
    if (!CanDraw(dc))
        return false;
    // A negative length, or one past the end, means the whole text.
    QString shown = length < 0 || length >= text.size() ? text : text.left(length);
    // Where flags conflict, centring wins over right and bottom, and a single line wins over word
    // wrap.
    int align = (textFlags & GTDT_CENTER)
                    ? Qt::AlignHCenter
                    : ((textFlags & GTDT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft);
    align |= (textFlags & GTDT_VCENTER)
                 ? Qt::AlignVCenter
                 : ((textFlags & GTDT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop);
    if ((textFlags & GTDT_WORDBREAK) && !(textFlags & GTDT_SINGLELINE))
        align |= Qt::TextWordWrap;
    // The text is shortened after the length cut and measured in the painter's current font, so
    // the caller must set the font before this call.
    if (textFlags & GTDT_END_ELLIPSIS)
        shown = QFontMetrics(dc->font()).elidedText(shown, Qt::ElideRight, rect.width());
    const QPalette palette = QApplication::palette();
    // The last state of each group of four is the disabled one, as in ButtonState: 4, 8 and 12
    // give grey text.
    const bool enabled = (state <= 0 ? 0 : (state - 1) % 4) != 3;
    m_style->drawItemText(dc, rect, align, palette, enabled, shown, QPalette::Text);
    return true;
}

// True tells GridThemes::DrawBackground to paint a cell beneath the element first.
bool GridTheme::IsBackgroundPartiallyTransparent(int part, int state) const
{
    switch (KindOf(m_className, part, state)) {
    case Kind::CheckBox:
    case Kind::Radio:
    case Kind::PushButton:
        return true;
    default:
        return false;
    }
}

bool GridThemes::UseThemes(const GridThemeChoice& choice)
{
    // The style is always applied and active once it exists.
    return choice.enabled && PlatformHasVisualStyles() && HaveWidgetStyle();
}

void GridThemes::SetPlatformHasStylesForTesting(bool flag)
{
    s_platformHasStyles = flag;
}

// Fills in only the keys that are absent, so it can run again on a filled table without replacing
// entries whose pointers have been handed out. For key 0x12, style 1 keeps the LISTVIEW row and
// skips the TAB row of style 0; style 2 keeps COMBOBOX for 0x101, as it does not take the
// drop-list changes.
void GridThemes::BuildTable(int style)
{
    const int table = TableIndex(style);
    ElementTable& entries = s_tables[table];
    std::vector<const Row*> rows;
    if (table != 0) {
        for (const Row& r : kStyle1Changes)
            rows.push_back(&r);
        if (table == 1) {
            for (const Row& r : kStyle1OnlyChanges)
                rows.push_back(&r);
        }
    }
    for (const Row& r : kStyle0)
        rows.push_back(&r);
    // The first row for a key wins, so the changed rows come first.
    for (const Row* r : rows) {
        if (entries.find(r->key) == entries.end())
            entries[r->key] = std::make_unique<GridThemeEntry>(QString::fromLatin1(r->className),
                                                               r->part, r->state);
    }
}

const GridThemeEntry* GridThemes::Lookup(int style, int element, int state)
{
    const ElementTable& entries = s_tables[TableIndex(style)];
    const std::uint32_t key =
        static_cast<std::uint32_t>(element) | static_cast<std::uint32_t>(state);
    auto it = entries.find(key);
    if (it == entries.end()) {
        // An empty table and an unknown key look alike here, so both lead to a build.
        // GTE_GRIDBACKGROUND with GTS_CURRENT, 0x80 | 2 = 0x82, is in no table and still gives
        // null afterwards.
        BuildTable(style);
        it = entries.find(key);
        if (it == entries.end())
            return nullptr;
    }
    return it->second.get();
}

// Pointers from Lookup and CachedTheme are invalid after this. The next drawing call builds what
// it needs again.
void GridThemes::Cleanup()
{
    for (ElementTable& entries : s_tables)
        entries.clear();
    s_themes.clear();
}

// Zero until the first lookup in that table, and again after Cleanup. The changed rows reuse keys
// of style 0, so a filled table has the same size for each style.
int GridThemes::GetEntryCount(int style)
{
    return static_cast<int>(s_tables[TableIndex(style)].size());
}

int GridThemes::GetCachedThemeCount()
{
    return static_cast<int>(s_themes.size());
}

// The window's style goes before the application's. The class name is not checked: with an unknown
// one the theme opens, but its DrawBackground returns false.
std::unique_ptr<GridTheme> GridThemes::OpenTheme(QWidget* window, const QString& className)
{
    if (!HaveWidgetStyle())
        return nullptr;
    QStyle* style = window != nullptr ? window->style() : QApplication::style();
    if (style == nullptr)
        return nullptr;
    return std::make_unique<GridTheme>(className, style);
}

// The class name alone is the key, so the window matters only for the call that opens the theme.
const GridTheme* GridThemes::CachedTheme(QWidget* window, const QString& className)
{
    const auto it = s_themes.find(className);
    if (it != s_themes.end())
        return it->second.get();
    std::unique_ptr<GridTheme> theme = OpenTheme(window, className);
    // The plain pointer is taken before the move empties the unique_ptr; the theme itself does not
    // move. A failed opening is not stored, so a call made once a widget style exists can still
    // succeed.
    const GridTheme* opened = theme.get();
    if (theme)
        s_themes[className] = std::move(theme);
    return opened;
}

namespace {

// The theme and entry for element | state, when the choice is on and its table knows the key.
const GridTheme* ThemeFor(const GridThemeChoice& choice, QWidget* window, int element, int state,
                          const GridThemeEntry** entry)
{
    // A disabled choice leaves before any table is built. When a theme is returned, the entry is
    // set too, so callers test only the theme.
    if (!choice.enabled)
        return nullptr;
    *entry = GridThemes::Lookup(choice.style, element, state);
    if (*entry == nullptr)
        return nullptr;
    return GridThemes::CachedTheme(window, (*entry)->GetClassName());
}

} // namespace

// Draws a see-through element in two layers. For style 0, GTE_CHECK2 with GTS_CURRENT is 0x402,
// BUTTON part 3 state 6: the cell for 0x12 is painted first, then a checked, hot box over it.
bool GridThemes::DrawBackground(const GridThemeChoice& choice, QWidget* window, QPainter* dc,
                                int element, int state, const QRect& rect, const QRect* clip)
{
    const GridThemeEntry* entry = nullptr;
    const GridTheme* theme = ThemeFor(choice, window, element, state, &entry);
    if (theme == nullptr)
        return false;
    if (theme->IsBackgroundPartiallyTransparent(entry->GetPart(), entry->GetState())) {
        // Stops the recursion: the call below asks for GTE_CELL, which must not ask for a cell
        // beneath itself.
        if (element == GTE_CELL)
            return false;
        // The result is ignored. A state without a cell row, such as GTS_THIRDSTATE (0x10 | 8 =
        // 0x18), adds no background, and the element is still drawn.
        DrawBackground(choice, window, dc, GTE_CELL, state, rect, clip);
    }
    return theme->DrawBackground(dc, entry->GetPart(), entry->GetState(), rect, clip);
}

bool GridThemes::DrawEdge(const GridThemeChoice& choice, QWidget* window, QPainter* dc, int element,
                          int state, const QRect& rect, unsigned borderStyle, unsigned edgeFlags,
                          QRect* contentRect)
{
    const GridThemeEntry* entry = nullptr;
    const GridTheme* theme = ThemeFor(choice, window, element, state, &entry);
    if (theme == nullptr)
        return false;
    const unsigned edge = (borderStyle & 0x2000) != 0 ? GTEDGE_ETCHED : GTEDGE_BUMP;
    QRect drawn = rect;
    // The edge is drawn into a local rectangle first, so the caller's contentRect changes only on
    // success.
    const bool ok =
        theme->DrawEdge(dc, entry->GetPart(), entry->GetState(), rect, edge, edgeFlags, &drawn);
    if (ok && contentRect != nullptr)
        *contentRect = drawn;
    return ok;
}

bool GridThemes::DrawText(const GridThemeChoice& choice, QWidget* window, QPainter* dc, int element,
                          int state, const QString& text, int length, unsigned textFlags,
                          const QRect& rect)
{
    const GridThemeEntry* entry = nullptr;
    const GridTheme* theme = ThemeFor(choice, window, element, state, &entry);
    if (theme == nullptr)
        return false;
    // Attempted counts as drawn: the classic text must not be drawn over it.
    theme->DrawText(dc, entry->GetPart(), entry->GetState(), text, length, textFlags, rect);
    return true;
}

} // namespace lumo
