#include "app/lumeditsplitterwnd.h"

#include <algorithm>

#include <QMouseEvent>
#include <QSplitterHandle>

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
        offset_ = Pick(event->position().toPoint());
        dragging_ = true;
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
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
        auto* pane = dynamic_cast<ICommandTarget*>(widget(index));
        if (pane && pane->OnCmdMsg(commandId, state))
            return true;
    }
    return false;
}

QSplitterHandle* CLumeditSplitterWnd::createHandle()
{
    auto* bar = new CLumeditSplitterHandle(orientation(), this);
    bar->setCursor(BarCursor());
    return bar;
}

} // namespace lumo
