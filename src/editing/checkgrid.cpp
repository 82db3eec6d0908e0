/*
 * Gives the dialogs' check-box grids their shared look and keyboard behaviour. SetupLook registers
 * the font and sets up the sheet, and later resizes and tab changes fit the columns again. Typed
 * keys either go to the surrounding dialog or become check-box notifications, which the derived
 * grid applies. Help requests are turned into one number from the dialog, the section and the
 * cell.
 */
#include "editing/checkgrid.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPalette>

#include "controls/appimages.h"
#include "controls/helpdialog.h"
#include "controls/sharedcolors.h"
#include "grid/gridcell.h"
#include "grid/gridcheckbox.h"
#include "grid/gridkeys.h"
#include "model/devicetypes.h"
#include "model/ipaddress.h"
#include "model/lumdevice.h"

namespace lumo {
namespace {

// Space above and below the text of a row at fonts larger than the standard one.
constexpr int kRowTextPadding = 8;

QDialog* OwningDialog(QWidget* grid)
{
    return qobject_cast<QDialog*>(grid->window());
}

} // namespace

CCheckGrid::CCheckGrid(QWidget* parent) : MyGrid(parent) {}

CCheckGrid::~CCheckGrid() = default;

int CCheckGrid::RowHeight()
{
    const QFontMetrics metrics(QApplication::font());
    // At a font 14 pixels high the text needs 22, so the minimum of 25 holds; at 20 pixels the row
    // becomes 28.
    return std::max(kMinRowHeight, metrics.height() + kRowTextPadding);
}

int CCheckGrid::HeadingHeight()
{
    const QFontMetrics metrics(QApplication::font());
    return std::max(kMinHeadingHeight, metrics.height() + kRowTextPadding);
}

// With dialog help id 0x20083, section 1 and identifier 5, the shift leaves 0x00830000 and the
// result is 0x80831005. The identifier is masked to 12 bits so that it can't run into the section.
std::uint32_t CCheckGrid::MakeHelpId(std::uint32_t dialogHelpId, int section, std::uint32_t id)
{
    // The resource bit of a dialog's help id falls off the top, as it must.
    return kHelpFlag | (dialogHelpId << kHelpDialogShift) |
           (static_cast<std::uint32_t>(section) << kHelpSectionShift) | (id & kHelpParamMask);
}

void CCheckGrid::SetupLook(bool multiSelect)
{
    // The sheet refers to fonts by index, so the font is registered first and its index kept for
    // DefFontIndex.
    m_defFont = AddFont(QApplication::font());
    SetDefFont(m_defFont);

    const bool themes = UseThemes();
    SetupSheetCellDefault(themes, std::nullopt);
    SetupSheetHeadingDefault(themes);
    SetupSheetModes(HeadingHeight(), RowHeight(), multiSelect, true);
    SetSideHdgWidth(0);
}

void CCheckGrid::MakeCheckCell(CGridCell* cell, int style, bool checked) const
{
    cell->SetCellType(kCheckBoxType);
    // UseThemes is asked when the cell is made, so a cell keeps the style bits of that moment
    // until it is made again.
    cell->SetCellTypeEx(UseThemes() ? style | kThemedCheckStyle : style);
    cell->SetNumber(checked ? 1 : 0);
}

void CCheckGrid::SetHeadingText(int col, const QString& text)
{
    CGridCell cell;
    // Row -1 is the top heading. The cell is read first so that only its text changes and the look
    // set up for headings stays.
    GetCell(col, -1, &cell);
    cell.SetText(text);
    SetCell(col, -1, &cell);
}

void CCheckGrid::AddTypeBitmaps()
{
    const auto add = [this](unsigned type) {
        const int index = AddBitmap(static_cast<int>(GetDeviceTypeBitmapId(type)));
        // The program draws its device pictures itself; a resource picture, when there is
        // one, wins.
        QPixmap* picture = GetBitmap(index);
        if (picture && picture->isNull()) {
            *picture = DeviceImageList().Pixmap(static_cast<int>(GetDeviceTypeImageIndex(type)),
                                                kNoOverlay, devicePixelRatioF());
        }
        return index;
    };
    // Slot 0 is the unknown device and type t sits in slot t + 1, the order TypeBitmap counts on.
    m_typeBitmaps[0] = add(kUnknownDeviceType);
    for (unsigned t = 0; t < kDeviceTypeCount; ++t)
        m_typeBitmaps[t + 1] = add(t);
}

const QPixmap* CCheckGrid::TypeBitmap(unsigned type) const
{
    // Type 2 reads slot 3; a type at or past kDeviceTypeCount falls back to slot 0, so the index
    // stays inside the array.
    return GetBitmap(m_typeBitmaps[type < kDeviceTypeCount ? type + 1 : 0]);
}

void CCheckGrid::FitColumns()
{
    if (GetNumberCols() > 0)
        FitToWindow(0, GetNumberCols() - 1);
}

void CCheckGrid::resizeEvent(QResizeEvent* event)
{
    MyGrid::resizeEvent(event);
    if (IsCreated())
        FitColumns();
}

void CCheckGrid::ChangeMarkedChecks(long value)
{
    // Sent as if the check box of the current cell had changed, with the typed value in place of a
    // click's.
    OnCellTypeNotify(kCheckBoxType, GetCurrentCol(), GetCurrentRow(), CTN_CHECKBOX_CHANGED, value);
}

bool CCheckGrid::OnCanSizeCol(int /*col*/)
{
    return false;
}

bool CCheckGrid::OnCanSizeRow(long /*row*/)
{
    return false;
}

bool CCheckGrid::OnCanSizeTopHdg()
{
    return false;
}

bool CCheckGrid::OnCanSizeSideHdg()
{
    return false;
}

// Only Tab is handled. Setting the key to 0 takes it from the grid, and a fresh Tab or Backtab
// goes to the window instead; a grid that is its own window sends nothing, since the event would
// come straight back to it.
void CCheckGrid::OnKeyDown(unsigned* key, int)
{
    if (*key != VK_TAB)
        return;
    // The dialog moves its focus on a Tab it receives itself.
    const bool back = GridKeyDown(VK_SHIFT);
    *key = 0;
    if (QWidget* dialog = window(); dialog != this) {
        QKeyEvent tab(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab,
                      back ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::sendEvent(dialog, &tab);
    }
}

void CCheckGrid::OnCharDown(unsigned* key, int processed)
{
    if (processed)
        return;
    switch (*key) {
    case kEscapeChar:
    case kEnterChar:
        if (QDialog* dialog = OwningDialog(this)) {
            // Queued, so the dialog closes from the event loop after the grid has finished with
            // this key, not in the middle of its handler.
            QMetaObject::invokeMethod(dialog, *key == kEnterChar ? "accept" : "reject",
                                      Qt::QueuedConnection);
        }
        break;
    case ' ':
        ChangeMarkedChecks(kToggle);
        break;
    case '+':
    case 'Y':
    case 'y':
        ChangeMarkedChecks(1);
        break;
    case '-':
    case 'N':
    case 'n':
        ChangeMarkedChecks(0);
        break;
    default:
        break;
    }
}

std::uint32_t CCheckGrid::OnGetContextHelpID(int col, long row, int section)
{
    int helpSection = section;
    bool fromCell = false;
    switch (section) {
    case GRID_SECTION_AREA:
        // The side heading has no width in this look, so column 0 stands in for it and its cells
        // report the side heading's section.
        helpSection = col == 0 ? GRID_SECTION_SIDEHDG : GRID_SECTION_AREA;
        fromCell = true;
        break;
    case GRID_SECTION_TOPHDG:
        fromCell = col >= 0;
        break;
    case GRID_SECTION_SIDEHDG:
        fromCell = row >= 0;
        break;
    default:
        break;
    }
    std::uint32_t id = 0;
    if (fromCell) {
        CGridCell cell;
        GetCell(col, row, &cell);
        // A parameter of -1 counts as none. Such a cell uses NoHelpParam, and kNoHelpAtAll is
        // returned unchanged because packing it into an identifier would lose its meaning.
        if (cell.IsPropertySet(GCP_PARAM) && cell.GetParam() != -1) {
            id = static_cast<std::uint32_t>(cell.GetParam());
        } else {
            if (NoHelpParam() == kNoHelpAtAll)
                return kNoHelpAtAll;
            id = NoHelpParam();
        }
    }
    return MakeHelpId(QueryHelpId(this), helpSection, id);
}

void CCheckGrid::OnTabSelected(long tabId)
{
    // The sheet is switched first, because the fitting works on the columns of the current sheet.
    SetSheetNumber(static_cast<int>(tabId));
    FitColumns();
}

COLORREF CCheckGrid::OnGetDefBackColor(int)
{
    return Light3DColor();
}

QString DeviceListName(const CLUMDevice& device, bool useDescriptions)
{
    const QString address = QString::fromStdString(FormatIPAddress(device.GetIPAddress()));
    if (!useDescriptions)
        return address;
    const std::string description = device.GetDescription();
    // The brackets show that an address stands in for a missing description.
    if (description.empty())
        return QStringLiteral("[%1]").arg(address);
    return QString::fromStdString(description);
}

} // namespace lumo
