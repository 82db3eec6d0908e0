#pragma once
// An attribute grid in a fake main window whose current device sits in the global device list,
// as the grid view would make it: owner set, created, filled with everything.
#include <cstdint>
#include <memory>

#include <QString>

#include <gtest/gtest.h>

#include "editing/editgrid.h"
#include "model/devicetypes.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "support/fakeframecontext.h"
#include "support/listeddevice.h"
#include "support/savedsettings.h"

namespace lumo::test {

class EditGridTest : public ::testing::Test
{
protected:
    static constexpr std::uint32_t kDeviceAddress = 0x0A000001; // 10.0.0.1, never dialled
    static constexpr std::uint16_t kAll = 0xFFFF;

    void SetUp() override { frame.LogIn(FakeFrameContext::kWriteRight); }

    void TearDown() override
    {
        grid.reset();
        frame.device = nullptr;
        GlobalDeviceList().DeleteAll();
    }

    // A listed device of that type with its default channels and capabilities, made current.
    CLUMDevice* AddDevice(unsigned type, std::uint32_t address = kDeviceAddress)
    {
        return AddListedDevice(type, address);
    }

    CLUMDevice* UseDevice(unsigned type)
    {
        frame.device = AddDevice(type);
        return frame.device;
    }

    // What the grid view does: owner, window, everything filled.
    void MakeGrid(IFrameContext* owner)
    {
        if (grid)
            grid->SaveLayout();
        grid = std::make_unique<CEditGrid>();
        grid->SetOwner(owner);
        grid->CreateGrid(nullptr, CEditGrid::kGridId, QRect(0, 0, 1400, 1000));
        grid->RefreshFromDevice(kAll, kAll);
    }
    void MakeGrid() { MakeGrid(&frame); }

    // The grid row of an attribute, -1 when the grid does not show it.
    long RowOf(std::uint32_t attribute) const
    {
        for (long row = 0; row < grid->GetNumberRows(); ++row) {
            if (grid->GetRowAttributeId(row) == attribute)
                return row;
        }
        return -1;
    }

    QString Text(std::uint32_t attribute, int col) const
    {
        return grid->QuickGetText(col, RowOf(attribute));
    }

    CGridCell Cell(std::uint32_t attribute, int col) const
    {
        CGridCell cell;
        grid->GetCell(col, RowOf(attribute), &cell);
        return cell;
    }

    CLUMChannel& Channel(int c) { return *frame.device->GetChannel(static_cast<std::size_t>(c)); }

    // Selects columns first to last of the attribute's row, with first as current cell.
    void SelectColumns(std::uint32_t attribute, int first, int last)
    {
        const long row = RowOf(attribute);
        grid->ClearSelections();
        grid->GotoCell(first, row);
        grid->SelectRange(first, row, last, row);
    }

    FakeFrameContext frame;
    std::unique_ptr<CEditGrid> grid;

private:
    SavedSettings saved_;
};

} // namespace lumo::test
