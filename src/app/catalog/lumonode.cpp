/*
 * Links, unlinks, walks and sorts nodes whose ownership runs through two chains, first child and
 * next sibling, while the parent, previous-sibling and last-child pointers only point back.
 * AddChild and Unlink keep all five links in step, and SortChildren is built on them: it takes the
 * children out, orders them in a vector and appends them again. Search walks down from a node,
 * Contains climbs up to one. Nothing here takes a lock, so callers that share a tree must do so.
 */
#include "app/catalog/lumonode.h"

#include <deque>
#include <utility>
#include <vector>

#include "app/catalog/catalogkeys.h"
#include "app/catalog/cataloglabels.h"
#include "app/catalog/catalogtext.h"
#include "model/lumdevice.h"

namespace lumo {
namespace {

bool IsTrailingBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Pre-order from the children of node; true when the walk stopped at a match.
bool SearchDepthFirst(CLUMONode& node, const CLUMONode::Predicate& predicate, bool firstMatch,
                      CLUMONode*& found)
{
    // The next sibling is read only after the predicate and the subtree walk, so a predicate must
    // not unlink or destroy the node it is given.
    for (CLUMONode* child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
        // The predicate comes first in the test because it must run for its effects even when
        // firstMatch is off.
        if (predicate(*child) && firstMatch) {
            found = child;
            return true;
        }
        if (SearchDepthFirst(*child, predicate, firstMatch, found))
            return true;
    }
    return false;
}

// Holds a child while it is out of the tree, with its UTF-16 name and bracket test worked out once
// instead of at each comparison.
struct SortEntry
{
    std::unique_ptr<CLUMONode> node;
    std::u16string name;
    bool bracketed;
};

bool OutOfOrder(const SortEntry& first, const SortEntry& second, bool useDescriptions)
{
    // With descriptions on, a bracketed name beside a plain one is still compared by name. The
    // strict comparison returns false for equal pairs, so they are not exchanged.
    if (!useDescriptions || (first.bracketed && second.bracketed))
        return first.node->GetKey() > second.node->GetKey();
    return first.name > second.name;
}

} // namespace

CLUMONode::~CLUMONode()
{
    std::vector<std::unique_ptr<CLUMONode>> pending;
    if (firstChild_)
        pending.push_back(std::move(firstChild_));
    if (nextSibling_)
        pending.push_back(std::move(nextSibling_));
    while (!pending.empty()) {
        // Both links are moved out before node dies at the end of the pass, so its own destructor
        // finds nothing to descend into.
        std::unique_ptr<CLUMONode> node = std::move(pending.back());
        pending.pop_back();
        if (node->firstChild_)
            pending.push_back(std::move(node->firstChild_));
        if (node->nextSibling_)
            pending.push_back(std::move(node->nextSibling_));
    }
}

CLUMONode* CLUMONode::AddChild(std::unique_ptr<CLUMONode> child)
{
    if (!child)
        return nullptr;
    // The child must come detached: a next sibling it still carried would sit behind lastChild_
    // unnoticed.
    CLUMONode* added = child.get();
    added->parent_ = this;
    if (lastChild_) {
        added->prevSibling_ = lastChild_;
        lastChild_->nextSibling_ = std::move(child);
    } else {
        firstChild_ = std::move(child);
    }
    lastChild_ = added;
    return added;
}

std::unique_ptr<CLUMONode> CLUMONode::Unlink()
{
    if (!parent_)
        return nullptr;
    // The pointer that owns this node. Unlinking B from A, B, C makes it A's nextSibling_, which
    // then receives C, and C points back to A.
    std::unique_ptr<CLUMONode>& owner =
        prevSibling_ ? prevSibling_->nextSibling_ : parent_->firstChild_;
    // Moved out before owner is overwritten; the assignment would otherwise destroy this node.
    std::unique_ptr<CLUMONode> self = std::move(owner);
    owner = std::move(nextSibling_);
    if (owner)
        owner->prevSibling_ = prevSibling_;
    else
        parent_->lastChild_ = prevSibling_;
    parent_ = nullptr;
    prevSibling_ = nullptr;
    return self;
}

CLUMONode* CLUMONode::Search(CLUMONode* start, const Predicate& predicate, unsigned flags)
{
    if (!start || !predicate)
        return nullptr;
    const bool firstMatch = (flags & kFirstMatch) != 0;
    if (!(flags & kSkipStart) && predicate(*start) && firstMatch)
        return start;
    if (flags & kDepthFirst) {
        CLUMONode* found = nullptr;
        SearchDepthFirst(*start, predicate, firstMatch, found);
        return found;
    }
    // For A(a1, a2), B(b1) below start, the order is A, B, a1, a2, b1.
    std::deque<CLUMONode*> runs;
    if (start->firstChild_)
        runs.push_back(start->firstChild_.get());
    while (!runs.empty()) {
        CLUMONode* node = runs.front();
        runs.pop_front();
        for (; node; node = node->GetNextSibling()) {
            if (predicate(*node) && firstMatch)
                return node;
            if (node->firstChild_)
                runs.push_back(node->firstChild_.get());
        }
    }
    return nullptr;
}

bool CLUMONode::Contains(const CLUMONode* node) const
{
    for (; node; node = node->parent_) {
        if (node == this)
            return true;
    }
    return false;
}

void CLUMONode::SortChildren(bool useDescriptions)
{
    if (!firstChild_)
        return;
    std::vector<SortEntry> entries;
    while (firstChild_) {
        std::unique_ptr<CLUMONode> child = firstChild_->Unlink();
        // Both values are taken from the child before it is moved into the entry.
        std::u16string name = ToUtf16(child->name_);
        const bool bracketed = IsBracketedLabel(child->name_);
        entries.push_back({std::move(child), std::move(name), bracketed});
    }
    // Exchange passes as the tree always sorted: equal pairs never move, so the order is
    // stable. A consistent order is reached within one pass per entry; the bound also ends the
    // sort for names whose comparisons do not form one order.
    for (std::size_t pass = 0; pass < entries.size(); ++pass) {
        bool exchanged = false;
        for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
            if (OutOfOrder(entries[i], entries[i + 1], useDescriptions)) {
                std::swap(entries[i], entries[i + 1]);
                exchanged = true;
            }
        }
        if (!exchanged)
            break;
    }
    for (SortEntry& entry : entries)
        AddChild(std::move(entry.node));
}

void CLUMONode::SetDevice(CLUMDevice* device)
{
    device_ = device;
    RefreshImage();
}

void CLUMONode::RefreshImage()
{
    // Without a device the image stays as it was, so unlinking a device keeps its last picture.
    if (device_)
        image_ = device_->GetImageIndex();
}

bool CLUMONode::IsDeviceNode() const
{
    return IsDeviceKey(key_);
}

std::uint32_t CLUMONode::GetCapabilities() const
{
    return device_ ? device_->GetCapabilities() : capabilities_;
}

void CLUMONode::SetDescription(std::string_view description)
{
    while (!description.empty() && IsTrailingBlank(description.back()))
        description.remove_suffix(1);
    description_ = description;
}

} // namespace lumo
