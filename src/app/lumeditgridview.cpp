/*
 * Passes what the main window asks of the pane on to the one grid it owns, which Rebuild replaces
 * as a whole. Before the first Rebuild there is no grid: committing and settling succeed, copying
 * and pasting fail, and the focus stays on the pane. A frame set earlier reaches the new grid
 * through Rebuild, one set later through SetFrame.
 */
#include "app/lumeditgridview.h"

#include <algorithm>

#include <QApplication>
#include <QResizeEvent>

#include "comm/devicechangemask.h"
#include "controls/loadqstring.h"
#include "editing/clipboard.h"
#include "editing/editgrid.h"
#include "res/stringids.h"

namespace lumo {
namespace {

constexpr std::uint16_t kAllChannels = 0xFFFF;

} // namespace

CLumeditGridView::CLumeditGridView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

CLumeditGridView::~CLumeditGridView() = default;

void CLumeditGridView::SetFrame(IFrameContext* frame)
{
    frame_ = frame;
    if (grid_)
        grid_->SetOwner(frame);
}

bool CLumeditGridView::HoldsTyping() const
{
    return grid_ && grid_->HoldsTyping();
}

bool CLumeditGridView::CommitTyping()
{
    return !grid_ || grid_->CommitTyping();
}

bool CLumeditGridView::SettleTyping()
{
    return !grid_ || grid_->SettleTyping();
}

void CLumeditGridView::TakeBackTyping()
{
    if (grid_)
        grid_->TakeBackTyping();
}

void CLumeditGridView::Rebuild()
{
    int col = 0;
    long row = 0;
    if (grid_) {
        // The editor goes with the grid: what it holds goes to its device first, or back.
        grid_->SettleTyping();
        grid_->SaveLayout();
        col = grid_->GetCurrentCol();
        row = grid_->GetCurrentRow();
    }

    // Built in a local, so the old grid stays in place until the new one is complete.
    auto grid = std::make_unique<CEditGrid>();
    // No label stands beside it to name it for a screen reader.
    grid->setAccessibleName(LoadQString(IDS_ATTRIBUTES_GRID));
    grid->SetOwner(frame_);
    grid->hide();
    grid->CreateGrid(this, CEditGrid::kGridId, rect());
    grid->RedrawAll();
    grid->show();

    // Asked before the next line destroys the old grid and its child widgets; afterwards the focus
    // could no longer be traced to it.
    const bool hadFocus = grid_ && grid_->isAncestorOf(QApplication::focusWidget());
    grid_ = std::move(grid);
    grid_->RefreshFromDevice(kChangeAll, kAllChannels);

    // Column 9 of the old grid becomes 5 in a grid of 6 columns. With no columns the inner max
    // makes the range 0 to 0, as clamp needs a high bound not below the low one.
    col = std::clamp(col, 0, std::max(grid_->GetNumberCols() - 1, 0));
    row = std::clamp(row, 0L, std::max(grid_->GetNumberRows() - 1, 0L));
    grid_->GotoCell(col, row);
    if (hadFocus)
        grid_->setFocus();
}

void CLumeditGridView::Update(std::uint16_t groups, std::uint16_t channels)
{
    if (grid_)
        grid_->RefreshFromDevice(groups, channels);
}

bool CLumeditGridView::Copy()
{
    return grid_ && theClipBoard.CopyFromView(grid_.get());
}

bool CLumeditGridView::Paste(CClipBoard& clipboard, PasteOutcome* outcome)
{
    return grid_ && clipboard.PasteTo(grid_.get(), outcome);
}

void CLumeditGridView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (grid_) {
        grid_->setGeometry(rect());
        grid_->RedrawAll();
    }
}

void CLumeditGridView::FocusPane(Qt::FocusReason reason)
{
    if (grid_)
        grid_->setFocus(reason);
    else
        setFocus(reason);
}

void CLumeditGridView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Covers focus that reaches the pane itself without going through FocusPane.
    if (grid_)
        grid_->setFocus();
}

} // namespace lumo
