#pragma once
// Optional visual-style drawing of the grid's cells, buttons, check boxes, spin buttons and
// headings, over the toolkit's style. Every drawing call reports whether it drew; the caller
// draws the classic look when it did not.
#include <cstdint>
#include <memory>

#include <QPointer>
#include <QRect>
#include <QString>
#include <QStyle>

#include "grid/gridtypes.h"

class QPainter;
class QWidget;

namespace lumo {

// Element codes (one bit each); a drawing key is element | state. The outermost heading row and
// column are GTE_TOPHEADING and GTE_SIDEHEADING; every other heading cell, the corner button
// among them, is GTE_GRIDBACKGROUND.
constexpr int GTE_CELL = 0x10;
constexpr int GTE_TOPHEADING = 0x20;
constexpr int GTE_SIDEHEADING = 0x40;
constexpr int GTE_GRIDBACKGROUND = 0x80;
constexpr int GTE_DROPBUTTON = 0x100;
constexpr int GTE_CHECK1 = 0x200;
constexpr int GTE_CHECK2 = 0x400;
constexpr int GTE_CHECK3 = 0x800;
constexpr int GTE_RADIO1 = 0x1000;
constexpr int GTE_RADIO2 = 0x2000;
constexpr int GTE_RADIO3 = 0x4000;
constexpr int GTE_BUTTON = 0x8000;
constexpr int GTE_SPINUP = 0x10000;
constexpr int GTE_SPINDOWN = 0x20000;
constexpr int GTE_PROGRESSCHUNK = 0x40000;
constexpr int GTE_PROGRESSBAR = 0x80000;

// State codes.
constexpr int GTS_NORMAL = 1;
constexpr int GTS_CURRENT = 2;
constexpr int GTS_SELECTED = 4;
constexpr int GTS_SELECTEDCURRENT = 6;
constexpr int GTS_THIRDSTATE = 8;
constexpr int GTS_PRESSED = 16;

// The state code of a cell, button or check box that is selected and/or current.
constexpr int CombineModeFlags(bool selected, bool current)
{
    if (selected)
        return current ? GTS_SELECTEDCURRENT : GTS_SELECTED;
    return current ? GTS_CURRENT : GTS_NORMAL;
}

// Edge kinds and flags of DrawEdge (flags: sides 1 left, 2 top, 4 right, 8 bottom).
constexpr unsigned GTEDGE_ETCHED = 6;
constexpr unsigned GTEDGE_BUMP = 9;
constexpr unsigned GTEDGE_RECT = 0xF;

// Text flags of DrawText.
constexpr unsigned GTDT_CENTER = 0x1;
constexpr unsigned GTDT_RIGHT = 0x2;
constexpr unsigned GTDT_VCENTER = 0x4;
constexpr unsigned GTDT_BOTTOM = 0x8;
constexpr unsigned GTDT_WORDBREAK = 0x10;
constexpr unsigned GTDT_SINGLELINE = 0x20;
constexpr unsigned GTDT_END_ELLIPSIS = 0x8000;

class GridThemeEntry
{
public:
    GridThemeEntry(const QString& className, int part, int state)
        : m_className(className), m_part(part), m_state(state)
    {
    }
    const QString& GetClassName() const { return m_className; }
    int GetPart() const { return m_part; }
    int GetState() const { return m_state; }

private:
    QString m_className;
    int m_part;
    int m_state;
};

// One visual-style class ("TAB", "BUTTON", ...) drawn with the toolkit's style. Every drawing
// call reports whether it drew.
class GridTheme
{
public:
    GridTheme(const QString& className, QStyle* style);
    const QString& ClassName() const { return m_className; }

    bool DrawBackground(QPainter* dc, int part, int state, const QRect& rect,
                        const QRect* clip) const;
    // edge: outer ring 1 raised, 2 sunken; inner ring 4 raised, 8 sunken.
    bool DrawEdge(QPainter* dc, int part, int state, const QRect& rect, unsigned edge,
                  unsigned flags, QRect* contentRect) const;
    bool DrawText(QPainter* dc, int part, int state, const QString& text, int length,
                  unsigned textFlags, const QRect& rect) const;
    // Check boxes, radio buttons and push buttons leave the cell background showing.
    bool IsBackgroundPartiallyTransparent(int part, int state) const;

private:
    bool CanDraw(const QPainter* dc) const;

    QString m_className;
    QPointer<QStyle> m_style;
};

// The drawing layer every grid shares. What a grid draws with is its GridThemeChoice, passed
// in with each call; the layer itself keeps only caches (the element tables and the opened
// themes) and the platform fact.
class GridThemes
{
public:
    GridThemes() = delete;

    // Whether a grid with this choice draws with visual styles at all.
    static bool UseThemes(const GridThemeChoice& choice);
    // The system-version rule of UseThemes; false on this platform. For tests of the themed path.
    static void SetPlatformHasStylesForTesting(bool flag);

    // Each draws only when the choice is enabled and its table has the key.
    static bool DrawBackground(const GridThemeChoice& choice, QWidget* window, QPainter* dc,
                               int element, int state, const QRect& rect,
                               const QRect* clip = nullptr);
    // borderStyle: cell border bits (0x2000 raised gives the etched edge, else the bump edge).
    static bool DrawEdge(const GridThemeChoice& choice, QWidget* window, QPainter* dc, int element,
                         int state, const QRect& rect, unsigned borderStyle, unsigned edgeFlags,
                         QRect* contentRect = nullptr);
    static bool DrawText(const GridThemeChoice& choice, QWidget* window, QPainter* dc, int element,
                         int state, const QString& text, int length, unsigned textFlags,
                         const QRect& rect);

    // Drops the element tables and the cached themes.
    static void Cleanup();
    // The entry of a style's table for element | state; a missing key builds that table (again)
    // first.
    static const GridThemeEntry* Lookup(int style, int element, int state);

    // The theme of a class, opened once and kept until Cleanup; null without a widget style.
    static const GridTheme* CachedTheme(QWidget* window, const QString& className);
    // A theme of the caller's own, not cached; null without a widget style.
    static std::unique_ptr<GridTheme> OpenTheme(QWidget* window, const QString& className);

    // For inspection.
    static int GetEntryCount(int style);
    static int GetCachedThemeCount();

private:
    static void BuildTable(int style);
};

} // namespace lumo
