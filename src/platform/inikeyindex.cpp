#include "platform/inikeyindex.h"

#include <algorithm>
#include <string>

namespace lumo {

namespace {

constexpr IniPartTree::Node kRoot = IniPartTree::kRoot;
constexpr IniPartTree::Node kNone = IniPartTree::kNone;
// What Build notes of each node.
constexpr std::uint8_t kHoldsValue = 1;
constexpr std::uint8_t kHoldsBelow = 2; // a value lies below it
constexpr std::uint8_t kAlike = 4;      // in a class with other spellings

char Folded(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Folded(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = Folded(c);
    return out;
}

bool FoldsTo(std::string_view text, std::string_view folded)
{
    return text.size() == folded.size() &&
           std::equal(text.begin(), text.end(), folded.begin(),
                      [](char a, char b) { return Folded(a) == b; });
}

} // namespace

IniKeyIndex::Node IniKeyIndex::Place(Node node, bool& joined)
{
    const IniPartTree& tree = values_->Tree();
    const Node parent = tree.Parent(node);
    const Node parentClass = classOf_[parent];
    joined = false;
    if (parentClass == kNone || (parent != kRoot && tree.Part(parent).empty()))
        return kNone;
    const std::string folded = Folded(tree.Part(node));
    const std::uint64_t hash = IniPartHash(parentClass, folded);
    Node found = classes_.Find(hash, [&](Node other) {
        return classOf_[tree.Parent(other)] == parentClass && FoldsTo(tree.Part(other), folded);
    });
    joined = found != kNone;
    if (!joined) {
        found = node;
        classes_.Add(hash, node, ++classCount_, [this, &tree](const auto& put) {
            for (Node held = kRoot + 1; held < classOf_.size(); ++held) {
                if (classOf_[held] == held)
                    put(IniPartHash(classOf_[tree.Parent(held)], Folded(tree.Part(held))), held);
            }
        });
    }
    classOf_[node] = found;
    return found;
}

void IniKeyIndex::Build(const IniValues& values)
{
    values_ = &values;
    const IniPartTree& tree = values.Tree();
    const auto size = static_cast<Node>(tree.Size());
    classes_ = IniNodeSlots();
    classCount_ = 0;
    classOf_.assign(size, kNone);
    classOf_[kRoot] = kRoot;
    key_.assign(size, kNone);
    section_.assign(size, kNone);

    // The nodes that hold a value or have one below them; the others are left over from
    // removed values.
    std::vector<std::uint8_t> holds(size, 0);
    for (Node node = size - 1; node > kRoot; --node) {
        if (values.ValueAt(node) != nullptr)
            holds[node] |= kHoldsValue;
        if (holds[node] != 0)
            holds[tree.Parent(node)] |= kHoldsBelow;
    }
    // Parents before their children, each node to the class of its path; where a class has
    // one spelling, that one is the first.
    std::vector<Node> alike;
    for (Node node = kRoot + 1; node < size; ++node) {
        if (holds[node] == 0)
            continue;
        bool joined = false;
        const Node folded = Place(node, joined);
        if (folded == kNone)
            continue;
        if (joined) {
            if ((holds[folded] & kAlike) == 0)
                alike.push_back(folded);
            holds[folded] |= kAlike;
            holds[node] |= kAlike;
            alike.push_back(node);
        }
        if ((holds[node] & kHoldsValue) != 0 && key_[folded] == kNone)
            key_[folded] = node;
        if ((holds[node] & kHoldsBelow) != 0 && section_[folded] == kNone)
            section_[folded] = node;
    }
    if (!alike.empty())
        PutFirstSpellings(holds, alike);
}

void IniKeyIndex::PutFirstSpellings(const std::vector<std::uint8_t>& holds,
                                    std::vector<Node>& alike)
{
    // Spellings that differ in case only come in QSettings' order when compared byte by byte,
    // part by part: by depth, then by the order of their parents (one parent, or parents that
    // are spellings alike themselves), then by their own part. rank: first the depth, then the
    // place in that order.
    const IniPartTree& tree = values_->Tree();
    std::vector<std::uint32_t> rank(tree.Size(), 0);
    for (Node node = kRoot + 1; node < tree.Size(); ++node) {
        if (holds[node] != 0)
            rank[node] = rank[tree.Parent(node)] + 1;
    }
    std::sort(alike.begin(), alike.end(), [&rank](Node a, Node b) { return rank[a] < rank[b]; });
    const auto parentPlace = [&](Node node) {
        const Node parent = tree.Parent(node);
        return (holds[parent] & kAlike) != 0 ? rank[parent] : kNone;
    };
    for (auto first = alike.begin(); first != alike.end();) {
        const std::uint32_t depth = rank[*first];
        const auto last =
            std::find_if(first, alike.end(), [&](Node node) { return rank[node] != depth; });
        std::sort(first, last, [&](Node a, Node b) {
            const Node pa = parentPlace(a);
            const Node pb = parentPlace(b);
            return pa != pb ? pa < pb : tree.Part(a) < tree.Part(b);
        });
        for (auto at = first; at != last; ++at)
            rank[*at] = static_cast<std::uint32_t>(at - alike.begin());
        first = last;
    }
    for (const Node node : alike)
        key_[classOf_[node]] = section_[classOf_[node]] = kNone;
    for (const Node node : alike) {
        const Node folded = classOf_[node];
        if ((holds[node] & kHoldsValue) != 0 && key_[folded] == kNone)
            key_[folded] = node;
        if ((holds[node] & kHoldsBelow) != 0 && section_[folded] == kNone)
            section_[folded] = node;
    }
}

void IniKeyIndex::Add(Node key)
{
    const IniPartTree& tree = values_->Tree();
    classOf_.resize(tree.Size(), kNone);
    key_.resize(tree.Size(), kNone);
    section_.resize(tree.Size(), kNone);
    std::vector<Node> path;
    for (Node node = key; node != kRoot; node = tree.Parent(node))
        path.push_back(node);
    for (auto node = path.rbegin(); node != path.rend(); ++node) {
        bool joined = false;
        const Node folded = classOf_[*node] != kNone ? classOf_[*node] : Place(*node, joined);
        if (folded == kNone)
            return;
        Node& spelling = *node == key ? key_[folded] : section_[folded];
        if (spelling == kNone)
            spelling = *node;
    }
}

IniKeyIndex::Node IniKeyIndex::Child(Node parent, std::string_view part) const
{
    if (parent == kNone)
        return kNone;
    const IniPartTree& tree = values_->Tree();
    const std::string folded = Folded(part);
    return classes_.Find(IniPartHash(parent, folded), [&](Node other) {
        return classOf_[tree.Parent(other)] == parent && FoldsTo(tree.Part(other), folded);
    });
}

IniKeyIndex::Node IniKeyIndex::Key(Node folded) const
{
    return folded == kNone ? kNone : key_[folded];
}

IniKeyIndex::Node IniKeyIndex::Section(Node folded) const
{
    return folded == kNone ? kNone : section_[folded];
}

std::vector<IniKeyIndex::Node> IniKeyIndex::Children(Node folded) const
{
    std::vector<Node> children;
    if (folded == kNone)
        return children;
    const IniPartTree& tree = values_->Tree();
    for (Node node = kRoot + 1; node < classOf_.size(); ++node) {
        if (classOf_[node] == node && classOf_[tree.Parent(node)] == folded)
            children.push_back(node);
    }
    return children;
}

IniKeyIndex::Node IniKeyIndex::FoldedOf(Node node) const
{
    return node < classOf_.size() ? classOf_[node] : kNone;
}

} // namespace lumo
