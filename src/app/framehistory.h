#pragma once
// The Back and Forward history of a main window: catalog nodes to return to. The nodes are
// handles: the history never reads them, and is emptied whenever nodes may have gone.
#include <vector>

namespace lumo {

class CLUMONode;

class CNodeHistory
{
public:
    // The user went from current to node: current goes on the back history and the forward
    // history is forgotten. False (nothing recorded) for a null node or the current one.
    bool Navigate(CLUMONode* current, CLUMONode* node);
    // The node to show, or null when the history is empty; current goes on the other history
    // unless it is null or already on top of it.
    CLUMONode* Back(CLUMONode* current);
    CLUMONode* Forward(CLUMONode* current);
    void Clear();

    bool CanGoBack() const { return !back_.empty(); }
    bool CanGoForward() const { return !forward_.empty(); }
    const std::vector<CLUMONode*>& BackNodes() const { return back_; }
    const std::vector<CLUMONode*>& ForwardNodes() const { return forward_; }

private:
    static CLUMONode* Step(std::vector<CLUMONode*>& from, std::vector<CLUMONode*>& to,
                           CLUMONode* current);

    std::vector<CLUMONode*> back_;
    std::vector<CLUMONode*> forward_;
};

} // namespace lumo
