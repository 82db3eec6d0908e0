/*
 * Keeps one check flag per device in m_checks, parallel to a device list owned by the caller.
 * SetDeviceList starts the flags afresh, and the base class reads and sets them by row.
 */
#include "editing/devselgrid.h"

#include <algorithm>

#include "controls/noticetarget.h"
#include "model/lumdevicelist.h"
#include "res/stringids.h"

namespace lumo {

CDevSelGrid::CDevSelGrid(QWidget* parent) : CDevGridBase(parent) {}

CDevSelGrid::~CDevSelGrid() = default;

void CDevSelGrid::SetDeviceList(CLUMDeviceList* devices)
{
    if (devices == nullptr)
        return;
    m_devices = devices;
    // Calling this again discards earlier choices, since every device is checked anew.
    m_checks.assign(devices->GetCount(), 1);
}

bool CDevSelGrid::GetChecked(long row) const
{
    return IsRow(row) && m_checks[static_cast<std::size_t>(row)] != 0;
}

void CDevSelGrid::SetChecked(long row, bool checked)
{
    if (IsRow(row))
        m_checks[static_cast<std::size_t>(row)] = checked ? 1 : 0;
}

bool CDevSelGrid::AnyChecked() const
{
    return std::any_of(m_checks.begin(), m_checks.end(), [](std::uint32_t c) { return c != 0; });
}

std::size_t CDevSelGrid::RowCount() const
{
    // The list can change length after the flags were made. Taking the smaller count keeps a row
    // valid in both: 5 flags and 3 devices give 3 rows, 5 flags and 7 devices give 5.
    return m_devices != nullptr ? std::min(m_checks.size(), m_devices->GetCount()) : 0;
}

const CLUMDevice* CDevSelGrid::RowDevice(std::size_t row) const
{
    return m_devices != nullptr ? m_devices->GetAt(row) : nullptr;
}

std::uint32_t CDevSelGrid::HeadingId() const
{
    return IDS_DEVICE_LIST;
}

void CDevSelGrid::OnChecksChanged(int)
{
    PostNotice(this, UWM_GRID_CHECK_CHANGED, 0, 0);
}

} // namespace lumo
