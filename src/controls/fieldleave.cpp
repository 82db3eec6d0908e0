#include "controls/fieldleave.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QApplication>
#include <QMenuBar>
#include <QWidget>

namespace lumo {
namespace {

// The leaves that wait, program-wide: one per field at most.
std::vector<CFieldLeave*>& Awaited()
{
    static std::vector<CFieldLeave*> awaited;
    return awaited;
}

} // namespace

bool IsLeaveReason(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
    case Qt::ActiveWindowFocusReason:
        return false;
    default:
        return true;
    }
}

CFieldLeave::CFieldLeave(QWidget* field, Leave leave)
    : QObject(field), m_field(field), m_leave(std::move(leave))
{
}

CFieldLeave::~CFieldLeave()
{
    StopWaiting();
}

void CFieldLeave::Await()
{
    if (IsAwaited())
        return;
    m_watch = connect(qApp, &QApplication::focusChanged, this,
                      [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
    Awaited().push_back(this);
}

bool CFieldLeave::IsAwaited() const
{
    return static_cast<bool>(m_watch);
}

void CFieldLeave::OnFocusChanged(QWidget* now)
{
    if (now == m_field) {
        StopWaiting();
        return;
    }
    // Nowhere, a menu, another window or the menu bar: the focus has still to go on from there.
    if (now == nullptr || now->window() != m_field->window() || qobject_cast<QMenuBar*>(now))
        return;
    StopWaiting();
    // A field gone out of sight meanwhile (its page hidden, an edit ended) was not left by the
    // user: it keeps what it holds until it is.
    if (m_field->isVisible())
        m_leave(now);
}

void CFieldLeave::StopWaiting()
{
    if (!IsAwaited())
        return;
    disconnect(m_watch);
    m_watch = {};
    std::erase(Awaited(), this);
}

QWidget* CFieldLeave::AwaitingField(const QWidget* window)
{
    const auto& awaited = Awaited();
    const auto found = std::ranges::find_if(
        awaited, [window](const CFieldLeave* leave) { return leave->m_field->window() == window; });
    return found != awaited.end() ? (*found)->m_field : nullptr;
}

} // namespace lumo
