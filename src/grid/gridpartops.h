#pragma once
// What the part windows ask of the control beyond its public moves: stepping the current cell
// or the view by a direction code, opening the shared popup menu, whether an in-cell edit is
// running, and the application's help call.
#include <cstdint>
#include <functional>

#include <QPoint>

namespace lumo {

class CGridCtrl;

// Direction codes: 0 back by one, 1 forward by one, 2 a page back, 3 a page forward, 4 to the
// first, 5 to the last. Results as the control's moves (0 moved, 1 range, 2 refused).
int GridMoveCurrentCol(CGridCtrl& grid, int direction);
int GridMoveCurrentRow(CGridCtrl& grid, int direction);
int GridMoveLeftCol(CGridCtrl& grid, int direction);
int GridMoveTopRow(CGridCtrl& grid, int direction);

// The control's popup menu for a cell of a section at a screen point: 1 menu disabled, 2 the
// owner declined, 0 shown.
int GridStartMenu(CGridCtrl& grid, int col, long row, QPoint screenPoint, int section);

// True while one of the grid's in-cell editors is open.
bool GridEditing(const CGridCtrl& grid);

// The application's help call for a context identifier; the program installs it, and tests
// record what arrives. Without a handler nothing happens.
using GridHelpHandler = std::function<void(std::uint32_t contextId)>;
void SetGridHelpHandler(GridHelpHandler handler);
void GridShowHelp(std::uint32_t contextId);

} // namespace lumo
