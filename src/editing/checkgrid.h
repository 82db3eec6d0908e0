#pragma once
// Base of the small check-box grids of the dialogs (the device lists, the Paste Special
// attribute grid): one look (the light dialog colour, the heading colours, rows that grow with
// the font), nothing resizable, Tab leaving the grid, Enter and Escape reaching the dialog,
// Space, +, Y, - and N setting every marked check box, and help identifiers made of the
// dialog's help id, the grid section and the cell's parameter.
#include <array>
#include <cstdint>

#include "editing/mygrid.h"

class QPixmap;

namespace lumo {

class CLUMDevice;

class CCheckGrid : public MyGrid
{
    Q_OBJECT

public:
    // Sizes at the dialogs' standard font; larger fonts make them larger.
    static constexpr int kMinRowHeight = 25;
    static constexpr int kMinHeadingHeight = 25;
    // Check-box styles of the cells: sunken, boxes only (channel cells), the tick look when
    // visual styles draw it.
    static constexpr int kCheckStyle = 0x100;
    static constexpr int kBoxOnlyCheckStyle = 0x900;
    static constexpr int kThemedCheckStyle = 0x1000;
    // Help identifiers: bit 31, the dialog's help id from bit 16, the section from bit 12, the
    // cell's parameter in the low 12 bits.
    static constexpr std::uint32_t kHelpFlag = 0x80000000u;
    static constexpr std::uint32_t kHelpParamMask = 0xFFF;
    static constexpr int kHelpSectionShift = 12;
    static constexpr int kHelpDialogShift = 16;
    // The check-box notification values of a typed key: toggle, check, clear.
    static constexpr long kToggle = -1;

    explicit CCheckGrid(QWidget* parent = nullptr);
    ~CCheckGrid() override;

    static int RowHeight();
    static int HeadingHeight();
    // The help identifier for a dialog help id, a grid section and an identifier.
    static std::uint32_t MakeHelpId(std::uint32_t dialogHelpId, int section, std::uint32_t id);

    bool OnCanSizeCol(int col) override;
    bool OnCanSizeRow(long row) override;
    bool OnCanSizeTopHdg() override;
    bool OnCanSizeSideHdg() override;
    void OnKeyDown(unsigned* key, int processed) override;
    void OnCharDown(unsigned* key, int processed) override;
    std::uint32_t OnGetContextHelpID(int col, long row, int section) override;
    void OnTabSelected(long tabId) override;
    COLORREF OnGetDefBackColor(int section) override;

protected:
    // What the help identifier of a cell without a parameter is made of (NoHelpParam) or
    // whether it is kNoHelpAtAll.
    static constexpr std::uint32_t kNoHelpAtAll = 0xFFFFFFFFu;
    virtual std::uint32_t NoHelpParam() const { return kHelpParamMask; }

    // The common set-up: default font, default and heading cells, sizes, modes.
    void SetupLook(bool multiSelect);
    // The look of a check-box cell (with the style for visual styles added when this grid draws
    // with them) at a value.
    void MakeCheckCell(CGridCell* cell, int style, bool checked) const;
    // A top heading cell with the caption.
    void SetHeadingText(int col, const QString& text);
    // Registers the unknown-device picture and those of types 0 to 4 (in this order).
    void AddTypeBitmaps();
    // The picture of a device type, the unknown-device picture for any other type.
    const QPixmap* TypeBitmap(unsigned type) const;
    int DefFontIndex() const { return m_defFont; }

    // Gives the columns the grid's width; runs again whenever the grid is resized.
    virtual void FitColumns();
    void resizeEvent(QResizeEvent* event) override;

    // Runs the check-box change of a typed key or a click over the marked cells; the rest is
    // the derived grid's (OnCellTypeNotify).
    void ChangeMarkedChecks(long value);

private:
    std::array<int, 6> m_typeBitmaps{};
    int m_defFont = -1;
};

// The device name a device list shows: the description (or the address in brackets when there
// is none) when descriptions are preferred, else the address.
class CLUMDevice;
QString DeviceListName(const CLUMDevice& device, bool useDescriptions);

} // namespace lumo
