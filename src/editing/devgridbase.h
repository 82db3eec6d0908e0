#pragma once
// What the two device check lists share: one column, one row per device with its check box,
// type picture and name, the row index as each cell's parameter. The variants say where the
// rows and their check states live and whom they tell.
#include <cstddef>
#include <cstdint>

#include "editing/checkgrid.h"

namespace lumo {

class CLUMDevice;

class CDevGridBase : public CCheckGrid
{
    Q_OBJECT

public:
    explicit CDevGridBase(QWidget* parent = nullptr);
    ~CDevGridBase() override;

    // The row's check state; false outside the rows.
    virtual bool GetChecked(long row) const = 0;
    // Ignored outside the rows.
    virtual void SetChecked(long row, bool checked) = 0;

    // Rebuilds the rows from the devices (after they changed).
    void Reload();
    // Whether a row names its device by description (the "UseDescriptions" setting that the
    // dialog was handed) or by address; takes effect at the next setup or Reload.
    void SetUseDescriptions(bool use) { m_useDescriptions = use; }

    void OnSetup() override;
    bool OnCellTypeNotify(long typeId, int col, long row, long message, long param) override;

protected:
    // The rows; null when the grid has none yet.
    virtual std::size_t RowCount() const = 0;
    virtual const CLUMDevice* RowDevice(std::size_t row) const = 0;
    virtual std::uint32_t HeadingId() const = 0;
    virtual bool MultiSelect() const = 0;
    virtual bool HasRows() const = 0;
    // After the check boxes of one change (count rows set).
    virtual void OnChecksChanged(int count);

    bool IsRow(long row) const { return row >= 0 && static_cast<std::size_t>(row) < RowCount(); }

private:
    void FillRows();

    bool m_useDescriptions = false;
};

} // namespace lumo
