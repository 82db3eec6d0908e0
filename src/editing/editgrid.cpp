/*
 * Builds the attribute grid from the owner's current device, settings and profile, and answers the
 * base grid's questions about sizing, moving and help. OnSetup reads the device under the list
 * lock, then loads sizes and row layout before it makes columns and rows, which take their counts,
 * widths and captions from them. From then on a grid row number is an index into the rows of
 * m_layout, and the attribute lookups rest on that match. SaveLayout writes the sizes back under
 * the same profile prefix, and the destructor calls it a last time. Without an owner the device is
 * null, the login checks are false and nothing is stored.
 */
#include "editing/editgrid.h"

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QPalette>

#include "controls/appimages.h"
#include "controls/loadqstring.h"
#include "controls/sharedcolors.h"
#include "editing/editgridformat.h"
#include "editing/framecontext.h"
#include "grid/gridcelltype.h"
#include "grid/griddroplist.h"
#include "grid/gridinfo.h"
#include "grid/gridsyscolors.h"
#include "model/devicelogin.h"
#include "model/devicetypes.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "platform/profile.h"
#include "res/stringids.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

constexpr std::uint16_t kSectionAlignment = GA_LEFT | GA_VCENTER;
constexpr std::uint16_t kAttributeAlignment = GA_RIGHT | GA_VCENTER;
constexpr COLORREF kSectionBackColor = RGB(51, 102, 204);
constexpr COLORREF kSectionTextColor = RGB(255, 255, 255);
constexpr int kBoldWeight = 700;
constexpr int kSideHeadingFitFlags = 2;
// Default sizes in text lines and characters of the grid's font.
constexpr int kRowsPerTextLine = 2;
constexpr int kColumnChars = 18;

} // namespace

CEditGrid::CEditGrid(QWidget* parent) : MyGrid(parent) {}

CEditGrid::~CEditGrid()
{
    // Has to come while the grid still has its columns and rows: the widths and heights are read
    // from the live grid, not from m_sizes.
    SaveLayout();
    // The cell types go before the parts that may still call them while they close.
    if (CGridLstBox* list = m_dropListType.GetListBox())
        list->CloseList();
    m_spinType.StopSpin();
}

std::string CEditGrid::ProfilePrefix() const
{
    return m_owner ? m_owner->GetProfileSection("") : std::string();
}

CLUMDevice* CEditGrid::GetDevice() const
{
    return m_owner ? m_owner->GetCurrentDevice() : nullptr;
}

bool CEditGrid::IsOwnerLoggedIn() const
{
    return m_owner && m_owner->IsLoggedIn();
}

bool CEditGrid::CanOwnerWrite() const
{
    return m_owner && m_owner->GetLoginState().CanWrite();
}

const EditGridRowInfo* CEditGrid::GetRowInfo(long row) const
{
    const auto& rows = m_layout.Rows();
    // Headings have negative row numbers and end here too, so callers get null for them. The sign
    // is tested first because the cast would turn -1 into a huge index.
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size())
        return nullptr;
    return &rows[static_cast<std::size_t>(row)];
}

std::uint32_t CEditGrid::GetRowAttributeId(long row) const
{
    const EditGridRowInfo* info = GetRowInfo(row);
    return info ? m_layout.AttributeId(*info) : 0;
}

std::uint32_t CEditGrid::GetCellAttributeId(CGridCell* cell) const
{
    // SetupRows stores the row index as the parameter of a side heading. A hidden column's top
    // heading keeps a width in the same parameter, so pass only cells whose parameter is a row.
    if (!cell || !cell->IsPropertySet(GCP_PARAM))
        return 0;
    return GetRowAttributeId(cell->GetParam());
}

// ---- set-up ----

void CEditGrid::OnSetup()
{
    // SaveLayout does nothing until this is set, so a grid that was never set up cannot overwrite
    // the stored layout.
    if (m_owner)
        m_layoutLoaded = true;
    MyGrid::OnSetup();
    SetupDefaults();
    SetPaintMode(0);

    // These two values stand when there is no current device: the grid then takes the shape of a
    // new device.
    unsigned type = kNewDeviceType;
    unsigned columns = GetDefaultChannelCount(kNewDeviceType);
    {
        // The lock covers only the reading. Type and column count are copied out, so the rest of
        // the set-up needs neither the lock nor the device pointer.
        CAutoLock lock(DeviceListLock(m_owner));
        if (const CLUMDevice* device = GetDevice()) {
            type = device->GetType();
            columns =
                device->GetVisibleChannelCount(m_owner->GetSettings().GetHideLUMOWrenAuxChannel());
        }
    }
    // The application font rather than a fixed size, so the grid follows the desktop's; the
    // default sizes grow with it.
    const QFont normal = QApplication::font();
    const QFontMetrics metrics(normal);
    m_sizes.SetDefaults(metrics.height() * kRowsPerTextLine, metrics.height() * kRowsPerTextLine,
                        metrics.averageCharWidth() * kColumnChars);
    Profile* profile = m_owner ? &m_owner->GetProfile() : nullptr;
    const std::string prefix = ProfilePrefix();
    if (profile)
        m_sizes.Load(*profile, prefix);
    m_layout.Load(profile, prefix, type);
    // SetupColumns loops over GetNumberCols, so the count must be set before it runs.
    SetNumberCols(static_cast<int>(columns));

    SetupSheetModes(m_sizes.HeaderHeight(), m_sizes.RowHeight(), true, false);
    EnableDragDrop(1);
    EnableTextOverflow(0);

    m_spinIndex = AddCellType(&m_spinType);
    m_dropListIndex = AddCellType(&m_dropListType);
    // Slot 0 is the unknown type and type t sits in slot t + 1, while m_typeImages is indexed by
    // the type itself: type 2 is slot 3 here but image 2 there. With six slots the array has room
    // for five types.
    m_bitmapIndex[0] = AddDeviceTypeBitmap(kUnknownDeviceType);
    m_typeImages.clear();
    for (unsigned t = 0; t < kDeviceTypeCount; ++t) {
        m_bitmapIndex[t + 1] = AddDeviceTypeBitmap(t);
        const QPixmap* picture = GetBitmap(m_bitmapIndex[t + 1]);
        m_typeImages.push_back(picture ? *picture : QPixmap());
    }
    m_dropListType.SetImageList(&m_typeImages);

    QFont bold = normal;
    bold.setWeight(static_cast<QFont::Weight>(kBoldWeight));
    // Both fonts must be registered before SetupColumns and SetupRows, which fetch them by these
    // indexes.
    m_boldFont = AddFont(bold);
    m_normalFont = AddFont(normal);
    SetDefFont(m_normalFont);

    SetupColumns();
    SetupRows();
    SetPaintMode(1);
    RedrawAll();
}

int CEditGrid::AddDeviceTypeBitmap(unsigned type)
{
    const int index = AddBitmap(static_cast<int>(GetDeviceTypeBitmapId(type)));
    // The program draws its device pictures itself; a resource picture, when there is one,
    // wins.
    QPixmap* picture = GetBitmap(index);
    // A picture that failed to load is filled in place, so the index stays valid and callers need
    // not know where the picture came from.
    if (picture && picture->isNull()) {
        *picture = DeviceImageList().Pixmap(static_cast<int>(GetDeviceTypeImageIndex(type)),
                                            kNoOverlay, devicePixelRatioF());
    }
    return index;
}

void CEditGrid::SetupDefaults()
{
    SetupSheetCellDefault(UseThemes(), SharedSystemColors().light3D);
    CGridCellType::SetHeadingEdges(false);
}

void CEditGrid::SetupColumns()
{
    SetupSheetHeadingDefault(UseThemes());

    Profile* profile = m_owner ? &m_owner->GetProfile() : nullptr;
    const std::string prefix = ProfilePrefix();
    for (int c = 0; c < GetNumberCols(); ++c) {
        CEditGridSizes::Column column;
        column.width = m_sizes.ColumnWidth();
        if (profile)
            column = m_sizes.LoadColumn(*profile, prefix, c);
        CGridCell cell;
        GetCell(c, -1, &cell);
        // Columns count from 0 and channels from 1, so column 0 is headed as channel 1.
        cell.SetText(QString::fromStdString(FillPattern(IDS_CHANNEL, c + 1LL)));
        cell.SetFont(GetFont(m_normalFont));
        // The width a hidden column had before travels in its heading's parameter; SaveLayout
        // reads it back from there.
        if (column.hidden())
            cell.SetParam(column.keptWidth);
        SetCell(c, -1, &cell);
        SetColWidth(c, column.width);
    }
}

void CEditGrid::SetupRows()
{
    const bool themes = UseThemes();
    const auto& rows = m_layout.Rows();
    SetNumberRows(static_cast<long>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const EditGridRowInfo& info = rows[i];
        const long row = static_cast<long>(i);
        CGridCell cell;
        GetCell(-1, row, &cell);
        // An attribute's identifier is also the identifier of its caption in the string table.
        cell.SetText(LoadQString(m_layout.AttributeId(info)));
        // GetCellAttributeId finds the attribute again through this parameter.
        cell.SetParam(static_cast<int>(i));
        if (info.isSection) {
            cell.SetFont(GetFont(m_boldFont));
            cell.SetAlignment(kSectionAlignment);
            cell.SetUseThemes(themes ? 1 : 0);
            // With themes on, the section heading keeps the themed look; the fixed colours are set
            // only when themes are off.
            if (!themes) {
                cell.SetBackColor(kSectionBackColor);
                cell.SetTextColor(kSectionTextColor);
            }
        } else {
            cell.SetFont(GetFont(m_normalFont));
            cell.SetAlignment(kAttributeAlignment);
            cell.SetUseThemes(0);
        }
        SetCell(-1, row, &cell);
    }
    // Column -1 is the side heading. It is fitted last because its width depends on the captions
    // just written.
    BestFit(-1, -1, static_cast<int>(rows.size()), kSideHeadingFitFlags);
}

// ---- saved layout ----

void CEditGrid::SaveLayout()
{
    if (!m_layoutLoaded || !m_owner || !IsCreated())
        return;
    std::vector<int> widths;
    for (int c = 0; c < GetNumberCols(); ++c) {
        int width = GetColWidth(c);
        // A hidden column is stored as the negative of its kept width: a column hidden at 90 is
        // saved as -90. With no kept width in the heading, plain 0 is stored.
        if (width == 0) {
            CGridCell heading;
            GetCell(c, -1, &heading);
            width = heading.IsPropertySet(GCP_PARAM) && heading.GetParam() > 0 ? -heading.GetParam()
                                                                               : 0;
        }
        widths.push_back(width);
    }
    // One height is stored for all rows and row 0 supplies it; a grid without rows stores the
    // height it was set up with.
    const int rowHeight = GetNumberRows() > 0 ? GetRowHeight(0) : m_sizes.RowHeight();
    CEditGridSizes::Save(m_owner->GetProfile(), ProfilePrefix(), GetGridInfo()->topHdgHeight,
                         rowHeight, widths);
}

// ---- sizing and moving ----

bool CEditGrid::OnCanSizeCol(int /*col*/)
{
    return FrameSettings(m_owner).GetAllowColWidthAdjust();
}

bool CEditGrid::OnCanSizeRow(long /*row*/)
{
    return FrameSettings(m_owner).GetAllowRowHeightAdjust();
}

bool CEditGrid::OnCanSizeTopHdg()
{
    return FrameSettings(m_owner).GetAllowRowHeightAdjust();
}

bool CEditGrid::OnCanSizeSideHdg()
{
    return false;
}

void CEditGrid::OnRowSizing(long /*row*/, int* height)
{
    *height = std::max(*height, CEditGridSizes::kMinHeight);
}

bool CEditGrid::OnTopHdgSizing(int* height)
{
    *height = std::max(*height, CEditGridSizes::kMinHeight);
    return true;
}

void CEditGrid::OnCellChange(int oldCol, int newCol, long oldRow, long newRow)
{
    int col = newCol;
    long row = newRow;
    bool adjusted = false;
    // A column of width 0 is hidden and must not become current. The move goes one further in the
    // same direction: from 2 to hidden 3 lands on 4, from 5 back to hidden 3 lands on 2. At the
    // edge of the grid it returns to the old column. Rows follow the same rule below.
    if (newCol >= 0 && GetColWidth(newCol) == 0) {
        if (newCol >= oldCol)
            col = newCol + 1 < GetNumberCols() ? newCol + 1 : oldCol;
        else
            col = newCol >= 1 ? newCol - 1 : oldCol;
        adjusted = true;
    }
    if (newRow >= 0 && GetRowHeight(newRow) == 0) {
        if (newRow >= oldRow)
            row = newRow + 1 < GetNumberRows() ? newRow + 1 : oldRow;
        else
            row = newRow >= 1 ? newRow - 1 : oldRow;
        adjusted = true;
    }
    if (adjusted)
        GotoCell(col, row);
}

void CEditGrid::OnCB_LClicked(int updn, GridRect*, QPoint*, int)
{
    if (!updn)
        return;
    GotoCell(0, 0);
    SelectRange(GetNumberCols() - 1, GetNumberRows() - 1, 0, 0);
    RedrawAll();
}

bool CEditGrid::OnEditContinue(int /*oldCol*/, long /*oldRow*/, int* /*newCol*/, long* /*newRow*/)
{
    return false;
}

// ---- help ----

std::uint32_t CEditGrid::OnGetContextHelpID(int col, long row, int section)
{
    std::uint32_t attribute = 0;
    switch (section) {
    case GRID_SECTION_AREA:
        if (col < 0 || row < 0)
            return kNoHelp;
        attribute = GetRowAttributeId(row);
        break;
    // A top heading belongs to a channel, not to an attribute, so the attribute stays 0 and all
    // columns share one help identifier.
    case GRID_SECTION_TOPHDG:
        if (col < 0)
            return kNoHelp;
        break;
    case GRID_SECTION_SIDEHDG:
        if (row < 0)
            return kNoHelp;
        attribute = GetRowAttributeId(row);
        break;
    case GRID_SECTION_CORNER:
    case GRID_SECTION_HSCROLL:
    case GRID_SECTION_VSCROLL:
    case GRID_SECTION_TABS:
        break;
    default:
        return kNoHelp;
    }
    // The section goes above the low 12 bits and the attribute is added to it; the remainder keeps
    // the sum within 16 bits, which are zero in the base. Section 2 with attribute 300 gives 8192
    // + 300 = 8492, hence 0x80CF212C.
    constexpr std::uint32_t kSectionShift = 4096;
    constexpr std::uint32_t kHelpMask = 65536;
    return kHelpIdBase +
           ((static_cast<std::uint32_t>(section) * kSectionShift + attribute) % kHelpMask);
}

} // namespace lumo
