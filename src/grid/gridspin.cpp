/*
 * Turns a press at the right edge of a cell into a run of up or down notifications, and paints the
 * two half-height buttons that take it. OnLClicked records the cell, the half and the direction,
 * arms an application-wide event filter and starts the repeat timer; a tick then goes through
 * OnSpinTimer, which notifies the owner again. A release, a lost focus, a move without the button
 * or a tick that finds the button up all end in StopSpin, which clears the press state. That state
 * belongs to the type object, not to a cell.
 */
#include "grid/gridspin.h"

#include <utility>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include "grid/gridarea.h"
#include "grid/gridcell.h"
#include "grid/gridctrl.h"
#include "grid/gridinfo.h"
#include "grid/gridkeys.h"
#include "grid/gridsyscolors.h"
#include "grid/gridthemeadapter.h"
#include "grid/gridthemes.h"

namespace lumo {
namespace {

// At most one spin type holds a press: OnLClicked stops the previous holder before setting this,
// and StopSpin and the destructor clear it only if it still points at their own object.
CGridSpinButtonType* g_activeSpin = nullptr;

class QtRepeatTimer : public GridRepeatTimer
{
public:
    QtRepeatTimer()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            // Start leaves the first delay as the interval, and the first tick switches to the
            // repeat pace: with 200 and 15 the ticks fall at about 200, 215 and 230 ms.
            if (m_timer.interval() != m_repeatMs)
                m_timer.setInterval(m_repeatMs);
            if (m_tick) {
                // Run from a copy, because a tick that leads to another Start would replace m_tick
                // while it is still executing.
                const std::function<void()> tick = m_tick;
                tick();
            }
        });
    }
    void Start(int firstMs, int repeatMs, std::function<void()> tick) override
    {
        m_tick = std::move(tick);
        // A negative repeat keeps the first delay as the pace.
        m_repeatMs = repeatMs < 0 ? firstMs : repeatMs;
        m_timer.start(firstMs);
    }
    void Stop() override { m_timer.stop(); }
    bool IsActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    int m_repeatMs = 0;
    std::function<void()> m_tick;
};

int ScrollBarWidth()
{
    if (QStyle* style = QApplication::style())
        return style->pixelMetric(QStyle::PM_ScrollBarExtent);
    return 16;
}

} // namespace

std::unique_ptr<GridRepeatTimer> MakeGridRepeatTimer()
{
    return std::make_unique<QtRepeatTimer>();
}

// While a button is held, watches the whole application for the events that end the press
// even when the cell area never hears of them: a button released anywhere (another window, a
// dialog opened by the owner), the cell area losing the focus or being hidden, its window
// blocked by a modal dialog, the application deactivated, the mouse grab lost.
class CGridSpinButtonType::Watch : public QObject
{
public:
    explicit Watch(CGridSpinButtonType* owner) : m_owner(owner) {}

    // Arming twice installs the filter once and only changes the area. With a null area, just a
    // button release or the application's deactivation can still end the press from here.
    void Arm(QWidget* area)
    {
        m_area = area;
        if (!m_armed && qApp) {
            qApp->installEventFilter(this);
            m_armed = true;
        }
    }
    void Disarm()
    {
        if (m_armed && qApp)
            qApp->removeEventFilter(this);
        m_armed = false;
    }

protected:
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            // The release may still reach the cell type through the cell area (which answers
            // it as handled); the repeats end now either way, the rest right after.
            if (m_owner->m_timer)
                m_owner->m_timer->Stop();
            // Queued, so that a release delivered to OnLClicked still finds the pressed flags set
            // and is answered with 1. The call is bound to this object, so it is dropped if the
            // watch is destroyed first.
            QMetaObject::invokeMethod(
                this, [this] { m_owner->StopSpin(); }, Qt::QueuedConnection);
            break;
        case QEvent::FocusOut:
        case QEvent::Hide:
        case QEvent::UngrabMouse:
            if (obj == m_area)
                m_owner->StopSpin();
            break;
        case QEvent::WindowBlocked:
            if (m_area && obj == m_area->window())
                m_owner->StopSpin();
            break;
        case QEvent::ApplicationDeactivate:
            m_owner->StopSpin();
            break;
        default:
            break;
        }
        // The filter only listens: each event goes on to its receiver.
        return false;
    }

private:
    CGridSpinButtonType* m_owner;
    QWidget* m_area = nullptr;
    bool m_armed = false;
};

// The button width is read from the style once, here; drawing, hit testing and the edit area all
// rely on this one value.
CGridSpinButtonType::CGridSpinButtonType()
    : m_btnWidth(ScrollBarWidth()), m_timer(MakeGridRepeatTimer()),
      m_watch(std::make_unique<Watch>(this)),
      m_buttons([] { return QGuiApplication::mouseButtons(); })
{
}

// Does not go through StopSpin, so no repaint is asked of the control while the type is being
// destroyed.
CGridSpinButtonType::~CGridSpinButtonType()
{
    if (m_timer)
        m_timer->Stop();
    m_watch->Disarm();
    if (g_activeSpin == this)
        g_activeSpin = nullptr;
}

QString CGridSpinButtonType::GetName()
{
    return QStringLiteral("Spin Button");
}

const void* CGridSpinButtonType::GetTypeId()
{
    // The address is the identity, the same for all objects of this type; the value 0 means
    // nothing.
    static const int id = 0;
    return &id;
}

CGridSpinButtonType* CGridSpinButtonType::GetActiveSpinType()
{
    return g_activeSpin;
}

// A press in progress gets no more ticks, since the new timer is not started here. Null is
// accepted: each use tests the pointer, and a press then notifies once without repeating.
void CGridSpinButtonType::SetRepeatTimer(std::unique_ptr<GridRepeatTimer> timer)
{
    if (m_timer)
        m_timer->Stop();
    m_timer = std::move(timer);
}

void CGridSpinButtonType::SetMouseButtonsSource(std::function<Qt::MouseButtons()> source)
{
    m_buttons = std::move(source);
}

bool CGridSpinButtonType::IsTimerActive() const
{
    return m_timer && m_timer->IsActive();
}

// Keeps the editor off the buttons and the one-pixel line to their left: with 16-pixel buttons a
// right edge of 100 becomes 83.
int CGridSpinButtonType::GetEditArea(GridRect* rect)
{
    if (rect)
        rect->right -= m_btnWidth + 1;
    return 1;
}

// The cell is -1, -1 until the first press and stays set after a press ends, which is how StopSpin
// can repaint the buttons as released.
void CGridSpinButtonType::Redraw()
{
    if (m_ctrl && m_spinCol >= 0 && m_spinRow >= 0)
        m_ctrl->RedrawCell(m_spinCol, m_spinRow);
}

void CGridSpinButtonType::StopSpin()
{
    // Taken before the state is cleared, as it decides on the repaint; a call with no press
    // running repaints nothing.
    const bool changed = m_upPressed || m_downPressed || m_direction != kNone || IsTimerActive();
    if (m_timer)
        m_timer->Stop();
    m_watch->Disarm();
    if (g_activeSpin == this)
        g_activeSpin = nullptr;
    m_upPressed = false;
    m_downPressed = false;
    m_direction = kNone;
    if (changed)
        Redraw();
}

// updn is zero for a release. A release returns 1 only if a half still looks pressed; after the
// pointer was dragged off it, the press ends just the same but the answer is 0.
int CGridSpinButtonType::OnLClicked(int col, long row, int updn, GridRect* rect, QPoint* point)
{
    if (!updn) {
        const bool pressed = m_upPressed || m_downPressed;
        if (!pressed && m_direction == kNone && !IsTimerActive())
            return 0;
        // Released off the pressed half too: the press ends here, never left running.
        StopSpin();
        return pressed ? 1 : 0;
    }
    // With a right edge of 100 and 16-pixel buttons, x 84 is refused and x 85 is the first to
    // count.
    if (!rect || !point || point->x() <= rect->right - m_btnWidth)
        return 0;

    if (g_activeSpin && g_activeSpin != this)
        g_activeSpin->StopSpin();
    // Must run before m_spinCol and m_spinRow are overwritten, because it repaints the cell of the
    // earlier press through them.
    StopSpin();

    m_btnRect = *rect;
    m_btnRect.left = rect->right - m_btnWidth;
    m_spinCol = col;
    m_spinRow = row;
    // A top of 10 and a height of 21 give 20, and y 20 already belongs to the lower half.
    const int middle = rect->top + rect->Height() / 2;
    if (point->y() >= middle) {
        m_downPressed = true;
        m_direction = kDown;
        m_btnRect.top = middle;
    } else {
        m_upPressed = true;
        m_direction = kUp;
        m_btnRect.bottom = middle;
    }
    // Armed before the owner hears of the press: a dialog it opens runs its own event loop,
    // and a release there must end the press as well.
    g_activeSpin = this;
    m_watch->Arm(m_ctrl ? m_ctrl->GetArea() : nullptr);
    if (m_timer)
        m_timer->Start(kFirstDelayMs, kRepeatMs, [this] {
            // If another spin type has taken over the press, a late tick stops this timer instead
            // of notifying.
            if (g_activeSpin == this)
                OnSpinTimer();
            else if (m_timer)
                m_timer->Stop();
        });
    // The press notifies at once, so a short click is one step. The owner may end the press inside
    // this call; the Redraw after it paints whatever state is left.
    Notify(m_typeIndex, col, row, m_direction == kDown ? CTN_SPIN_DOWN : CTN_SPIN_UP, 0);
    Redraw();
    return 1;
}

int CGridSpinButtonType::OnDClicked(int /*col*/, long /*row*/, GridRect*, QPoint*)
{
    return 0;
}

void CGridSpinButtonType::OnSpinTimer()
{
    if (m_direction == kNone) {
        StopSpin();
        return;
    }
    // Catches a release that no event reported. An empty source skips the check.
    if (m_buttons && !(m_buttons() & Qt::LeftButton)) {
        StopSpin();
        return;
    }
    // With the pointer off the held half the flags are down but the timer keeps running, so moving
    // back resumes the steps without a new first delay.
    if (m_upPressed || m_downPressed)
        Notify(m_typeIndex, m_spinCol, m_spinRow, m_direction == kUp ? CTN_SPIN_UP : CTN_SPIN_DOWN,
               0);
}

int CGridSpinButtonType::OnMouseMove(int /*col*/, long /*row*/, QPoint* point, unsigned keyFlags)
{
    if (!(keyFlags & MK_LBUTTON)) {
        if (m_upPressed || m_downPressed || m_direction != kNone || IsTimerActive())
            StopSpin();
        return 0;
    }
    if (m_direction == kNone || !point)
        return 0;
    if (m_btnRect.Contains(point->x(), point->y())) {
        // Only the half where the press began can light up again: m_btnRect covers that half
        // alone, so sliding from up to down never reverses the direction.
        bool& flag = m_direction == kUp ? m_upPressed : m_downPressed;
        if (!flag) {
            flag = true;
            Redraw();
        }
    } else if (m_upPressed || m_downPressed) {
        m_upPressed = false;
        m_downPressed = false;
        Redraw();
    }
    return 0;
}

// Notifies for the cell passed in and leaves the press state and timer alone; a held key steps
// only as often as key events arrive.
int CGridSpinButtonType::OnKeyDown(int col, long row, unsigned* key)
{
    if (!key)
        return 1;
    if (*key == VK_SUBTRACT || *key == VK_OEM_MINUS)
        Notify(m_typeIndex, col, row, CTN_SPIN_DOWN, 0);
    else if (*key == VK_ADD || *key == VK_OEM_PLUS)
        Notify(m_typeIndex, col, row, CTN_SPIN_UP, 0);
    return 1;
}

void CGridSpinButtonType::OnKillFocus(int /*col*/, long /*row*/, CGridCell*)
{
    if (m_upPressed || m_downPressed || m_direction != kNone || IsTimerActive())
        StopSpin();
}

void CGridSpinButtonType::GetBestSize(QPainter* dc, QSize* size, CGridCell* cell)
{
    CGridCellType::GetBestSize(dc, size, cell);
    if (!(cell->GetCellTypeEx() & GSPIN_CURRENTONLY))
        size->setWidth(size->width() + m_btnWidth);
}

void CGridSpinButtonType::DrawHalf(QPainter* dc, const GridRect& half, CGridCell* cell,
                                   bool pressed, bool up, int themeState, bool arrow)
{
    // A copy, so that the sunken or raised border never reaches the real cell.
    CGridCell edge(*cell);
    edge.SetBorder(pressed ? GB_SUNKEN : GB_RAISED);
    GridRect inner = half;
    DrawBorder(dc, &inner, &inner, &edge);
    const int state = pressed ? GTS_PRESSED : themeState;
    const QColor face = ToQColor(GridSysBtnFace());
    if (!up && !inner.IsEmpty())
        dc->fillRect(inner.ToQRect(), face);
    if (ThemesInUse() &&
        gridtheme::DrawBackground(m_ctrl, dc, up ? GTE_SPINUP : GTE_SPINDOWN, state, inner))
        return;
    if (up && !inner.IsEmpty())
        dc->fillRect(inner.ToQRect(), face);
    if (!arrow)
        return;
    // The arrow is 5 pixels wide and 3 high. With 16-pixel buttons it starts 5 pixels in, and in
    // an up half 11 pixels high its base lies on row 6 and its tip on row 4.
    const int x = (m_btnWidth - 5) / 2 + half.left;
    dc->setPen(QPen(ToQColor(GridSysArrowColor()), 0));
    if (up) {
        const int y = (half.Height() - 3) / 2 + half.top + 2;
        dc->drawLine(x, y, x + 4, y);
        dc->drawLine(x + 1, y - 1, x + 3, y - 1);
        dc->drawPoint(x + 2, y - 2);
    } else {
        const int y = (half.Height() - 3) / 2 + half.top + 1;
        dc->drawLine(x, y, x + 4, y);
        dc->drawLine(x + 1, y + 1, x + 3, y + 1);
        dc->drawPoint(x + 2, y + 2);
    }
}

void CGridSpinButtonType::OnDraw(QPainter* dc, GridRect* rect, int col, long row, CGridCell* cell,
                                 int selected, int current)
{
    if (!m_fixedTheme)
        m_useThemes = cell->GetUseThemes();
    // Without buttons the base type draws the whole cell, so the text keeps the full width.
    if ((cell->GetCellTypeEx() & GSPIN_CURRENTONLY) && !current) {
        CGridCellType::OnDraw(dc, rect, col, row, cell, selected, current);
        return;
    }
    GridRect inner = *rect;
    DrawBorder(dc, &inner, &inner, cell);
    const int innerHeight = inner.Height();
    GridRect buttons = inner;
    buttons.left = inner.right - m_btnWidth;
    const int themeState = CombineModeFlags(selected || current, false);
    // Other cells drawn by this object must not look pressed, so the flags count only for the cell
    // of the press.
    const bool thisCell = col == m_spinCol && row == m_spinRow;
    const int middle = buttons.top + buttons.Height() / 2;

    dc->save();
    dc->setRenderHint(QPainter::Antialiasing, false);
    dc->setClipRect(rect->ToQRect(), Qt::IntersectClip);
    const bool arrows = innerHeight > 9;
    GridRect up = buttons;
    up.bottom = middle;
    GridRect down = buttons;
    down.top = middle;
    DrawHalf(dc, up, cell, m_upPressed && thisCell, true, themeState, arrows);
    DrawHalf(dc, down, cell, m_downPressed && thisCell, false, themeState, arrows);
    dc->setPen(QPen(ToQColor(GridSysBtnFace()), 0));
    // This line fills the extra pixel that the text rectangle below gives up.
    dc->drawLine(buttons.left - 1, buttons.top, buttons.left - 1, buttons.bottom - 1);
    dc->restore();

    GridRect text = inner;
    text.right -= m_btnWidth + 1;
    DrawText(dc, &text, 0, col, row, cell, selected, current);
}

} // namespace lumo
