/*
 * Keeps two stacks of nodes, newest last; stepping pops the target from one and pushes the current
 * node on the other.
 */
#include "app/framehistory.h"

namespace lumo {

bool CNodeHistory::Navigate(CLUMONode* current, CLUMONode* node)
{
    if (!node || node == current)
        return false;
    if (current)
        back_.push_back(current);
    forward_.clear();
    return true;
}

CLUMONode* CNodeHistory::Back(CLUMONode* current)
{
    return Step(back_, forward_, current);
}

CLUMONode* CNodeHistory::Forward(CLUMONode* current)
{
    return Step(forward_, back_, current);
}

CLUMONode* CNodeHistory::Step(std::vector<CLUMONode*>& from, std::vector<CLUMONode*>& to,
                              CLUMONode* current)
{
    if (from.empty())
        return nullptr;
    CLUMONode* node = from.back();
    from.pop_back();
    // With A and B on the back stack and C current, Back returns B and leaves A there and C on the
    // forward stack.
    if (current && (to.empty() || to.back() != current))
        to.push_back(current);
    return node;
}

void CNodeHistory::Clear()
{
    back_.clear();
    forward_.clear();
}

} // namespace lumo
