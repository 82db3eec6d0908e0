/*
 * Gives a splitter its own bar, offers commands to its panes and moves the keyboard focus round
 * them. The bar handles drags itself and hands double clicks to the splitter, which turns them
 * into commands for its sink. For the keyboard, ShownPanes flattens nested splitters into one list
 * and FocusNextPane steps through it from the pane that holds the focus.
 */
#include "app/lumeditsplitterwnd.h"

#include <algorithm>

#include <QApplication>
#include <QMouseEvent>
#include <QSplitterHandle>

#include "app/panefocus.h"
#include "editing/commandids.h"

namespace lumo {
namespace {

class CLumeditSplitterHandle final : public QSplitterHandle
{
public:
    CLumeditSplitterHandle(Qt::Orientation orientation, CLumeditSplitterWnd* parent)
        : QSplitterHandle(orientation, parent), splitter_(parent)
    {
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (!splitter_->IsResizable() || event->button() != Qt::LeftButton)
            return;
        // Where in the bar it was grabbed: pressed 2 pixels in and moved to 152 in the splitter,
        // the bar goes to 150 and does not jump to the pointer.
        offset_ = Pick(event->position().toPoint());
        dragging_ = true;
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Asked again on each move, since the splitter can stop being resizable while the button
        // is down.
        if (!dragging_ || !splitter_->IsResizable())
            return;
        const int position =
            Pick(splitter_->mapFromGlobal(event->globalPosition().toPoint())) - offset_;
        moveSplitter(std::max(position, CLumeditSplitterWnd::kDragLimit));
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            dragging_ = false;
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // Passed on even when the bar cannot be dragged, so a hidden catalog can be brought back
        // from it.
        splitter_->OnBarDoubleClick(event->button());
    }

private:
    int Pick(QPoint point) const { return orientation() == Qt::Horizontal ? point.x() : point.y(); }

    CLumeditSplitterWnd* splitter_;
    int offset_ = 0;
    bool dragging_ = false;
};

} // namespace

CLumeditSplitterWnd::CLumeditSplitterWnd(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent)
{
    setChildrenCollapsible(false);
    SetResizable(false);
}

void CLumeditSplitterWnd::SetResizable(bool resizable)
{
    resizable_ = resizable;
    // Starts at 1 because Qt keeps handle 0 hidden. Bars made later take their cursor in
    // createHandle.
    for (int index = 1; index < count(); ++index)
        handle(index)->setCursor(BarCursor());
}

Qt::CursorShape CLumeditSplitterWnd::BarCursor() const
{
    if (!resizable_)
        return Qt::ArrowCursor;
    return orientation() == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor;
}

void CLumeditSplitterWnd::OnBarDoubleClick(Qt::MouseButton button)
{
    if (!togglesCatalog_ || !commandSink_)
        return;
    if (button == Qt::LeftButton)
        commandSink_(ID_VIEW_DEVICE_CATALOG);
    else if (button == Qt::RightButton)
        commandSink_(ID_VIEW_FIT_CATALOG);
}

bool CLumeditSplitterWnd::OnCmdMsg(std::uint32_t commandId, CommandState* state)
{
    for (int index = 0; index < count(); ++index) {
        // A nested splitter is a command target too, so its panes are asked in their turn; panes
        // of other types are skipped.
        auto* pane = dynamic_cast<ICommandTarget*>(widget(index));
        if (pane && pane->OnCmdMsg(commandId, state))
            return true;
    }
    return false;
}

std::vector<QWidget*> CLumeditSplitterWnd::ShownPanes() const
{
    std::vector<QWidget*> panes;
    const QList<int> extents = sizes();
    for (int index = 0; index < count(); ++index) {
        QWidget* pane = widget(index);
        // isHidden, unlike isVisible, does not depend on the window being shown. A pane collapsed
        // to no extent is not hidden, so its size is checked as well.
        if (pane->isHidden() || extents.value(index) <= 0)
            continue;
        if (const auto* inner = qobject_cast<const CLumeditSplitterWnd*>(pane)) {
            const std::vector<QWidget*> innerPanes = inner->ShownPanes();
            panes.insert(panes.end(), innerPanes.begin(), innerPanes.end());
        } else {
            panes.push_back(pane);
        }
    }
    return panes;
}

bool CLumeditSplitterWnd::FocusNextPane(bool previous)
{
    const std::vector<QWidget*> panes = ShownPanes();
    if (panes.empty())
        return false;
    const auto count = static_cast<std::ptrdiff_t>(panes.size());
    const QWidget* focus = QApplication::focusWidget();
    const auto holder = std::find_if(panes.begin(), panes.end(), [focus](const QWidget* pane) {
        return focus && (pane == focus || pane->isAncestorOf(focus));
    });
    std::ptrdiff_t index = previous ? count - 1 : 0;
    // Going back adds count - 1 instead of subtracting 1, so the remainder is never negative: of
    // three panes, back from 0 gives (0 + 2) % 3 = 2, and forward from 2 gives 0.
    if (holder != panes.end())
        index = ((holder - panes.begin()) + (previous ? count - 1 : 1)) % count;
    QWidget* pane = panes[static_cast<std::size_t>(index)];
    const Qt::FocusReason reason = previous ? Qt::BacktabFocusReason : Qt::TabFocusReason;
    if (auto* passesOn = dynamic_cast<IPaneFocus*>(pane))
        passesOn->FocusPane(reason);
    else
        pane->setFocus(reason);
    return true;
}

bool CLumeditSplitterWnd::focusNextPrevChild(bool next)
{
    // Only the outermost splitter knows the whole ring.
    if (qobject_cast<CLumeditSplitterWnd*>(parentWidget()))
        return QSplitter::focusNextPrevChild(next);
    // Qt's own Tab order is used only when no pane is shown.
    return FocusNextPane(!next) || QSplitter::focusNextPrevChild(next);
}

QSplitterHandle* CLumeditSplitterWnd::createHandle()
{
    auto* bar = new CLumeditSplitterHandle(orientation(), this);
    bar->setCursor(BarCursor());
    return bar;
}

} // namespace lumo
