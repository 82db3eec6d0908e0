#pragma once
// The attribute selection grid of Paste Special: a "Device Configuration" sheet with one check
// box per device attribute a paste could write into the target, and a "Channel Configuration"
// sheet with one row per channel attribute, a check box per target channel and one in front
// standing for the whole row. It edits the selection of a clipboard copy in place; rows the
// target (or the source) cannot take are left out and their flags cleared. Each cell's
// parameter is the row's attribute identifier.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "comm/lumattributeflags.h"
#include "editing/checkgrid.h"

namespace lumo {

class CClipBoard;
class CLumSettings;
class CLUMDevice;

class CPasteGrid : public CCheckGrid
{
    Q_OBJECT

public:
    static constexpr int kDeviceSheet = 0;
    static constexpr int kChannelSheet = 1;
    // Width of a channel column at the standard font.
    static constexpr int kMinChannelColumnWidth = 27;

    explicit CPasteGrid(QWidget* parent = nullptr);
    ~CPasteGrid() override;

    // Set before the grid is attached; none is owned.
    void SetClipboard(CClipBoard* clipboard) { m_clipboard = clipboard; }
    void SetDevice(const CLUMDevice* device) { m_device = device; }
    // The program's settings: the channels shown, whether SNMP and the user table are offered.
    void SetSettings(const CLumSettings* settings) { m_settings = settings; }
    // Whether the target's login has the Admin right (rows that need it are left out).
    void SetAdmin(bool admin) { m_admin = admin; }

    static int ChannelColumnWidth();
    // The first column's width that every caption fits in.
    static int CaptionColumnWidth();

    // Redraws every check box from the selection, then drops from the selection what the grid
    // does not show (rows left out, channels beyond the target's).
    void Refresh();
    // The channel sheet when any channel row started checked, else the device sheet when any
    // device row did, else the channel sheet.
    int GetStartSheet() const;
    // The attribute identifiers of the rows shown on a sheet, in order.
    const std::vector<std::uint32_t>& RowIds(int sheet) const;
    int GetChannelCount() const { return m_channels; }

    // Selection helpers; flags null means the clipboard copy's selection. Port 1 and port 2
    // rows stand for the words of ports 0 and 1. GetAttrFlag of a channel attribute: whether any
    // of the source's visible channels has it; of a sheet heading: true. SetDeviceAttrFlag of
    // a channel attribute sets it for every visible channel of the source.
    bool GetAttrFlag(std::uint32_t id, const CLUMAttributeFlags* flags = nullptr) const;
    bool GetChannelAttrFlag(std::uint32_t id, std::size_t channel,
                            const CLUMAttributeFlags* flags = nullptr) const;
    void SetDeviceAttrFlag(std::uint32_t id, bool value, CLUMAttributeFlags* flags = nullptr);
    void SetChannelAttrFlag(std::uint32_t id, std::size_t channel, bool value,
                            CLUMAttributeFlags* flags = nullptr);

    void OnSetup() override;
    bool OnCellTypeNotify(long typeId, int col, long row, long message, long param) override;

protected:
    std::uint32_t NoHelpParam() const override { return kNoHelpAtAll; }
    void FitColumns() override;

private:
    struct Row
    {
        std::uint32_t id;
        std::size_t word; // the attribute's word; a channel attribute's first word
        bool channel;
    };

    // A row and whether both devices and the login let it stay.
    struct RowChoice
    {
        std::uint32_t id;
        bool kept;
    };

    static std::optional<Row> FindRow(std::uint32_t id);
    // The rows kept, in order; the flags of the others are cleared.
    std::vector<Row> KeepRows(std::span<const RowChoice> table);
    CLUMAttributeFlags* Selection(CLUMAttributeFlags* flags) const;
    std::size_t SourceChannels() const;
    std::vector<Row> DeviceRows();
    std::vector<Row> ChannelRows();
    void StartSheet(int sheet, const std::vector<Row>& rows, int cols, std::uint32_t headingId);
    void SetAttributeCell(int col, long row, std::uint32_t id, bool checked);
    void BuildDeviceSheet();
    void BuildChannelSheet();
    void SetupSheetLook(int sheet);
    void SetCheck(int col, long row, bool checked);
    bool CheckOf(int col, long row);
    // Sets column 0 of a channel row from its channel cells.
    void UpdateRowCheck(long row);

    CClipBoard* m_clipboard = nullptr;
    const CLUMDevice* m_device = nullptr;
    const CLumSettings* m_settings = nullptr;
    bool m_admin = false;
    std::uint32_t m_anyDeviceAttribute = 0;
    std::uint32_t m_anyChannelAttribute = 0;
    int m_channels = 0;
    std::array<std::vector<std::uint32_t>, 2> m_rowIds;
};

} // namespace lumo
