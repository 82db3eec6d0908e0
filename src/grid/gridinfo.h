#pragma once
// The settings of one sheet of a grid: size, current cell and view, column and row sizes,
// heading sizes, the parts' rectangles, the default cells, the sheet's store and selection
// model, and the option switches. The control changes them; parts and cell types read them.
#include <cstdint>
#include <memory>
#include <vector>

#include <QPen>

#include "grid/gridcell.h"
#include "grid/gridptrlist.h"
#include "grid/gridtypes.h"

class QWidget;

namespace lumo {

class CGridDataSource;
class CGridMem;
class CGridMultiSelect;

// One column: a column keeps its data when columns are moved, through its translated number.
struct GridColInfo
{
    int width = 75;
    CGridDataSource* dataSource = nullptr;
    std::unique_ptr<CGridCell> defaultCell;
    int translatedCol = 0;
};

class CGridInfo
{
public:
    CGridInfo();
    ~CGridInfo();
    CGridInfo(const CGridInfo&) = delete;
    CGridInfo& operator=(const CGridInfo&) = delete;

    int numberCols = 0;
    int currentCol = -1;
    int lastCol = -1;
    int leftCol = 0;
    int lastLeftCol = 0;
    int maxLeftCol = 0;
    int defColWidth = 75;
    int rightCol = 0;
    int dragCol = -1;
    std::vector<GridColInfo> colInfo;

    long numberRows = 0;
    long currentRow = -1;
    long lastRow = -1;
    long topRow = 0;
    long lastTopRow = 0;
    long maxTopRow = 0;
    // Empty while uniformRowHeight is set (and while there are no rows).
    std::vector<int> rowHeights;
    int defRowHeight = 20;
    int uniformRowHeight = 0;
    long bottomRow = 0;
    long dragRow = -1;

    int numberTopHdgRows = 1;
    std::vector<int> topHdgHeights{20};
    int numberSideHdgCols = 1;
    std::vector<int> sideHdgWidths{25};

    std::unique_ptr<CGridCell> gridDefault;
    std::unique_ptr<CGridCell> headingDefault;
    CGridCell spareCell;

    int topHdgHeight = 20;
    int sideHdgWidth = 40;
    int vScrollWidth = 16;
    int hScrollHeight = 16;
    int tabWidth = 0;
    int gridWidth = 0;
    int gridHeight = 0;

    GridRect gridRect;
    GridRect topHdgRect;
    GridRect sideHdgRect;
    GridRect cornerRect;
    GridRect tabRect;
    GridRect vScrollRect;
    GridRect hScrollRect;

    int multiSelectMode = 0;
    int currentCellMode = 1;
    int edgeWidth = 1;
    int layoutEnabled = 0;
    int menuEnabled = 0;
    int hintsEnabled = 0;
    int userSizing = 1;
    int headingBestFit = 1;
    int joinsEnabled = 1;
    int textOverflow = 1;
    int gridLines = 1;
    int vScrollMode = 0;
    int hScrollMode = 0;

    int numLockCols = 0;
    long numLockRows = 0;
    int lockColWidth = 0;
    int lockRowHeight = 0;

    const QFont* defFont = nullptr;
    CGridDataSource* defDataSource = nullptr;
    std::unique_ptr<CGridMem> ownStore;

    // How the next move acts on the selection (0 to 4) and the mouse key flags that go with it.
    int selectKeyState = 0;
    unsigned selectParam = 0;
    std::unique_ptr<CGridMultiSelect> multiSelect;

    Qt::CursorShape arrowCursor = Qt::ArrowCursor;
    Qt::CursorShape sizeWECursor = Qt::SizeHorCursor;
    Qt::CursorShape sizeNSCursor = Qt::SizeVerCursor;

    QWidget* editCtrl = nullptr;
    QWidget* maskedEditCtrl = nullptr;

    int textIndent = 4;
    CGridPtrList list;
    QPen gridLinePen;

    // The height of a row as the layout counts it (defRowHeight while heights are uniform).
    int RowHeight(long row) const;
    int ColWidth(int col) const;
};

} // namespace lumo
