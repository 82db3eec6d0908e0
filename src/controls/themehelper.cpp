/*
 * Paints button parts through the style of one window. Load and then Open must succeed before
 * DrawBackground paints anything; it turns a part and state number into a Qt style option and
 * hands that to the window's style. A false result leaves the painting to the caller.
 */
#include "controls/themehelper.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QWidget>

namespace lumo {
namespace {

constexpr int kStatesPerCheck = 4;

// Normal, hot, pressed, disabled as the four states of one check state run.
void ApplyInteraction(QStyleOption& option, int stateInRun)
{
    switch (stateInRun) {
    case 1:
        option.state |= QStyle::State_MouseOver;
        break;
    case 2:
        option.state |= QStyle::State_Sunken;
        break;
    case 3:
        option.state &= ~QStyle::State_Enabled;
        break;
    default:
        break;
    }
}

} // namespace

bool CThemeHelper::Load()
{
    loaded_ = true;
    return true;
}

bool CThemeHelper::Open(QWidget* window)
{
    // The window is kept even when opening fails for want of Load. It is held by a QPointer, so
    // IsThemeOpen turns false by itself when the window is destroyed.
    window_ = window;
    open_ = loaded_ && window != nullptr;
    return open_;
}

bool CThemeHelper::Reopen(QWidget* window)
{
    Close();
    Unload();
    return Init(window);
}

void CThemeHelper::Close()
{
    open_ = false;
    window_ = nullptr;
}

void CThemeHelper::Unload()
{
    Close();
    loaded_ = false;
}

bool CThemeHelper::DrawBackground(QPainter& painter, int part, int state, const QRect& rect,
                                  const QRect& clip) const
{
    // States count from 1; a lower one would give a negative remainder in the check-state
    // arithmetic below.
    if (!IsThemeOpen() || state < 1)
        return false;
    QWidget* window = window_.data();
    QStyle* style = window->style();
    const QRect grown = rect.adjusted(-1, -1, 1, 1);
    painter.save();
    // Intersecting keeps a clip the caller has already set on the painter; the restore at the end
    // undoes this one.
    if (!clip.isEmpty())
        painter.setClipRect(clip, Qt::IntersectClip);
    bool drew = true;
    switch (part) {
    case BP_PUSHBUTTON: {
        QStyleOptionButton option;
        option.initFrom(window);
        option.rect = grown;
        // Enabled is set whatever the window's own state is, so that the state number decides it:
        // PBS_DISABLED gives 3 in ApplyInteraction, which clears the flag again.
        option.state |= QStyle::State_Enabled | QStyle::State_Raised;
        if (state == PBS_DEFAULTED)
            option.features |= QStyleOptionButton::DefaultButton;
        else
            ApplyInteraction(option, state - PBS_NORMAL);
        style->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, window);
        break;
    }
    case BP_RADIOBUTTON:
    case BP_CHECKBOX: {
        QStyleOptionButton option;
        option.initFrom(window);
        option.rect = grown;
        option.state |= QStyle::State_Enabled;
        // The run picks the check state and the remainder the interaction. State 7 gives run 1 and
        // remainder 2, a checked box being pressed; state 12 gives run 2 and remainder 3, a mixed
        // one that is disabled.
        const int run = (state - 1) / kStatesPerCheck;
        option.state |=
            run == 0 ? QStyle::State_Off : (run == 1 ? QStyle::State_On : QStyle::State_NoChange);
        ApplyInteraction(option, (state - 1) % kStatesPerCheck);
        style->drawPrimitive(part == BP_CHECKBOX ? QStyle::PE_IndicatorCheckBox
                                                 : QStyle::PE_IndicatorRadioButton,
                             &option, &painter, window);
        break;
    }
    case BP_GROUPBOX: {
        QStyleOptionFrame option;
        option.initFrom(window);
        option.rect = grown;
        option.lineWidth = 1;
        if (state == GBS_DISABLED)
            option.state &= ~QStyle::State_Enabled;
        style->drawPrimitive(QStyle::PE_FrameGroupBox, &option, &painter, window);
        break;
    }
    default:
        drew = false;
        break;
    }
    painter.restore();
    return drew;
}

} // namespace lumo
