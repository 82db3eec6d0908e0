#pragma once
// The records a quick list exchanges with its owner, and the numbers of its requests (owners
// and tests name the requests by them).
#include <cstdint>
#include <optional>
#include <vector>

#include <QPixmap>
#include <QPoint>
#include <QString>

#include "controls/listsorttype.h"
#include "platform/colorref.h"

class QFont;

namespace lumo {

inline constexpr std::uint32_t WM_USER = 0x0400;

enum QuickListMessage : std::uint32_t
{
    UWM_QL_GET_CELL = WM_USER + 1979,
    UWM_QL_COLUMN_CHANGING = WM_USER + 1980,
    UWM_QL_CELL_CLICK = WM_USER + 1981,
    UWM_QL_HEADER_RCLICK = WM_USER + 1982,
    UWM_QL_EDIT_FOCUS_LOST = WM_USER + 1983,
    UWM_QL_COMPARE = WM_USER + 1984,
};

// A colour field left at this value is drawn in the system colour the field names.
inline constexpr COLORREF kQuickListDefaultColor = 0xFF000000;
// A background of this value is not painted (the text stands on what is behind it).
inline constexpr COLORREF kQuickListNoColor = 0xFFFFFFFF;

// Text format bits (single line, vertically centred, ellipsis at the end; alignment).
inline constexpr std::uint32_t DT_LEFT = 0x0000;
inline constexpr std::uint32_t DT_CENTER = 0x0001;
inline constexpr std::uint32_t DT_RIGHT = 0x0002;
inline constexpr std::uint32_t DT_VCENTER = 0x0004;
inline constexpr std::uint32_t DT_BOTTOM = 0x0008;
inline constexpr std::uint32_t DT_WORDBREAK = 0x0010;
inline constexpr std::uint32_t DT_SINGLELINE = 0x0020;
inline constexpr std::uint32_t DT_PATH_ELLIPSIS = 0x4000;
inline constexpr std::uint32_t DT_END_ELLIPSIS = 0x8000;
inline constexpr std::uint32_t DT_WORD_ELLIPSIS = 0x40000;
inline constexpr std::uint32_t kQuickListTextFormat = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;

// Check box state bits: the kind of button, checked, and looks that pass through.
inline constexpr std::uint32_t DFCS_BUTTONCHECK = 0x0000;
inline constexpr std::uint32_t DFCS_BUTTONRADIO = 0x0004;
inline constexpr std::uint32_t DFCS_BUTTON3STATE = 0x0008;
inline constexpr std::uint32_t DFCS_BUTTONPUSH = 0x0010;
inline constexpr std::uint32_t kButtonKindMask = 0x001F;
inline constexpr std::uint32_t DFCS_INACTIVE = 0x0100;
inline constexpr std::uint32_t DFCS_PUSHED = 0x0200;
inline constexpr std::uint32_t DFCS_CHECKED = 0x0400;

// Image drawing of a selected cell: blended half with the selection colour, or plain.
inline constexpr std::uint32_t ILD_NORMAL = 0;
inline constexpr std::uint32_t ILD_BLEND50 = 4;

// Edge around a progress bar: sunken outer and inner, or none.
inline constexpr std::uint32_t EDGE_NONE = 0;
inline constexpr std::uint32_t EDGE_SUNKEN = 10;

using QuickListImageList = std::vector<QPixmap>;

// One cell as the owner describes it. The list resets every field before each request, then
// sets row, column, selected, hot, the image list and the column's alignment.
struct QuickListCellInfo
{
    QString text;
    QString toolTip;
    bool noHighlight = false;
    bool editable = false;
    bool password = false;
    const QFont* editorFont = nullptr;
    bool bold = false;
    bool italic = false;
    std::uint32_t textFormat = kQuickListTextFormat;
    int image = -1;
    const QuickListImageList* imageList = nullptr;
    bool imageOnPlainBackground = true;
    bool imageCentred = false;
    std::uint32_t selectedImageBlend = ILD_BLEND50;
    std::uint32_t checkBoxState = DFCS_BUTTONCHECK;
    bool hasCheckBox = false;
    bool checkBoxCentred = false;
    bool checkBoxOnPlainBackground = true;
    int progressMaximum = -1;
    int progressValue = 0;
    COLORREF progressColor = kQuickListDefaultColor;
    std::uint32_t progressEdge = EDGE_SUNKEN;
    COLORREF textColor = kQuickListDefaultColor;
    COLORREF background = kQuickListDefaultColor;
    COLORREF hotTextColor = kQuickListDefaultColor;
    COLORREF selectedTextColor = kQuickListDefaultColor;
    COLORREF selectedBackground = kQuickListDefaultColor;
    COLORREF selectedBackgroundNoFocus = kQuickListDefaultColor;
    COLORREF focusCellTextColor = kQuickListDefaultColor;
    COLORREF focusCellBackground = kQuickListDefaultColor;
    int row = -1;
    int column = -1;
    bool selected = false;
    bool hot = false;
    // Most characters the in-place editor takes; 0 for no limit.
    int maxTextLength = 0;
    // The cell holds an address: the in-place editor takes a paste by the rule of every
    // address field.
    bool address = false;

    bool IsChecked() const { return (checkBoxState & DFCS_CHECKED) != 0; }
    bool HasProgressBar() const { return progressMaximum >= 1; }
};

// Where a point lies: row and column (-1 none), and whether on the image or the check box.
struct QuickListHit
{
    int row = -1;
    int column = -1;
    bool onImage = false;
    bool onCheckBox = false;
};

// The focus column is about to change; the owner clears allow to refuse.
struct QuickListColumnChange
{
    int oldColumn = 0;
    int newColumn = 0;
    bool allow = true;
};

// A right click on the header: the column under the cursor (-1 none), screen position.
struct QuickListHeaderClick
{
    int column = -1;
    int x = 0;
    int y = 0;
};

// Two rows (identifiers, not display positions) to order by column. The owner fills the texts
// or values and the sort type, and answers whether it filled the record.
struct QuickListCompare
{
    int firstRow = 0;
    int secondRow = 0;
    int column = 0;
    QString firstText;
    QString secondText;
    int firstValue = 0;
    int secondValue = 0;
    int sortType = kDefaultSortType;
};

// An in-place edit that is starting (the owner may change text or refuse) or that ended (text
// is none when it was cancelled).
struct QuickListLabelEdit
{
    int row = -1;
    int column = -1;
    std::optional<QString> text;
};

// A wheel turn over the list.
struct QuickListWheel
{
    int delta = 0;
    Qt::KeyboardModifiers modifiers;
    QPoint globalPos;
};

} // namespace lumo
