#pragma once
// The lower right pane of a main window: the attribute grid of the window's current device. The
// grid is made anew whenever the device or the settings change shape (Rebuild), so its rows and
// columns always match the device; the current cell survives, limited to the new grid.
#include <cstdint>
#include <memory>

#include <QWidget>

#include "app/panefocus.h"

namespace lumo {

struct PasteOutcome;
class CClipBoard;
class CEditGrid;
class IFrameContext;

class CLumeditGridView final : public QWidget, public IPaneFocus
{
    Q_OBJECT

public:
    static constexpr std::uint32_t kHelpContext = 0x200CF;

    explicit CLumeditGridView(QWidget* parent = nullptr);
    ~CLumeditGridView() override;

    // The main window whose current device the grid shows; null detaches the grid.
    void SetFrame(IFrameContext* frame);

    // A new grid for the frame's current device, in place of the old one.
    void Rebuild();
    // The grid refreshes these attribute groups and channels from the device.
    void Update(std::uint16_t groups, std::uint16_t channels);
    CEditGrid* GetGrid() const { return grid_.get(); }
    // What the user typed in the grid's cell editor and has not committed yet: the frame's
    // current device's, and no other's.
    bool HoldsTyping() const;
    // Commits it to its device; false when the cell refused the text (the grid says why).
    bool CommitTyping();
    // Before the grid goes or shows another device: what the cell takes goes to its device,
    // what it refuses is taken back. False when something was taken back.
    bool SettleTyping();
    // Takes it back, committing nothing.
    void TakeBackTyping();
    // The main window's Copy: the application's clipboard takes the grid's device with the
    // grid's selection; false without grid or device.
    bool Copy();
    // The main window's Paste, Paste Special, Load and Send File: the clipboard's selection goes
    // into the grid's device as pending changes, from the grid's current column; false when
    // nothing was written (outcome says why).
    bool Paste(CClipBoard& clipboard, PasteOutcome* outcome = nullptr);
    // The grid takes the focus the view is given.
    void FocusPane(Qt::FocusReason reason) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    IFrameContext* frame_ = nullptr;
    std::unique_ptr<CEditGrid> grid_;
};

} // namespace lumo
