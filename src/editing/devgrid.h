#pragma once
// The device list of the send-changes dialog ("Changed Devices"): one row per send entry, the
// entry's has-content flag as the row's check box (the mark that the device is to be sent).
// Moving the current row posts UWM_GRID_CHECK_CHANGED (old row, new row) to the dialog, which
// must check both against the rows before using them; a check-box change posts nothing.
// The state pictures are for the status column the send dialog adds while sending.
#include <array>
#include <memory>
#include <vector>

#include "editing/devgridbase.h"

namespace lumo {

class CClipBoard;

// The send dialog's entries, one device copy and its selection each.
using DevGridEntries = std::vector<std::unique_ptr<CClipBoard>>;

class CDevGrid : public CDevGridBase
{
    Q_OBJECT

public:
    static constexpr int kBusyFrameCount = 8;

    explicit CDevGrid(QWidget* parent = nullptr);
    ~CDevGrid() override;

    // Called before the grid is attached; the entries belong to the caller.
    void SetItems(DevGridEntries* entries) { m_entries = entries; }
    DevGridEntries* GetItems() const { return m_entries; }

    bool GetChecked(long row) const override;
    void SetChecked(long row, bool checked) override;

    // Indices of the state pictures in the grid's bitmap list (-1 before set-up).
    int GetSentBitmap() const { return m_sentBitmap; }
    int GetFailedBitmap() const { return m_failedBitmap; }
    int GetStartBitmap() const { return m_startBitmap; }
    int GetNotSentBitmap() const { return m_notSentBitmap; }
    int GetBusyBitmap(int frame) const;

    void OnSetup() override;
    void OnRowChange(long oldRow, long newRow) override;

protected:
    std::size_t RowCount() const override;
    const CLUMDevice* RowDevice(std::size_t row) const override;
    std::uint32_t HeadingId() const override;
    bool MultiSelect() const override { return false; }
    bool HasRows() const override { return m_entries != nullptr; }

private:
    int AddStateBitmap(int resourceId, int picture);

    int m_sentBitmap = -1;
    int m_failedBitmap = -1;
    int m_startBitmap = -1;
    int m_notSentBitmap = -1;
    std::array<int, kBusyFrameCount> m_busyFrames{-1, -1, -1, -1, -1, -1, -1, -1};
    DevGridEntries* m_entries = nullptr;
};

} // namespace lumo
