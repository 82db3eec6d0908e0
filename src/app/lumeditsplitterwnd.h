#pragma once
// The splitters of a main window: the outer one (catalog | device area) and the inner one (form
// view over grid view). Commands are offered to each pane in order. While not resizable its bar
// shows the arrow cursor and cannot be dragged; a dragged bar stops kDragLimit pixels from the
// edge, so a pane can be made almost, but not quite, empty. The outer splitter's bar also
// toggles the catalog (double click) and fits it (right double click).
//
// The panes of the outermost splitter and of the splitters inside it, in the order they stand
// (left to right, top to bottom), form one ring for the keyboard: F6 and Shift+F6 go round it,
// and a Tab or Shift+Tab that leaves a pane goes on to the next or previous pane in the same
// order. A pane that its splitter gives no room (a hidden catalog) is passed over. A pane given
// the focus passes it on to whichever of its controls should have it.
#include <cstdint>
#include <functional>
#include <vector>

#include <QSplitter>

#include "editing/commandtarget.h"

namespace lumo {

class CLumeditSplitterWnd final : public QSplitter, public ICommandTarget
{
    Q_OBJECT

public:
    static constexpr int kDragLimit = 3;

    explicit CLumeditSplitterWnd(Qt::Orientation orientation, QWidget* parent = nullptr);

    void SetResizable(bool resizable);
    bool IsResizable() const { return resizable_; }
    void SetTogglesCatalog(bool toggles) { togglesCatalog_ = toggles; }
    // Where the bar's commands go (queued to the frame).
    void SetCommandSink(std::function<void(std::uint32_t)> sink) { commandSink_ = std::move(sink); }

    // The bar's double clicks: left toggles the catalog, right fits it (outer splitter only).
    void OnBarDoubleClick(Qt::MouseButton button);

    bool OnCmdMsg(std::uint32_t commandId, CommandState* state) override;

    // Gives the focus to the pane after (or before) the one that holds it; from outside every
    // pane, to the first (or last) one. False when no pane is shown.
    bool FocusNextPane(bool previous);

protected:
    QSplitterHandle* createHandle() override;
    // A Tab that leaves a pane arrives here through the pane's parents.
    bool focusNextPrevChild(bool next) override;

private:
    Qt::CursorShape BarCursor() const;
    // The panes that can be reached, in ring order.
    std::vector<QWidget*> ShownPanes() const;

    bool resizable_ = false;
    bool togglesCatalog_ = false;
    std::function<void(std::uint32_t)> commandSink_;
};

} // namespace lumo
