/*
 * Each button-free move over the part stores the pointer position and restarts a single-shot
 * timer, and when the timer runs out the part is sent a tool-tip event for that position. Leaving,
 * hiding, a press, the wheel or a key ends the wait.
 */
#include "grid/gridtipdelay.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QWidget>

namespace lumo {

CGridTipDelay::CGridTipDelay(QWidget* part) : QObject(part), m_part(part)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { AskForTip(); });
    // Without tracking, a widget gets move events only while a button is held, and those stop the
    // timer.
    part->setMouseTracking(true);
    part->installEventFilter(this);
}

bool CGridTipDelay::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() == Qt::NoButton) {
            m_point = mouse->position().toPoint();
            m_timer.start();
        } else {
            m_timer.stop();
        }
        break;
    }
    case QEvent::Leave:
    case QEvent::Hide:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        m_timer.stop();
        break;
    default:
        break;
    }
    // False passes the event on, so the part still handles it itself.
    return false;
}

void CGridTipDelay::AskForTip()
{
    // The part may have shrunk since the last move, leaving the stored point outside it.
    if (!m_part->isVisible() || !m_part->rect().contains(m_point))
        return;
    QHelpEvent help(QEvent::ToolTip, m_point, m_part->mapToGlobal(m_point));
    QCoreApplication::sendEvent(m_part, &help);
}

} // namespace lumo
