#pragma once
// A cell type draws the cells whose cell-type property names it and receives their mouse and
// keyboard events. The base is also the default type: a plain text cell with background,
// borders, bitmap and text. Derived types reuse the drawing pieces.
#include <cstdint>

#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>

#include "grid/gridtypes.h"
#include "platform/colorref.h"

class QFontMetrics;
class QPainter;
class QPixmap;

namespace lumo {

class CGridCell;
class CGridCtrl;

class CGridCellType
{
public:
    CGridCellType();
    virtual ~CGridCellType();
    CGridCellType(const CGridCellType&) = delete;
    CGridCellType& operator=(const CGridCellType&) = delete;

    virtual int DrawBitmap(QPainter* dc, const QPixmap* bitmap, GridRect* rect,
                           COLORREF background);
    virtual void DrawBorder(QPainter* dc, GridRect* rect, GridRect* inner, CGridCell* cell);
    virtual void DrawText(QPainter* dc, GridRect* rect, int offset, int col, long row,
                          CGridCell* cell, int selected, int current);
    virtual void DrawBackground(QPainter* dc, GridRect* rect, COLORREF color, long row, int col,
                                CGridCell* cell, int current, int selected);
    virtual int GetOverflowOffset(QPainter* dc, int col, long row, int* sourceCol, CGridCell* cell);
    virtual QString GetName();
    virtual const void* GetTypeId();
    virtual int GetEditArea(GridRect* rect);
    virtual int OnLClicked(int col, long row, int updn, GridRect* rect, QPoint* point);
    virtual int OnRClicked(int col, long row, int updn, GridRect* rect, QPoint* point);
    virtual int OnDClicked(int col, long row, GridRect* rect, QPoint* point);
    virtual int OnKeyDown(int col, long row, unsigned* key);
    virtual int OnKeyUp(int col, long row, unsigned* key);
    virtual int OnCharDown(int col, long row, unsigned* key);
    virtual int OnMouseMove(int col, long row, QPoint* point, unsigned keyFlags);
    virtual void OnDraw(QPainter* dc, GridRect* rect, int col, long row, CGridCell* cell,
                        int selected, int current);
    virtual int DrawFocusRect(QPainter* dc, GridRect* rect, int col, long row);
    virtual void OnPrint(QPainter* dc, GridRect* rect, int col, long row, CGridCell* cell,
                         int selected, int current);
    virtual void OnSetFocus(int col, long row, CGridCell* cell);
    virtual void OnKillFocus(int col, long row, CGridCell* cell);
    virtual void OnChangingCellWidth(int col, long row, int* width);
    virtual void OnColSizing(int col, long row, int* width);
    virtual void OnChangingCellHeight(int col, long row, int* height);
    virtual void OnRowSizing(int col, long row, int* height);
    virtual void GetBestSize(QPainter* dc, QSize* size, CGridCell* cell);
    virtual void OnViewCellChange(int col, long row, CGridCell* cell);
    virtual int OnSystemChange();
    virtual long OnMessage(long value);
    virtual bool Notify(long typeId, int col, long row, long message, long param);

    bool CanOverflow(CGridCell* cell) const;
    // One switch for every cell type: the bump edge on themed heading cells.
    static void SetHeadingEdges(bool flag);
    static bool GetHeadingEdges();
    void SetTypeIndex(int index) { m_typeIndex = index; }
    int GetTypeIndex() const { return m_typeIndex; }
    void SetGrid(CGridCtrl* ctrl) { m_ctrl = ctrl; }
    CGridCtrl* GetGrid() const { return m_ctrl; }
    std::uint32_t GetEditorFlag() const { return m_editorFlag; }

protected:
    // The text the cell shows: its label with the draw-label flag or extended style 8,
    // else its value.
    QString CellText(CGridCell* cell) const;
    bool ThemesInUse() const;
    // The font a cell is measured in: its own, else the grid's default, the grid's, the
    // painter's.
    QFont MeasureFont(QPainter* dc, CGridCell* cell) const;
    // The size text takes in those metrics; wrapped, at most wrapWidth wide.
    static QSize TextExtent(const QFontMetrics& fm, const QString& text, bool wrap, int wrapWidth);

    std::uint8_t m_fixedTheme = 0;
    std::uint8_t m_useThemes = 1;
    std::uint32_t m_editorFlag = 1;
    std::uint32_t m_drawLabel = 0;
    std::uint32_t m_canOverflow = 1;
    CGridCtrl* m_ctrl = nullptr;
    int m_typeIndex = -1;
};

} // namespace lumo
