#include "platform/inikeyindex.h"

#include <algorithm>

#include "platform/profile.h"

namespace lumo {

namespace {

constexpr IniPartTree::Node kRoot = IniPartTree::kRoot;
constexpr IniPartTree::Node kNone = IniPartTree::kNone;
constexpr char kSeparator = '/';

bool FoldsTo(std::string_view text, std::string_view folded)
{
    return text.size() == folded.size() &&
           std::equal(text.begin(), text.end(), folded.begin(),
                      [](char a, char b) { return FoldCase(a) == b; });
}

} // namespace

IniKeyIndex::Node IniKeyIndex::PlaceNode(Node node, bool& joined)
{
    const IniPartTree& tree = values_->Tree();
    const Node parent = tree.Parent(node);
    const Node parentClass = classOf_[parent];
    joined = false;
    if (parentClass == kNone || (parent != kRoot && tree.Part(parent).empty()))
        return kNone;
    const std::string folded = FoldCase(tree.Part(node));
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
                    put(IniPartHash(classOf_[tree.Parent(held)], FoldCase(tree.Part(held))), held);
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
    section_.assign(size, kNone);
    rank_.assign(size, 0);
    depth_.assign(size, 0);
    deeper_.assign(size, 0);
    valueSlots_ = IniNodeSlots();
    valueCount_ = 0;
    places_.assign(values.Entries().size(), Place{});
    firstSpelling_.assign(values.Entries().size(), kNone);

    // The nodes that values lie in or below; the others are left over from removed values.
    std::vector<bool> holds(size, false);
    holds[kRoot] = true;
    for (const IniValues::Entry& entry : values.Entries()) {
        for (Node at = entry.section; at != kNone && !holds[at]; at = tree.Parent(at))
            holds[at] = true;
    }
    // Parents before their children, each node to the class of its path; where a class has
    // one spelling, that one is the first.
    std::vector<Node> alike;
    std::vector<bool> spelledAlike(size, false);
    for (Node node = kRoot + 1; node < size; ++node) {
        depth_[node] = depth_[tree.Parent(node)] + 1;
        if (!holds[node])
            continue;
        bool joined = false;
        const Node folded = PlaceNode(node, joined);
        if (folded == kNone)
            continue;
        if (joined) {
            if (!spelledAlike[folded])
                alike.push_back(folded);
            spelledAlike[folded] = spelledAlike[node] = true;
            alike.push_back(node);
        }
        if (section_[folded] == kNone)
            section_[folded] = node;
    }
    if (!alike.empty())
        PutFirstSpellings(alike);
    for (Index index = 0; index < values.Entries().size(); ++index)
        AddValue(index);
}

void IniKeyIndex::PutFirstSpellings(std::vector<Node>& alike)
{
    // Spellings that differ in case only come in QSettings' order when compared byte by byte,
    // part by part: by depth, then by the order of their parents (one parent, or parents that
    // are spellings alike themselves), then by their own part.
    const IniPartTree& tree = values_->Tree();
    std::vector<bool> isAlike(tree.Size(), false);
    for (const Node node : alike)
        isAlike[node] = true;
    std::sort(alike.begin(), alike.end(), [&](Node a, Node b) { return depth_[a] < depth_[b]; });
    const auto parentPlace = [&](Node node) {
        const Node parent = tree.Parent(node);
        return isAlike[parent] ? rank_[parent] : kNone;
    };
    for (auto first = alike.begin(); first != alike.end();) {
        const std::uint32_t depth = depth_[*first];
        const auto last =
            std::find_if(first, alike.end(), [&](Node node) { return depth_[node] != depth; });
        std::sort(first, last, [&](Node a, Node b) {
            const Node pa = parentPlace(a);
            const Node pb = parentPlace(b);
            return pa != pb ? pa < pb : tree.Part(a) < tree.Part(b);
        });
        for (auto at = first; at != last; ++at)
            rank_[*at] = static_cast<std::uint32_t>(at - alike.begin());
        first = last;
    }
    for (const Node node : alike)
        section_[classOf_[node]] = kNone;
    for (const Node node : alike) {
        if (section_[classOf_[node]] == kNone)
            section_[classOf_[node]] = node;
    }
}

void IniKeyIndex::Add(Index index)
{
    const IniPartTree& tree = values_->Tree();
    classOf_.resize(tree.Size(), kNone);
    section_.resize(tree.Size(), kNone);
    rank_.resize(tree.Size(), 0);
    depth_.resize(tree.Size(), 0);
    deeper_.resize(tree.Size(), 0);
    places_.resize(values_->Entries().size(), Place{});
    firstSpelling_.resize(values_->Entries().size(), kNone);
    std::vector<Node> path;
    for (Node node = values_->Entries()[index].section; node != kRoot; node = tree.Parent(node))
        path.push_back(node);
    for (auto node = path.rbegin(); node != path.rend(); ++node) {
        depth_[*node] = depth_[tree.Parent(*node)] + 1;
        bool joined = false;
        const Node folded = classOf_[*node] != kNone ? classOf_[*node] : PlaceNode(*node, joined);
        if (folded == kNone)
            break;
        if (section_[folded] == kNone)
            section_[folded] = *node;
    }
    AddValue(index);
}

void IniKeyIndex::AddValue(Index index)
{
    const IniValues::Entry& entry = values_->Entries()[index];
    if (entry.section == kNone || classOf_[entry.section] == kNone)
        return;
    Place place{classOf_[entry.section], 0};
    std::string_view rest = entry.key;
    for (std::size_t slash = rest.find(kSeparator); slash != std::string_view::npos;
         slash = rest.find(kSeparator)) {
        const Node child = Child(place.folded, rest.substr(0, slash));
        if (child == kNone)
            break;
        place.folded = child;
        rest.remove_prefix(slash + 1);
    }
    place.offset = static_cast<std::uint32_t>(entry.key.size() - rest.size());
    places_[index] = place;
    if (rest.find(kSeparator) != std::string_view::npos)
        deeper_[place.folded] = 1;
    const std::string folded = FoldCase(rest);
    const std::uint64_t hash = IniPartHash(place.folded, folded);
    const auto matches = [&](Index other) {
        const Place& at = places_[other];
        return at.folded == place.folded &&
               FoldsTo(std::string_view(values_->Entries()[other].key).substr(at.offset), folded);
    };
    const Index found = valueSlots_.Find(hash, matches);
    if (found != kNone) {
        if (Before(index, firstSpelling_[found]))
            firstSpelling_[found] = index;
        return;
    }
    firstSpelling_[index] = index;
    valueSlots_.Add(hash, index, ++valueCount_, [this](const auto& put) {
        // The values that stand for the others: the first of each placed.
        for (Index held = 0; held < firstSpelling_.size(); ++held) {
            if (firstSpelling_[held] == kNone)
                continue;
            const std::string_view key = values_->Entries()[held].key;
            put(IniPartHash(places_[held].folded, FoldCase(key.substr(places_[held].offset))),
                held);
        }
    });
}

bool IniKeyIndex::Before(Index a, Index b) const
{
    // Keys that fold alike have their parts of the same sizes: the nodes at the depth of the
    // shallower one's section are spellings of one section, ranked among themselves.
    const IniPartTree& tree = values_->Tree();
    const IniValues::Entry& ea = values_->Entries()[a];
    const IniValues::Entry& eb = values_->Entries()[b];
    if (ea.section == eb.section)
        return ea.key < eb.key;
    const bool aDeeper = depth_[ea.section] > depth_[eb.section];
    const IniValues::Entry& shallow = aDeeper ? eb : ea;
    const IniValues::Entry& deep = aDeeper ? ea : eb;
    Node above = deep.section;
    std::vector<std::string_view> parts; // of the deeper section, below the shallower's depth
    while (depth_[above] > depth_[shallow.section]) {
        parts.push_back(tree.Part(above));
        above = tree.Parent(above);
    }
    if (above != shallow.section)
        return (rank_[shallow.section] < rank_[above]) != aDeeper;
    std::string deepKey;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        deepKey += *part;
        deepKey += kSeparator;
    }
    deepKey += deep.key;
    return (shallow.key < deepKey) != aDeeper;
}

IniKeyIndex::Node IniKeyIndex::Child(Node parent, std::string_view part) const
{
    if (parent == kNone)
        return kNone;
    const IniPartTree& tree = values_->Tree();
    const std::string folded = FoldCase(part);
    return classes_.Find(IniPartHash(parent, folded), [&](Node other) {
        return classOf_[tree.Parent(other)] == parent && FoldsTo(tree.Part(other), folded);
    });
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

IniKeyIndex::Index IniKeyIndex::Value(Node folded, std::string_view rest) const
{
    if (folded == kNone)
        return kNone;
    for (std::size_t slash = rest.find(kSeparator); slash != std::string_view::npos;
         slash = rest.find(kSeparator)) {
        const Node child = Child(folded, rest.substr(0, slash));
        if (child == kNone)
            break;
        folded = child;
        rest.remove_prefix(slash + 1);
    }
    const std::string key = FoldCase(rest);
    const Index found = valueSlots_.Find(IniPartHash(folded, key), [&](Index other) {
        const Place& at = places_[other];
        return at.folded == folded &&
               FoldsTo(std::string_view(values_->Entries()[other].key).substr(at.offset), key);
    });
    return found == kNone ? kNone : firstSpelling_[found];
}

bool IniKeyIndex::HasDeeperKeys(Node folded) const
{
    return folded != kNone && folded < deeper_.size() && deeper_[folded] != 0;
}

} // namespace lumo
