#include "platform/inivalues.h"

#include <algorithm>

#include "platform/inikey.h"

namespace lumo {

namespace {

constexpr char kSeparator = '/';
// Removals that leave the tree as it is before it is made anew, at the least.
constexpr std::size_t kErasedBeforeCompacting = 1024;

} // namespace

IniValues::Node IniValues::NodeOf(std::string_view key) const
{
    Node node = IniPartTree::kRoot;
    for (;;) {
        const std::size_t slash = key.find(kSeparator);
        node = tree_.Child(node, key.substr(0, slash));
        if (node == IniPartTree::kNone || slash == std::string_view::npos)
            return node;
        key.remove_prefix(slash + 1);
    }
}

IniValues::Node IniValues::AddKey(Node from, std::string_view key)
{
    Node node = from;
    for (;;) {
        const std::size_t slash = key.find(kSeparator);
        node = tree_.AddChild(node, key.substr(0, slash));
        if (slash == std::string_view::npos)
            break;
        key.remove_prefix(slash + 1);
    }
    return node;
}

const IniValue* IniValues::ValueAt(Node node) const
{
    return node < tree_.Size() && tree_.Tag(node) != kNoValue ? &values_[tree_.Tag(node)] : nullptr;
}

IniValue* IniValues::ValueAt(Node node)
{
    return node < tree_.Size() && tree_.Tag(node) != kNoValue ? &values_[tree_.Tag(node)] : nullptr;
}

void IniValues::SetAt(Node node, IniValue value)
{
    if (IniValue* held = ValueAt(node)) {
        *held = std::move(value);
        return;
    }
    tree_.SetTag(node, static_cast<std::uint32_t>(values_.size()));
    values_.push_back(std::move(value));
    nodeOf_.push_back(node);
}

bool IniValues::EraseAt(Node node)
{
    if (ValueAt(node) == nullptr)
        return false;
    // The last value takes the place of the one removed.
    const std::uint32_t index = tree_.Tag(node);
    const Node last = nodeOf_.back();
    values_[index] = std::move(values_.back());
    nodeOf_[index] = last;
    tree_.SetTag(last, index);
    tree_.SetTag(node, kNoValue);
    values_.pop_back();
    nodeOf_.pop_back();
    ++erased_;
    return true;
}

void IniValues::Tidy()
{
    if (erased_ < std::max(kErasedBeforeCompacting, values_.size()))
        return;
    // Nodes on the way to a value are kept; parents come before their children.
    const std::size_t size = tree_.Size();
    std::vector<bool> kept(size, false);
    for (Node node = static_cast<Node>(size - 1); node > IniPartTree::kRoot; --node) {
        if (kept[node] || tree_.Tag(node) != kNoValue)
            kept[tree_.Parent(node)] = kept[node] = true;
    }
    IniPartTree tree;
    std::vector<Node> moved(size, IniPartTree::kNone);
    moved[IniPartTree::kRoot] = IniPartTree::kRoot;
    for (Node node = IniPartTree::kRoot + 1; node < size; ++node) {
        if (!kept[node])
            continue;
        moved[node] = tree.AddChild(moved[tree_.Parent(node)], tree_.Part(node));
        tree.SetTag(moved[node], tree_.Tag(node));
    }
    for (Node& node : nodeOf_)
        node = moved[node];
    tree_ = std::move(tree);
    erased_ = 0;
}

const IniValue* IniValues::Find(std::string_view key) const
{
    const Node node = NodeOf(key);
    return node == IniPartTree::kNone ? nullptr : ValueAt(node);
}

void IniValues::Set(std::string_view key, IniValue value)
{
    SetAt(AddKey(IniPartTree::kRoot, key), std::move(value));
}

std::vector<std::pair<std::string, const IniValue*>> IniValues::Listed() const
{
    std::vector<std::pair<std::string, const IniValue*>> listed;
    listed.reserve(values_.size());
    for (std::size_t i = 0; i < values_.size(); ++i)
        listed.emplace_back(tree_.Path(nodeOf_[i]), &values_[i]);
    std::sort(listed.begin(), listed.end(),
              [](const auto& a, const auto& b) { return IniKeyLess()(a.first, b.first); });
    return listed;
}

void IniValues::EraseIf(const std::function<bool(std::string_view key)>& remove)
{
    std::vector<Node> removed;
    for (const Node node : nodeOf_) {
        if (remove(tree_.Path(node)))
            removed.push_back(node);
    }
    for (const Node node : removed)
        EraseAt(node);
    Tidy();
}

bool operator==(const IniValues& a, const IniValues& b)
{
    if (a.Size() != b.Size())
        return false;
    // Each node of a to the node of b with the same path, parents first.
    using Node = IniValues::Node;
    std::vector<Node> inB(a.tree_.Size(), IniPartTree::kNone);
    inB[IniPartTree::kRoot] = IniPartTree::kRoot;
    for (Node node = IniPartTree::kRoot + 1; node < a.tree_.Size(); ++node) {
        const Node parent = inB[a.tree_.Parent(node)];
        inB[node] =
            parent == IniPartTree::kNone ? parent : b.tree_.Child(parent, a.tree_.Part(node));
    }
    for (std::size_t i = 0; i < a.values_.size(); ++i) {
        const Node node = inB[a.nodeOf_[i]];
        const IniValue* other = node == IniPartTree::kNone ? nullptr : b.ValueAt(node);
        if (other == nullptr || !(*other == a.values_[i]))
            return false;
    }
    return true;
}

} // namespace lumo
