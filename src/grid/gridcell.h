#pragma once
// One grid cell's properties, read and merged by value. Every property has a bit in the
// property-set word; a property whose bit is clear reads as its default, whatever its field
// holds, so merging cells is copying the fields whose bits are set.
#include <cstddef>
#include <cstdint>
#include <memory>

#include <QString>

#include "platform/colorref.h"

class QFont;
class QPen;
class QPixmap;

namespace lumo {

// Property-set word bits.
constexpr std::uint32_t GCP_VALUE = 0x1;
constexpr std::uint32_t GCP_MASK = 0x2;
constexpr std::uint32_t GCP_LABEL = 0x4;
constexpr std::uint32_t GCP_DATATYPE = 0x8;
constexpr std::uint32_t GCP_PARAM = 0x10;
constexpr std::uint32_t GCP_CELLTYPE = 0x20;
constexpr std::uint32_t GCP_CELLTYPEEX = 0x40;
constexpr std::uint32_t GCP_TEXTCOLOR = 0x80;
constexpr std::uint32_t GCP_BACKCOLOR = 0x100;
constexpr std::uint32_t GCP_HTEXTCOLOR = 0x200;
constexpr std::uint32_t GCP_HBACKCOLOR = 0x400;
constexpr std::uint32_t GCP_BORDERSTYLE = 0x800;
constexpr std::uint32_t GCP_BORDERPEN = 0x1000;
constexpr std::uint32_t GCP_FONT = 0x2000;
constexpr std::uint32_t GCP_BITMAP = 0x4000;
constexpr std::uint32_t GCP_ALIGNMENT = 0x8000;
constexpr std::uint32_t GCP_EXTRAMEM = 0x10000;
constexpr std::uint32_t GCP_JOIN = 0x20000;
constexpr std::uint32_t GCP_FORMAT = 0x200000;
constexpr std::uint32_t GCP_STYLE = 0x800000;
constexpr std::uint32_t GCP_READONLY = 0x1000000;
constexpr std::uint32_t GCP_DECIMALS = 0x2000000;
constexpr std::uint32_t GCP_NOLOCALE = 0x4000000;
constexpr std::uint32_t GCP_THEMEELEMENT = 0x8000000;
// What a cleared cell has set: theme element, alignment, the four colours and the data type.
constexpr std::uint32_t GCP_CLEARED = 0x8008788;

// Data types.
constexpr short GCDT_TEXT = 1;
constexpr short GCDT_NUMBER = 2;
constexpr short GCDT_TIME = 4;
constexpr short GCDT_CURRENCY = 5;

// Alignment bits.
constexpr std::uint16_t GA_LEFT = 1;
constexpr std::uint16_t GA_RIGHT = 2;
constexpr std::uint16_t GA_CENTER = 4;
constexpr std::uint16_t GA_TOP = 8;
constexpr std::uint16_t GA_BOTTOM = 16;
constexpr std::uint16_t GA_VCENTER = 32;

// Border bits: one-, two- and three-pixel lines, then the two edges.
constexpr std::uint16_t GB_LEFT = 0x1;
constexpr std::uint16_t GB_TOP = 0x2;
constexpr std::uint16_t GB_RIGHT = 0x4;
constexpr std::uint16_t GB_BOTTOM = 0x8;
constexpr std::uint16_t GB_LEFT2 = 0x10;
constexpr std::uint16_t GB_TOP2 = 0x20;
constexpr std::uint16_t GB_RIGHT2 = 0x40;
constexpr std::uint16_t GB_BOTTOM2 = 0x80;
constexpr std::uint16_t GB_LEFT3 = 0x100;
constexpr std::uint16_t GB_TOP3 = 0x200;
constexpr std::uint16_t GB_RIGHT3 = 0x400;
constexpr std::uint16_t GB_BOTTOM3 = 0x800;
constexpr std::uint16_t GB_SUNKEN = 0x1000;
constexpr std::uint16_t GB_RAISED = 0x2000;

// Theme element code of an ordinary cell.
constexpr std::uint32_t GCELL_THEME_DEFAULT = 16;

class CGridCell;

// An application's per-cell formatter, called with the fetched cell.
class CGridCellFormat
{
public:
    virtual ~CGridCellFormat();
    virtual void ApplyFormat(CGridCell* cell);
    virtual int UnapplyFormat(CGridCell* cell);
};

class CGridCell
{
public:
    CGridCell();
    CGridCell(const CGridCell& other);
    CGridCell& operator=(const CGridCell& other);
    virtual ~CGridCell();

    int ClearAll();

    // Value. A null QString stands for "no text" (value not set). The reference stays valid
    // until the cell changes.
    int SetText(const QString& text);
    const QString& GetText();
    int GetTextCopy(QString* text);
    int GetTextLength() const;
    int SetNumber(double number);
    double GetNumber();
    int GetNumberInt(int* number);

    int SetLabelText(const QString& text);
    QString GetLabelText() const;
    int GetLabelTextCopy(QString* text) const;
    int SetMask(const QString& mask);
    QString GetMask() const;

    int SetDataType(short type);
    short GetDataType() const;
    int SetParam(int param);
    int GetParam() const;
    int SetCellType(int index);
    int GetCellType() const;
    int SetCellTypeEx(int style);
    int GetCellTypeEx() const;

    int SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    int SetBackColor(COLORREF color);
    COLORREF GetBackColor() const;
    int SetHTextColor(COLORREF color);
    COLORREF GetHTextColor() const;
    int SetHBackColor(COLORREF color);
    COLORREF GetHBackColor() const;

    int SetAlignment(std::uint16_t alignment);
    std::uint16_t GetAlignment() const;
    int SetBorder(std::uint16_t border);
    std::uint16_t GetBorder() const;
    int SetBorderColor(const QPen* pen);
    const QPen* GetBorderColor() const;
    int SetFont(const QFont* font);
    const QFont* GetFont() const;
    int SetBitmap(const QPixmap* bitmap);
    const QPixmap* GetBitmap() const;

    int SetReadOnly(int flag);
    int GetReadOnly() const;
    // Fixed number of decimals for number text; without it the general rule applies.
    int SetDecimals(int places);
    int GetDecimals() const;
    // Number text without locale formatting (the locale-free form).
    int SetNoLocaleFormat(int flag);
    int GetNoLocaleFormat() const;

    int SetFormat(CGridCellFormat* format);
    CGridCellFormat* GetFormat() const;
    int SetCellStyle(CGridCell* style);
    CGridCell* GetCellStyle() const;

    // origin: nonzero in the top-left cell; the origin holds the offsets to the far corner,
    // the other cells the (negative) offsets back to the origin.
    int SetJoinInfo(int origin, int colOffset, int rowOffset);
    int GetJoinInfo(int* origin, int* colOffset, int* rowOffset) const;

    int SetThemeElement(std::uint32_t element);
    std::uint32_t GetThemeElement() const { return m_themeElement; }
    std::uint8_t GetUseThemes() const { return m_useThemes; }
    void SetUseThemes(std::uint8_t flag) { m_useThemes = flag; }

    // Extra memory: an application block copied with the cell.
    int SetExtraMem(const void* data, std::size_t size);
    const std::uint8_t* GetExtraMem() const;
    std::size_t GetExtraMemSize() const;
    int ClearExtraMem();

    std::uint32_t GetPropertyFlags() const { return m_propSet; }
    void SetPropertyFlags(std::uint32_t flags) { m_propSet = flags; }
    bool IsPropertySet(std::uint32_t mask) const { return (m_propSet & mask) != 0; }

    int AddInfoFrom(const CGridCell* source);
    int AddInfoTo(CGridCell* dest) const;
    int CopyInfoFrom(const CGridCell* source);
    int CopyInfoTo(CGridCell* dest) const;

    // Text to number: the user's locale form (grouping checked) or the locale-free form,
    // whichever reads further; a cell without locale formatting reads the locale-free form only.
    int StringToNumber(const QString& text, double* number) const;

    // Number text as the cell shows it (for a number cell: GetText without the cache).
    QString FormatNumber() const;

private:
    friend class CGridMem;
    // For the store's own copies: no system colours read (their bits are not set there).
    struct NoClear
    {
    };
    explicit CGridCell(NoClear) {}

    static void CopyCellInfo(const CGridCell& source, CGridCell& dest, bool replace);

    // What reading the value needs comes first, together in one cache line.
    std::uint32_t m_propSet = GCP_CLEARED;
    std::uint8_t m_useThemes = 1;
    short m_dataType = GCDT_TEXT;
    double m_number = 0.0;
    QString m_text;
    CGridCellFormat* m_format = nullptr;
    CGridCell* m_cellStyle = nullptr;
    QString m_label;
    QString m_mask;
    std::uint32_t m_readOnly = 0;
    int m_param = -1;
    int m_decimals = 0;
    int m_cellType = -1;
    int m_cellTypeEx = -1;
    COLORREF m_textColor = 0;
    COLORREF m_backColor = 0;
    COLORREF m_hTextColor = 0;
    COLORREF m_hBackColor = 0;
    std::uint16_t m_border = 0;
    const QPen* m_borderPen = nullptr;
    const QFont* m_font = nullptr;
    const QPixmap* m_bitmap = nullptr;
    std::uint16_t m_alignment = GA_LEFT;
    std::unique_ptr<std::uint8_t[]> m_extraMem;
    std::uint32_t m_extraMemSize = 0;
    int m_joinOrigin = 0;
    int m_joinRowOffset = -1;
    int m_joinColOffset = -1;
    std::uint32_t m_themeElement = GCELL_THEME_DEFAULT;
};

// The system colours a cleared cell takes (the toolkit palette; classic values without one).
COLORREF GridSysWindowText();
COLORREF GridSysWindow();
COLORREF GridSysHighlightText();
COLORREF GridSysHighlight();

// Clamping double-to-int conversions (NaN gives 0).
int ClampToInt(double value);
long ClampToLong(double value);

} // namespace lumo
