#pragma once
// The spin button cell type: a pair of small up and down buttons at the right edge of a cell.
// It never changes the cell: each press, each repeat while a button is held, and the plus and
// minus keys tell the owner, which steps the value.
#include <functional>
#include <memory>

#include <Qt>

#include "grid/gridcelltype.h"
#include "grid/gridtypes.h"

namespace lumo {

inline constexpr long CTN_SPIN_UP = 16;
inline constexpr long CTN_SPIN_DOWN = 17;

// Extended style bit shared with the drop lists: the buttons show on the current cell only.
inline constexpr int GSPIN_CURRENTONLY = 0x200;

// A repeating timer: the first tick firstMs after Start, then one every repeatMs until Stop.
// The program uses the toolkit's timer; tests drive their own.
class GridRepeatTimer
{
public:
    virtual ~GridRepeatTimer() = default;
    virtual void Start(int firstMs, int repeatMs, std::function<void()> tick) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};

std::unique_ptr<GridRepeatTimer> MakeGridRepeatTimer();

class CGridSpinButtonType : public CGridCellType
{
public:
    static constexpr int kFirstDelayMs = 200;
    static constexpr int kRepeatMs = 15;
    enum Direction : int
    {
        kNone = 0,
        kUp = 1,
        kDown = 2,
    };

    CGridSpinButtonType();
    ~CGridSpinButtonType() override;

    QString GetName() override;
    const void* GetTypeId() override;
    int GetEditArea(GridRect* rect) override;
    int OnLClicked(int col, long row, int updn, GridRect* rect, QPoint* point) override;
    int OnDClicked(int col, long row, GridRect* rect, QPoint* point) override;
    int OnKeyDown(int col, long row, unsigned* key) override;
    int OnMouseMove(int col, long row, QPoint* point, unsigned keyFlags) override;
    void OnDraw(QPainter* dc, GridRect* rect, int col, long row, CGridCell* cell, int selected,
                int current) override;
    void OnKillFocus(int col, long row, CGridCell* cell) override;
    void GetBestSize(QPainter* dc, QSize* size, CGridCell* cell) override;

    // Called at every tick of the repeat timer while this type's button is held.
    virtual void OnSpinTimer();

    // Ends a press wherever it stands: timer stopped, nothing pressed, no direction.
    void StopSpin();

    // The spin type whose button is held, or null.
    static CGridSpinButtonType* GetActiveSpinType();

    void SetRepeatTimer(std::unique_ptr<GridRepeatTimer> timer);
    // Where a tick asks whether the left button is still held (tests replace it).
    void SetMouseButtonsSource(std::function<Qt::MouseButtons()> source);

    int GetDirection() const { return m_direction; }
    bool IsUpPressed() const { return m_upPressed; }
    bool IsDownPressed() const { return m_downPressed; }
    bool IsTimerActive() const;
    int GetButtonWidth() const { return m_btnWidth; }
    const GridRect& GetButtonRect() const { return m_btnRect; }

private:
    class Watch;

    void Redraw();
    void DrawHalf(QPainter* dc, const GridRect& half, CGridCell* cell, bool pressed, bool up,
                  int themeState, bool arrow);

    bool m_downPressed = false;
    bool m_upPressed = false;
    int m_direction = kNone;
    int m_btnWidth = 16;
    GridRect m_btnRect;
    int m_spinCol = -1;
    long m_spinRow = -1;
    std::unique_ptr<GridRepeatTimer> m_timer;
    std::unique_ptr<Watch> m_watch;
    std::function<Qt::MouseButtons()> m_buttons;
};

} // namespace lumo
