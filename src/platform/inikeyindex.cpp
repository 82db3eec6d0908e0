#include "platform/inikeyindex.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "platform/profile.h"

namespace lumo {

namespace {

constexpr IniPartTree::Node kRoot = IniPartTree::kRoot;
constexpr char kSeparator = '/';

// Whether a run of parts holds an empty part.
bool HoldsEmptyPart(std::string_view run)
{
    return run.empty() || run.front() == kSeparator || run.back() == kSeparator ||
           std::adjacent_find(run.begin(), run.end(), [](char a, char b) {
               return a == kSeparator && b == kSeparator;
           }) != run.end();
}

} // namespace

IniKeyIndex::Node IniKeyIndex::PlaceNode(Node node)
{
    const IniPartTree& tree = values_->Tree();
    const Node parent = tree.Parent(node);
    const std::string_view run = tree.Part(node);
    const std::size_t last = run.rfind(kSeparator);
    if (classOf_[parent] == kNone || (parent != kRoot && HoldsEmptyPart(tree.Part(parent))) ||
        (last != std::string_view::npos && HoldsEmptyPart(run.substr(0, last))))
        return kNone;
    const Node folded = classes_.AddChild(classOf_[parent], run);
    if (!IniFoldsTo(run, classes_.Part(folded)))
        return kNone; // never so: the nodes of every spelling of a path part it alike
    section_.resize(classes_.Size(), kNone);
    deeper_.resize(classes_.Size(), false);
    Node& first = section_[folded];
    if (first == kNone || rank_[node] < rank_[first])
        first = node;
    return classOf_[node] = folded;
}

void IniKeyIndex::Build(const IniValues& values)
{
    values_ = &values;
    const IniPartTree& tree = values.Tree();
    const auto size = static_cast<Node>(tree.Size());
    builtNodes_ = size;
    classes_ = IniPartTree(true);
    classOf_.assign(size, kNone);
    classOf_[kRoot] = kRoot;
    section_.assign(1, kRoot);
    deeper_.assign(1, false);
    valueSlots_ = IniNodeSlots(values.Entries().size());
    valueCount_ = 0;
    order_ = Order();
    places_.assign(values.Entries().size(), Place{});
    firstSpelling_.assign(values.Entries().size(), kNone);

    // Every node's rank: by depth, then by its parent's rank, then by its part, so that the
    // nodes of one class come in the byte order of their paths.
    depth_.assign(size, 0);
    rank_.assign(size, 0);
    for (Node node = kRoot + 1; node < size; ++node)
        depth_[node] = DepthOf(node);
    std::vector<Node> order(size); // gone before the classes are made
    std::iota(order.begin(), order.end(), kRoot);
    std::stable_sort(order.begin(), order.end(),
                     [this](Node a, Node b) { return depth_[a] < depth_[b]; });
    for (auto first = order.begin(); first != order.end();) {
        const auto last = std::find_if(first, order.end(),
                                       [&](Node node) { return depth_[node] != depth_[*first]; });
        std::sort(first, last, [&](Node a, Node b) {
            const Node pa = rank_[tree.Parent(a)];
            const Node pb = rank_[tree.Parent(b)];
            return pa != pb ? pa < pb : tree.Part(a) < tree.Part(b);
        });
        for (auto at = first; at != last; ++at)
            rank_[*at] = static_cast<std::uint32_t>(at - order.begin());
        first = last;
    }
    std::vector<Node>().swap(order);

    // The nodes that values lie in or below, parents first; the others are left over from
    // removed values.
    std::vector<bool> holds(size, false);
    holds[kRoot] = true;
    for (const IniValues::Entry& entry : values.Entries()) {
        for (Node at = entry.section; at != kNone && !holds[at]; at = tree.Parent(at))
            holds[at] = true;
    }
    for (Node node = kRoot + 1; node < size; ++node) {
        if (holds[node])
            PlaceNode(node);
    }
    for (Index index = 0; index < values.Entries().size(); ++index)
        AddValue(index);
}

void IniKeyIndex::Add(Index index)
{
    // A value of a key that no spelling of it had lies in sections that are new or known;
    // new sections rank after all others.
    const IniPartTree& tree = values_->Tree();
    classOf_.resize(tree.Size(), kNone);
    depth_.resize(tree.Size(), 0);
    rank_.resize(tree.Size(), static_cast<std::uint32_t>(tree.Size()));
    places_.resize(values_->Entries().size(), Place{});
    firstSpelling_.resize(values_->Entries().size(), kNone);
    std::vector<Node> path;
    for (Node node = values_->Entries()[index].section; node != kRoot; node = tree.Parent(node))
        path.push_back(node);
    for (auto node = path.rbegin(); node != path.rend(); ++node) {
        if (classOf_[*node] != kNone)
            continue;
        depth_[*node] = DepthOf(*node);
        if (PlaceNode(*node) == kNone)
            break;
        // A node passed over when the index was built (its values had been removed) may lie on
        // the way of values placed at its parent's class since, through the rest of their
        // keys: with its class they lie deeper, so all are placed anew.
        if (*node < builtNodes_) {
            Build(*values_);
            return;
        }
    }
    AddValue(index);
}

std::uint32_t IniKeyIndex::DepthOf(Node node) const
{
    const IniPartTree& tree = values_->Tree();
    return depth_[tree.Parent(node)] + static_cast<std::uint32_t>(IniPartCount(tree.Part(node)));
}

IniKeyIndex::Place IniKeyIndex::Descend(Node folded, std::string_view key) const
{
    std::size_t offset = 0;
    for (std::size_t slash = key.find(kSeparator, offset); slash != std::string_view::npos;
         slash = key.find(kSeparator, offset)) {
        const Node child = Child(folded, key.substr(offset, slash - offset));
        if (child == kNone)
            break;
        // A class is on the way where all its parts are, with more of the key after them.
        const std::string_view part = classes_.Part(child);
        const std::size_t end = offset + part.size();
        if (end >= key.size() || key[end] != kSeparator ||
            !IniFoldsTo(key.substr(offset, part.size()), part))
            break;
        folded = child;
        offset = end + 1;
    }
    return {folded, static_cast<std::uint32_t>(offset)};
}

void IniKeyIndex::AddValue(Index index)
{
    const IniValues::Entry& entry = values_->Entries()[index];
    if (entry.section == kNone || classOf_[entry.section] == kNone)
        return;
    const Place place = places_[index] = Descend(classOf_[entry.section], entry.key);
    const std::string_view rest = std::string_view(entry.key).substr(place.offset);
    if (rest.find(kSeparator) != std::string_view::npos)
        deeper_[place.folded] = true;
    std::uint64_t hash = 0;
    const Index found = Held(place.folded, rest, &hash);
    if (found != kNone) {
        if (Before(index, firstSpelling_[found]))
            firstSpelling_[found] = index;
        return;
    }
    valueSlots_.Add(hash, index, ++valueCount_, [this](const auto& put) {
        // The values that stand for the others: the first of each placed.
        for (Index held = 0; held < firstSpelling_.size(); ++held) {
            if (firstSpelling_[held] == kNone)
                continue;
            put(IniPartHash(places_[held].folded, RestOf(held), true), held);
        }
    });
    firstSpelling_[index] = index;
}

std::string_view IniKeyIndex::RestOf(Index index) const
{
    return std::string_view(values_->Entries()[index].key).substr(places_[index].offset);
}

IniKeyIndex::Index IniKeyIndex::Held(Node folded, std::string_view rest, std::uint64_t* hash) const
{
    const std::uint64_t held = IniPartHash(folded, rest, true);
    if (hash != nullptr)
        *hash = held;
    return valueSlots_.Find(held, [&](Index other) {
        return places_[other].folded == folded && CompareProfileNames(RestOf(other), rest) == 0;
    });
}

bool IniKeyIndex::Before(Index a, Index b)
{
    const IniValues::Entry& ea = values_->Entries()[a];
    const IniValues::Entry& eb = values_->Entries()[b];
    if (ea.section == eb.section)
        return ea.key < eb.key;
    const bool aDeeper = depth_[ea.section] > depth_[eb.section];
    const Index shallow = aDeeper ? b : a;
    const IniValues::Entry& deep = aDeeper ? ea : eb;
    if (order_.shallow != shallow || order_.deep != deep.section)
        order_ = OrderOf(shallow, deep.section);
    const int order = order_.order != 0 ? order_.order
                                        : std::string_view(values_->Entries()[shallow].key)
                                              .substr(order_.size)
                                              .compare(deep.key);
    return (order < 0) != aDeeper;
}

IniKeyIndex::Order IniKeyIndex::OrderOf(Index shallow, Node deep) const
{
    // Keys that fold alike have their parts of the same sizes: the nodes at the depth of the
    // shallower one's section are spellings of one section, ranked among themselves.
    const IniPartTree& tree = values_->Tree();
    const IniValues::Entry& entry = values_->Entries()[shallow];
    Node above = deep;
    std::vector<std::string_view> parts; // of the deeper section, below the other's depth
    for (; depth_[above] > depth_[entry.section]; above = tree.Parent(above))
        parts.push_back(tree.Part(above));
    if (above != entry.section)
        return {shallow, deep, rank_[entry.section] < rank_[above] ? -1 : 1};
    std::string path;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part)
        (path += *part) += kSeparator;
    return {shallow, deep, std::string_view(entry.key).substr(0, path.size()).compare(path),
            path.size()};
}

IniKeyIndex::Node IniKeyIndex::Child(Node folded, std::string_view part) const
{
    return folded == kNone ? kNone : classes_.Child(folded, part);
}

IniKeyIndex::Index IniKeyIndex::Value(Node folded, std::string_view rest) const
{
    if (folded == kNone)
        return kNone;
    const Place place = Descend(folded, rest);
    const Index found = Held(place.folded, rest.substr(place.offset), nullptr);
    return found == kNone ? kNone : firstSpelling_[found];
}

} // namespace lumo
