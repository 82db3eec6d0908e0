#pragma once
// The base of every grid of the program: visual styles, the two border pens, spreadsheet-style
// headings, a tint on the current and the selected cells, tips taken from the cell text, the
// program's sort order and focus mark, and accepting dropped text once a grid switches its drop
// target on (EnableDragDrop).
#include <optional>

#include <QPen>

#include "grid/gridctrl.h"
#include "platform/colorref.h"

namespace lumo {

class CSheetSideHdg;
class CSheetTopHdg;

class MyGrid : public CGridCtrl
{
    Q_OBJECT

public:
    // Colours shared by the program's grids.
    static constexpr COLORREF kHeadingBackColor = 0x00F7DFD6;
    static constexpr COLORREF kHeadingTextColor = 0x00C05C26;
    static constexpr COLORREF kGridPenColor = 0x00B99D7F;
    static constexpr COLORREF kLightPenColor = 0x00FFFFFF;
    // What the current and the selected cells' back colours lose.
    static constexpr COLORREF kCurrentTint = 0x001010;
    static constexpr COLORREF kSelectedTint = 0x001818;
    // Child identifiers of the two headings.
    static constexpr int kTopHdgId = 234752;
    static constexpr int kSideHdgId = 234753;

    explicit MyGrid(QWidget* parent = nullptr);
    ~MyGrid() override;

    // The border pen of cells and of heading cells while visual styles are off.
    const QPen* GetDarkPen() const { return &m_darkPen; }
    const QPen* GetLightPen() const { return &m_lightPen; }
    CSheetTopHdg* GetSheetTopHdg() const { return m_topHdg; }
    CSheetSideHdg* GetSheetSideHdg() const { return m_sideHdg; }

    // The background of the small grids and their read-only cells: the 3D light colour as it
    // was when first asked (system colour changes later are not followed).
    static COLORREF Light3DColor();
    // color less tint in each of its components, none going below 0.
    static COLORREF Darken(COLORREF color, COLORREF tint);

    void OnSetup() override;
    // Dropped text is welcome; the drop target is off until a grid switches it on.
    int OnDragEnter(const QMimeData*) override { return 1; }
    int OnDragOver(const QMimeData*, int /*col*/, long /*row*/) override { return 1; }
    int OnDragDrop(const QMimeData*, int /*col*/, long /*row*/) override { return 1; }
    void OnGetCell(int col, long row, CGridCell* cell) override;
    bool OnHint(int col, long row, int section, QString* text) override;
    int OnSortEvaluate(CGridCell* a, CGridCell* b, int flags) override;
    COLORREF OnGetDefBackColor(int section) override;
    void OnDrawFocusRect(QPainter* dc, GridRect* rect) override;
    void OnKillFocusEx(int section, QWidget* newWindow) override;

protected:
    // The look the program's check and edit grids share. The default cell: centred, marked in
    // the inactive selection colour, with the program's border unless visual styles draw it.
    void SetupSheetCellDefault(bool themes, std::optional<COLORREF> backColor);
    // The heading cells' border and colours unless visual styles draw them.
    void SetupSheetHeadingDefault(bool themes);
    // Uniform rows of the given height under a heading of the given height, both scroll bars,
    // menu and tips, and the current cell marked.
    void SetupSheetModes(int headingHeight, int rowHeight, bool multiSelect, bool joins);

private:
    QPen m_darkPen;
    QPen m_lightPen;
    CSheetTopHdg* m_topHdg = nullptr;
    CSheetSideHdg* m_sideHdg = nullptr;
};

} // namespace lumo
