#pragma once
// The changed-attribute grid of the send-changes dialog: every attribute of one device copy that
// has a pending change, each with a check box that says whether that change is to be sent;
// channel attributes have one check box per channel. It reads the copy's change flags and reads
// and writes a selection of attributes, nothing else. The dialog makes a new one for each
// device it shows.
#include <cstddef>
#include <cstdint>
#include <span>

#include "comm/lumattributeflags.h"
#include "editing/checkgrid.h"
#include "editing/flaggridtables.h"

namespace lumo {

class CLUMDevice;

class CFlagGrid : public CCheckGrid
{
    Q_OBJECT

public:
    // At the program's standard font; grows with a larger font.
    static constexpr int kChannelColumnWidth = 27;
    // Tab identifiers.
    static constexpr long kDeviceTab = 0;
    static constexpr long kChannelTab = 1;

    explicit CFlagGrid(QWidget* parent = nullptr);
    ~CFlagGrid() override;

    // Before the window is made: the device copy whose change flags say what changed, the
    // selection this grid edits (neither owned; both outlive the grid), and whether a
    // keypanel's auxiliary channel is hidden (the program's "HideLUMOWrenAuxChannel").
    void SetSource(const CLUMDevice* device, CLUMAttributeFlags* selection, bool hideKeypanelAux);
    // Before the window is made: the largest visible channel count among the dialog's devices;
    // 0 takes this device's own.
    void SetColumnCount(int count) { m_columnCount = count; }
    int GetColumnCount() const { return m_columnCount; }
    // This device's visible channel count plus 1 (column 0).
    int GetOwnColumnCount() const { return m_ownColumnCount; }
    // The sheet that holds the device rows or the channel rows; -1 when there are none.
    int GetDeviceSheet() const { return m_deviceSheet; }
    int GetChannelSheet() const { return m_channelSheet; }

    // All false without a source. The two heading identifiers count as changed.
    bool IsAttributeChanged(std::uint32_t attribute) const;
    bool IsChannelChanged(std::uint32_t attribute, int channel) const;
    // A channel attribute's selection is its selection on any of this device's channels.
    bool GetAttributeSelection(std::uint32_t attribute) const;
    bool GetChannelSelection(std::uint32_t attribute, int channel) const;
    // For a channel attribute: on every channel of this device.
    void SetAttributeSelection(std::uint32_t attribute, bool value);
    void SetChannelSelection(std::uint32_t attribute, int channel, bool value);

    // The channel columns' width.
    static int ChannelWidth();

    void OnSetup() override;
    bool OnCellTypeNotify(long typeId, int col, long row, long message, long param) override;
    void OnTabSelected(long tabId) override;

protected:
    // Column 0 takes what the channel columns leave.
    void FitColumns() override;

private:
    void SetupSheet(int columns, long rows);
    // Fills the rows of the table's changed attributes over `columns` columns; their count.
    long FillTable(std::span<const FlagGridAttribute> table, int columns);
    void FillHeading(int col, const FlagGridAttribute& entry, const QString& text);
    void FillChannelCell(int col, long row, const FlagGridAttribute& entry);
    void SetChecked(int col, long row, bool value);
    void UpdateAnyChannelMark(long row);
    bool IsChannelSheet() const;
    int VisibleChannels() const;

    const CLUMDevice* m_device = nullptr;
    CLUMAttributeFlags* m_selection = nullptr;
    bool m_hideKeypanelAux = false;
    CLUMAttributeFlags m_changed;
    std::size_t m_portCount = 0;
    int m_columnCount = 0;
    int m_ownColumnCount = 0;
    int m_deviceSheet = -1;
    int m_channelSheet = -1;
};

} // namespace lumo
