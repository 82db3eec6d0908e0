#pragma once
// The device list of the Manage Logins dialog ("Device List"): one row per device of a list,
// each with its own check state (every device starts checked). After a check-box change it
// posts UWM_GRID_CHECK_CHANGED (0, 0) to the dialog, once however many rows it set.
#include <cstdint>
#include <vector>

#include "editing/devgridbase.h"

namespace lumo {

class CLUMDeviceList;

class CDevSelGrid : public CDevGridBase
{
    Q_OBJECT

public:
    explicit CDevSelGrid(QWidget* parent = nullptr);
    ~CDevSelGrid() override;

    // Called before the grid is attached; the list belongs to the caller. Null is ignored.
    void SetDeviceList(CLUMDeviceList* devices);
    CLUMDeviceList* GetDeviceList() const { return m_devices; }

    bool GetChecked(long row) const override;
    void SetChecked(long row, bool checked) override;
    bool AnyChecked() const;

protected:
    std::size_t RowCount() const override;
    const CLUMDevice* RowDevice(std::size_t row) const override;
    std::uint32_t HeadingId() const override;
    bool MultiSelect() const override { return true; }
    bool HasRows() const override { return m_devices != nullptr; }
    void OnChecksChanged(int count) override;

private:
    CLUMDeviceList* m_devices = nullptr;
    std::vector<std::uint32_t> m_checks;
};

} // namespace lumo
