/*
 * Stores one grid cell's properties and merges them between cells, with m_propSet recording which
 * fields count. Setters write a field and set its bit, and the getters here test the bit before
 * using the field. The value is held as text and as number, and the data type decides which is the
 * source: number cells build their text on demand, text cells parse theirs. CopyCellInfo does the
 * merging for the Add and Copy methods, guided by the same bits.
 */
#include "grid/gridcell.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "controls/sharedcolors.h"
#include "grid/gridlocaletext.h"
#include "grid/gridtypes.h"
#include "platform/numtext.h"

namespace lumo {

namespace {

// Number text never gets more decimals than this; a larger or negative count is a caller's slip.
constexpr int kMaxDecimals = 64;

QString EmptyText()
{
    return QStringLiteral("");
}

} // namespace

COLORREF GridSysWindowText()
{
    return SharedSystemColors().windowText;
}

COLORREF GridSysWindow()
{
    return SharedSystemColors().window;
}

COLORREF GridSysHighlightText()
{
    return SharedSystemColors().highlightText;
}

COLORREF GridSysHighlight()
{
    return SharedSystemColors().highlight;
}

int ClampToInt(double value)
{
    // NaN has to go first: it fails both comparisons below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

long ClampToLong(double value)
{
    if (std::isnan(value))
        return 0;
    // LONG_MAX is not exactly representable; the first double at or above it is 2^63.
    if (value >= 9223372036854775808.0)
        return LONG_MAX;
    if (value <= static_cast<double>(LONG_MIN))
        return LONG_MIN;
    return static_cast<long>(value);
}

CGridCellFormat::~CGridCellFormat() = default;

void CGridCellFormat::ApplyFormat(CGridCell*) {}

int CGridCellFormat::UnapplyFormat(CGridCell*)
{
    return GRID_SUCCESS;
}

CGridCell::CGridCell()
{
    ClearAll();
}

CGridCell::CGridCell(const CGridCell& other)
{
    *this = other;
}

// Copies the fields whether or not their bits are set. Format, style, pen, font and bitmap go over
// as bare pointers, so both cells refer to the same objects; the extra memory gets a block of its
// own.
CGridCell& CGridCell::operator=(const CGridCell& other)
{
    // Without this test SetExtraMem would free the cell's own block and then copy from it.
    if (this == &other)
        return *this;
    m_propSet = other.m_propSet;
    m_useThemes = other.m_useThemes;
    m_format = other.m_format;
    m_cellStyle = other.m_cellStyle;
    m_number = other.m_number;
    m_text = other.m_text;
    m_label = other.m_label;
    m_mask = other.m_mask;
    m_dataType = other.m_dataType;
    m_readOnly = other.m_readOnly;
    m_param = other.m_param;
    m_decimals = other.m_decimals;
    m_cellType = other.m_cellType;
    m_cellTypeEx = other.m_cellTypeEx;
    m_textColor = other.m_textColor;
    m_backColor = other.m_backColor;
    m_hTextColor = other.m_hTextColor;
    m_hBackColor = other.m_hBackColor;
    m_border = other.m_border;
    m_borderPen = other.m_borderPen;
    m_font = other.m_font;
    m_bitmap = other.m_bitmap;
    m_alignment = other.m_alignment;
    SetExtraMem(other.m_extraMem.get(), other.m_extraMemSize);
    // SetExtraMem sets GCP_EXTRAMEM even for a null block, so the bit is taken off again when the
    // source did not have it.
    if ((other.m_propSet & GCP_EXTRAMEM) == 0)
        m_propSet &= ~GCP_EXTRAMEM;
    m_joinOrigin = other.m_joinOrigin;
    m_joinRowOffset = other.m_joinRowOffset;
    m_joinColOffset = other.m_joinColOffset;
    m_themeElement = other.m_themeElement;
    return *this;
}

CGridCell::~CGridCell() = default;

// Resets the cell, except for m_useThemes, which keeps its value. The colours have their bits set
// and are a snapshot of the system colours at this moment. Adding a freshly cleared cell to
// another therefore overwrites the other's colours, alignment, data type and theme element.
int CGridCell::ClearAll()
{
    m_propSet = GCP_CLEARED;
    m_format = nullptr;
    m_cellStyle = nullptr;
    m_number = 0.0;
    m_text.clear();
    m_label.clear();
    m_mask.clear();
    m_dataType = GCDT_TEXT;
    m_readOnly = 0;
    m_param = -1;
    m_decimals = 0;
    m_cellType = -1;
    m_cellTypeEx = -1;
    const SystemColors& colors = SharedSystemColors();
    m_textColor = colors.windowText;
    m_backColor = colors.window;
    m_hTextColor = colors.highlightText;
    m_hBackColor = colors.highlight;
    m_border = 0;
    m_borderPen = nullptr;
    m_font = nullptr;
    m_bitmap = nullptr;
    m_alignment = GA_LEFT;
    m_extraMem.reset();
    m_extraMemSize = 0;
    m_joinOrigin = 0;
    m_joinRowOffset = -1;
    m_joinColOffset = -1;
    m_themeElement = GCELL_THEME_DEFAULT;
    return GRID_SUCCESS;
}

// Empty or null text drops the value bit, so adding this cell to another leaves the other's value
// alone. An earlier m_number stays in its field, but GetNumber ignores it while the type is text.
int CGridCell::SetText(const QString& text)
{
    m_text = text;
    m_dataType = GCDT_TEXT;
    if (text.isEmpty())
        m_propSet &= ~GCP_VALUE;
    else
        m_propSet |= GCP_VALUE | GCP_DATATYPE;
    return GRID_SUCCESS;
}

// For a number cell m_text is a cache rebuilt on each call, which is why this method is not const
// and why a changed decimals or locale setting shows at once.
const QString& CGridCell::GetText()
{
    static const QString noText;
    if ((m_propSet & GCP_VALUE) == 0)
        return noText;
    if (m_dataType == GCDT_NUMBER)
        m_text = FormatNumber();
    // A set value comes back as empty but non-null text, because null is reserved for a value that
    // is not set.
    if (m_text.isNull())
        m_text = EmptyText();
    return m_text;
}

int CGridCell::GetTextCopy(QString* text)
{
    if ((m_propSet & GCP_VALUE) == 0)
        return GRID_ERROR;
    if (text != nullptr)
        *text = GetText();
    return GRID_SUCCESS;
}

int CGridCell::GetTextLength() const
{
    if ((m_propSet & GCP_VALUE) == 0)
        return 0;
    return static_cast<int>(m_text.size());
}

int CGridCell::SetNumber(double number)
{
    m_number = number;
    m_text = EmptyText();
    m_dataType = GCDT_NUMBER;
    m_propSet |= GCP_VALUE | GCP_DATATYPE;
    return GRID_SUCCESS;
}

// Number, time and currency cells keep their value in m_number; any other type parses the text on
// each call, so a cell set to the text 12 gives 12.0.
double CGridCell::GetNumber()
{
    if ((m_propSet & GCP_VALUE) == 0)
        return 0.0;
    if (m_dataType == GCDT_NUMBER || m_dataType == GCDT_TIME || m_dataType == GCDT_CURRENCY)
        return m_number;
    double value = 0.0;
    StringToNumber(m_text, &value);
    return value;
}

int CGridCell::GetNumberInt(int* number)
{
    if ((m_propSet & GCP_VALUE) == 0)
        return 1;
    if (number != nullptr)
        *number = ClampToInt(GetNumber());
    return 0;
}

int CGridCell::SetLabelText(const QString& text)
{
    m_label = text;
    m_propSet |= GCP_LABEL;
    return GRID_SUCCESS;
}

QString CGridCell::GetLabelText() const
{
    if ((m_propSet & GCP_LABEL) == 0)
        return QString();
    return m_label.isNull() ? EmptyText() : m_label;
}

int CGridCell::GetLabelTextCopy(QString* text) const
{
    if ((m_propSet & GCP_LABEL) == 0)
        return GRID_ERROR;
    if (text != nullptr)
        *text = GetLabelText();
    return GRID_SUCCESS;
}

int CGridCell::SetMask(const QString& mask)
{
    m_mask = mask;
    m_propSet |= GCP_MASK;
    return GRID_SUCCESS;
}

QString CGridCell::GetMask() const
{
    if ((m_propSet & GCP_MASK) == 0)
        return QString();
    return m_mask.isNull() ? EmptyText() : m_mask;
}

// Changes the type and converts a value already present, so that the field the new type reads is
// filled. Without a value just the type is recorded.
int CGridCell::SetDataType(short type)
{
    if (type == m_dataType && (m_propSet & GCP_DATATYPE) != 0)
        return GRID_SUCCESS;
    if ((m_propSet & GCP_VALUE) != 0) {
        if (type == GCDT_NUMBER) {
            double value = 0.0;
            StringToNumber(GetText(), &value);
            m_number = value;
            m_text = EmptyText();
        } else if (type == GCDT_TIME) {
            double value = 0.0;
            ParseLocaleDateTime(GetText(), &value);
            m_number = value;
        } else if (type == GCDT_CURRENCY) {
            // From a number, the text is fixed at two decimals while m_number keeps full
            // precision: 1234.5 gives the text 1234.50. From other types the text stays and
            // m_number is parsed from it.
            if (m_dataType == GCDT_NUMBER) {
                m_text = QString::fromStdString(FormatDouble(m_number, 2));
            } else {
                double value = 0.0;
                StringToNumber(m_text, &value);
                m_number = value;
            }
        } else if (m_dataType == GCDT_NUMBER) {
            // A number cell turned into anything else keeps its value as locale-free text
            // (its text field is only a display cache and would be empty).
            std::string t = FormatDouble(m_number, 6);
            // The decimal point stops this loop, so zeros of the whole part survive: 100 goes from
            // 100.000000 to "100." and, with the point removed below, to 100.
            while (t.size() > 1 && t.back() == '0')
                t.pop_back();
            if (!t.empty() && t.back() == '.')
                t.pop_back();
            DropNegativeZero(t);
            m_text = QString::fromStdString(t);
        }
    }
    // Stored last, since GetText and the tests above depend on the old type.
    m_dataType = type;
    m_propSet |= GCP_DATATYPE;
    return GRID_SUCCESS;
}

short CGridCell::GetDataType() const
{
    return (m_propSet & GCP_DATATYPE) != 0 ? m_dataType : GCDT_TEXT;
}

int CGridCell::SetParam(int param)
{
    m_param = param;
    m_propSet |= GCP_PARAM;
    return GRID_SUCCESS;
}

int CGridCell::GetParam() const
{
    return (m_propSet & GCP_PARAM) != 0 ? m_param : 0;
}

int CGridCell::SetCellType(int index)
{
    m_cellType = index;
    m_propSet |= GCP_CELLTYPE;
    return GRID_SUCCESS;
}

int CGridCell::GetCellType() const
{
    return (m_propSet & GCP_CELLTYPE) != 0 ? m_cellType : 0;
}

int CGridCell::SetCellTypeEx(int style)
{
    m_cellTypeEx = style;
    m_propSet |= GCP_CELLTYPEEX;
    return GRID_SUCCESS;
}

int CGridCell::GetCellTypeEx() const
{
    return (m_propSet & GCP_CELLTYPEEX) != 0 ? m_cellTypeEx : 0;
}

int CGridCell::SetTextColor(COLORREF color)
{
    m_textColor = color;
    m_propSet |= GCP_TEXTCOLOR;
    return GRID_SUCCESS;
}

// A colour whose bit is clear follows the system colours at the time of the call, unlike the copy
// ClearAll stores. The other colour getters work alike.
COLORREF CGridCell::GetTextColor() const
{
    return (m_propSet & GCP_TEXTCOLOR) != 0 ? m_textColor : GridSysWindowText();
}

int CGridCell::SetBackColor(COLORREF color)
{
    m_backColor = color;
    m_propSet |= GCP_BACKCOLOR;
    return GRID_SUCCESS;
}

COLORREF CGridCell::GetBackColor() const
{
    return (m_propSet & GCP_BACKCOLOR) != 0 ? m_backColor : GridSysWindow();
}

int CGridCell::SetHTextColor(COLORREF color)
{
    m_hTextColor = color;
    m_propSet |= GCP_HTEXTCOLOR;
    return GRID_SUCCESS;
}

COLORREF CGridCell::GetHTextColor() const
{
    return (m_propSet & GCP_HTEXTCOLOR) != 0 ? m_hTextColor : GridSysHighlightText();
}

int CGridCell::SetHBackColor(COLORREF color)
{
    m_hBackColor = color;
    m_propSet |= GCP_HBACKCOLOR;
    return GRID_SUCCESS;
}

COLORREF CGridCell::GetHBackColor() const
{
    return (m_propSet & GCP_HBACKCOLOR) != 0 ? m_hBackColor : GridSysHighlight();
}

int CGridCell::SetAlignment(std::uint16_t alignment)
{
    m_alignment = alignment;
    m_propSet |= GCP_ALIGNMENT;
    return GRID_SUCCESS;
}

std::uint16_t CGridCell::GetAlignment() const
{
    return (m_propSet & GCP_ALIGNMENT) != 0 ? m_alignment : 0;
}

int CGridCell::SetBorder(std::uint16_t border)
{
    m_border = border;
    m_propSet |= GCP_BORDERSTYLE;
    return GRID_SUCCESS;
}

std::uint16_t CGridCell::GetBorder() const
{
    return (m_propSet & GCP_BORDERSTYLE) != 0 ? m_border : 0;
}

// Stores the pointer, not the pen, so the pen must outlive its use by this cell and by cells
// copied from it; the same goes for SetFont, SetBitmap, SetFormat and SetCellStyle. A null pen
// still sets the bit and so overrides another pen in a merge.
int CGridCell::SetBorderColor(const QPen* pen)
{
    m_borderPen = pen;
    m_propSet |= GCP_BORDERPEN;
    return GRID_SUCCESS;
}

const QPen* CGridCell::GetBorderColor() const
{
    return (m_propSet & GCP_BORDERPEN) != 0 ? m_borderPen : nullptr;
}

int CGridCell::SetFont(const QFont* font)
{
    m_font = font;
    m_propSet |= GCP_FONT;
    return GRID_SUCCESS;
}

const QFont* CGridCell::GetFont() const
{
    return (m_propSet & GCP_FONT) != 0 ? m_font : nullptr;
}

// A null bitmap clears the bit, so unlike a null pen or font it does not replace the destination's
// when added.
int CGridCell::SetBitmap(const QPixmap* bitmap)
{
    m_bitmap = bitmap;
    if (bitmap != nullptr)
        m_propSet |= GCP_BITMAP;
    else
        m_propSet &= ~GCP_BITMAP;
    return GRID_SUCCESS;
}

const QPixmap* CGridCell::GetBitmap() const
{
    return (m_propSet & GCP_BITMAP) != 0 ? m_bitmap : nullptr;
}

int CGridCell::SetReadOnly(int flag)
{
    m_readOnly = flag != 0 ? 1 : 0;
    m_propSet |= GCP_READONLY;
    return GRID_SUCCESS;
}

int CGridCell::GetReadOnly() const
{
    return (m_propSet & GCP_READONLY) != 0 ? static_cast<int>(m_readOnly) : 0;
}

int CGridCell::SetDecimals(int places)
{
    m_decimals = places;
    m_propSet |= GCP_DECIMALS;
    return GRID_SUCCESS;
}

int CGridCell::GetDecimals() const
{
    return (m_propSet & GCP_DECIMALS) != 0 ? m_decimals : 0;
}

// The flag lives in the property word alone. Adding a cell can turn it on in the destination but
// not off; replacing can do both.
int CGridCell::SetNoLocaleFormat(int flag)
{
    if (flag != 0)
        m_propSet |= GCP_NOLOCALE;
    else
        m_propSet &= ~GCP_NOLOCALE;
    return GRID_SUCCESS;
}

int CGridCell::GetNoLocaleFormat() const
{
    return (m_propSet & GCP_NOLOCALE) != 0 ? 1 : 0;
}

int CGridCell::SetFormat(CGridCellFormat* format)
{
    m_format = format;
    m_propSet |= GCP_FORMAT;
    return GRID_SUCCESS;
}

CGridCellFormat* CGridCell::GetFormat() const
{
    return (m_propSet & GCP_FORMAT) != 0 ? m_format : nullptr;
}

int CGridCell::SetCellStyle(CGridCell* style)
{
    m_cellStyle = style;
    m_propSet |= GCP_STYLE;
    return GRID_SUCCESS;
}

CGridCell* CGridCell::GetCellStyle() const
{
    return (m_propSet & GCP_STYLE) != 0 ? m_cellStyle : nullptr;
}

// The column offset comes before the row offset. For a join 3 columns wide and 2 rows high the
// origin gets 1, 2, 1 and the far corner 0, -2, -1.
int CGridCell::SetJoinInfo(int origin, int colOffset, int rowOffset)
{
    m_joinOrigin = origin;
    m_joinColOffset = colOffset;
    m_joinRowOffset = rowOffset;
    m_propSet |= GCP_JOIN;
    return GRID_SUCCESS;
}

int CGridCell::GetJoinInfo(int* origin, int* colOffset, int* rowOffset) const
{
    if ((m_propSet & GCP_JOIN) == 0)
        return GRID_ERROR;
    if (origin != nullptr)
        *origin = m_joinOrigin;
    if (colOffset != nullptr)
        *colOffset = m_joinColOffset;
    if (rowOffset != nullptr)
        *rowOffset = m_joinRowOffset;
    return GRID_SUCCESS;
}

int CGridCell::SetThemeElement(std::uint32_t element)
{
    m_themeElement = element;
    m_propSet |= GCP_THEMEELEMENT;
    return GRID_SUCCESS;
}

// Replaces the block with a private copy of data. The old block is freed first, so data must not
// point into it, and a failed allocation leaves the bit set with no block.
int CGridCell::SetExtraMem(const void* data, std::size_t size)
{
    m_extraMem.reset();
    m_extraMemSize = 0;
    m_propSet |= GCP_EXTRAMEM;
    // The size field has 32 bits, hence the upper limit. With a null or zero-sized block the bit
    // stays on, and a merge then empties the destination's block.
    if (data == nullptr || size == 0 || size > UINT32_MAX)
        return GRID_SUCCESS;
    m_extraMem.reset(new (std::nothrow) std::uint8_t[size]);
    if (!m_extraMem)
        return GRID_ERROR;
    std::memcpy(m_extraMem.get(), data, size);
    m_extraMemSize = static_cast<std::uint32_t>(size);
    return GRID_SUCCESS;
}

const std::uint8_t* CGridCell::GetExtraMem() const
{
    return (m_propSet & GCP_EXTRAMEM) != 0 ? m_extraMem.get() : nullptr;
}

std::size_t CGridCell::GetExtraMemSize() const
{
    return (m_propSet & GCP_EXTRAMEM) != 0 ? m_extraMemSize : 0;
}

// Unlike SetExtraMem with a null pointer, this removes the bit, so adding the cell to another
// leaves the other's block alone.
int CGridCell::ClearExtraMem()
{
    m_extraMem.reset();
    m_extraMemSize = 0;
    m_propSet &= ~GCP_EXTRAMEM;
    return GRID_SUCCESS;
}

int CGridCell::AddInfoFrom(const CGridCell* source)
{
    if (source != nullptr)
        CopyCellInfo(*source, *this, false);
    return GRID_SUCCESS;
}

int CGridCell::AddInfoTo(CGridCell* dest) const
{
    if (dest != nullptr)
        CopyCellInfo(*this, *dest, false);
    return GRID_SUCCESS;
}

int CGridCell::CopyInfoFrom(const CGridCell* source)
{
    if (source != nullptr)
        CopyCellInfo(*source, *this, true);
    return GRID_SUCCESS;
}

int CGridCell::CopyInfoTo(CGridCell* dest) const
{
    if (dest != nullptr)
        CopyCellInfo(*this, *dest, true);
    return GRID_SUCCESS;
}

void CGridCell::CopyCellInfo(const CGridCell& src, CGridCell& dest, bool replace)
{
    if (&src == &dest)
        return;
    const std::uint32_t w = src.m_propSet;
    // Has no property bit, so it is carried over in both modes.
    dest.m_useThemes = src.m_useThemes;
    // With dest at 0x81 (value, text colour) and src at 0x100 (background), adding gives 0x181 and
    // replacing 0x100. Fields dropped by a replace keep their old contents, but getters that test
    // the bit return defaults.
    dest.m_propSet = (replace ? 0 : dest.m_propSet) | w;
    // Text and number travel together; the data type that says which one counts has its own bit,
    // which SetNumber and a non-empty SetText set along with this one.
    if (w & GCP_VALUE) {
        dest.m_text = src.m_text;
        dest.m_number = src.m_number;
    }
    if (w & GCP_MASK)
        dest.m_mask = src.m_mask;
    if (w & GCP_LABEL)
        dest.m_label = src.m_label;
    if (w & GCP_FORMAT)
        dest.m_format = src.m_format;
    if (w & GCP_STYLE)
        dest.m_cellStyle = src.m_cellStyle;
    if (w & GCP_DATATYPE)
        dest.m_dataType = src.m_dataType;
    if (w & GCP_PARAM)
        dest.m_param = src.m_param;
    if (w & GCP_CELLTYPE)
        dest.m_cellType = src.m_cellType;
    if (w & GCP_CELLTYPEEX)
        dest.m_cellTypeEx = src.m_cellTypeEx;
    if (w & GCP_TEXTCOLOR)
        dest.m_textColor = src.m_textColor;
    if (w & GCP_BACKCOLOR)
        dest.m_backColor = src.m_backColor;
    if (w & GCP_HTEXTCOLOR)
        dest.m_hTextColor = src.m_hTextColor;
    if (w & GCP_HBACKCOLOR)
        dest.m_hBackColor = src.m_hBackColor;
    if (w & GCP_BORDERSTYLE)
        dest.m_border = src.m_border;
    if (w & GCP_BORDERPEN)
        dest.m_borderPen = src.m_borderPen;
    if (w & GCP_FONT)
        dest.m_font = src.m_font;
    if (w & GCP_BITMAP)
        dest.m_bitmap = src.m_bitmap;
    if (w & GCP_ALIGNMENT)
        dest.m_alignment = src.m_alignment;
    if (w & GCP_THEMEELEMENT)
        dest.m_themeElement = src.m_themeElement;
    if (w & GCP_EXTRAMEM) {
        // A failed allocation leaves the destination without a block; the copy goes on.
        dest.SetExtraMem(src.m_extraMem.get(), src.m_extraMemSize);
    }
    if (w & GCP_JOIN) {
        dest.m_joinOrigin = src.m_joinOrigin;
        dest.m_joinRowOffset = src.m_joinRowOffset;
        dest.m_joinColOffset = src.m_joinColOffset;
    }
    if (w & GCP_DECIMALS)
        dest.m_decimals = src.m_decimals;
    if (w & GCP_READONLY)
        dest.m_readOnly = src.m_readOnly;
}

// Uses six decimals and trims them, or a fixed count with its zeros kept: 3 with two decimals
// gives 3.00 before localising.
QString CGridCell::FormatNumber() const
{
    const bool fixed = (m_propSet & GCP_DECIMALS) != 0;
    int places = 6;
    if (fixed)
        places = m_decimals < 0 ? 0 : (m_decimals > kMaxDecimals ? kMaxDecimals : m_decimals);
    std::string t = FormatDouble(m_number, places);
    if (!fixed) {
        // Zeros are cut at both ends: 12.500000 becomes 12.5 and 0.500000 becomes .5. For 0, the
        // text 0.000000 shrinks to a lone point, which the loop below removes, and the empty text
        // then becomes 0.
        const std::size_t lead = t.find_first_not_of('0');
        t.erase(0, lead == std::string::npos ? t.size() : lead);
        const std::size_t trail = t.find_last_not_of('0');
        t.erase(trail == std::string::npos ? 0 : trail + 1);
    }
    while (!t.empty() && t.back() == '.')
        t.pop_back();
    if (t.empty())
        t.push_back('0');
    DropNegativeZero(t);
    if (m_propSet & GCP_NOLOCALE)
        return QString::fromStdString(t);
    // The decimals to ask of the localised text; without a fixed count, those the trimming left:
    // 12.5 has length 4 and its point at 2, which gives 1.
    int digits = 0;
    if (fixed) {
        digits = places;
    } else {
        const std::size_t point = t.find('.');
        digits = point == std::string::npos ? 0 : static_cast<int>(t.size() - point - 1);
    }
    return LocaliseNumberText(t, digits);
}

// The result is always 0, so it does not tell whether the text held a number; a null pointer skips
// the parse.
int CGridCell::StringToNumber(const QString& text, double* number) const
{
    if (number != nullptr)
        *number = ParseCellNumber(text, (m_propSet & GCP_NOLOCALE) == 0);
    return 0;
}

} // namespace lumo
