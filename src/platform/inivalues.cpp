/*
 * Keeps settings values in one flat list and finds them through a hash table keyed by section node
 * and the rest of the key. Lookups and writes both walk the part tree as deep as the key allows,
 * then hash what is left, so sections must be added before the values that belong below them.
 * Removing a value only marks its entry, which keeps the other indexes good; Compact later drops
 * the marked entries, renumbers the rest and refills the table.
 */
#include "platform/inivalues.h"

#include <algorithm>

#include "platform/inikey.h"

namespace lumo {

namespace {

constexpr char kSeparator = '/';
// Removals that leave the list as it is before it is made anew, at the least.
constexpr std::size_t kErasedBeforeCompacting = 1024;

} // namespace

namespace {

// Whether text begins with a node's whole part and, where it goes on, a '/'.
bool BeginsWithPart(std::string_view text, std::string_view part)
{
    // The test for '/' keeps a part from matching half a name: "a/b" begins "a/b/c" but not
    // "a/bc".
    return text.starts_with(part) && (text.size() == part.size() || text[part.size()] == '/');
}

} // namespace

IniValues::Node IniValues::AddSection(Node from, std::string_view run)
{
    const Node node = tree_.AddChild(from, run);
    return tree_.Part(node) == run ? node : IniPartTree::kNone;
}

std::pair<IniValues::Node, std::string_view> IniValues::Place(Node from, std::string_view key) const
{
    // Each turn finds a child by the key's first part alone, then checks its whole run. With a
    // node "a/b" below from, "a/b/c/d" goes on below it as "c/d", while "a/x/c" finds the same
    // node by "a", fails the check and stays whole.
    for (std::size_t slash = key.find(kSeparator); slash != std::string_view::npos;
         slash = key.find(kSeparator)) {
        const Node child = tree_.Child(from, key.substr(0, slash));
        if (child == IniPartTree::kNone)
            break;
        // The key's last part is never a node's: the part is followed by more of the key.
        const std::string_view part = tree_.Part(child);
        if (part.size() >= key.size() || !BeginsWithPart(key, part))
            break;
        from = child;
        // The part is shorter than the key and was matched up to a '/', so the one character more
        // is that separator. The view returned still points into the caller's key.
        key.remove_prefix(part.size() + 1);
    }
    return {from, key};
}

IniValues::Index IniValues::Find(Node from, std::string_view key) const
{
    return Find(Place(from, key), nullptr);
}

IniValues::Index IniValues::Find(std::pair<Node, std::string_view> place, std::uint64_t* hash) const
{
    const std::uint64_t held = IniPartHash(place.first, place.second);
    // Given out even when nothing is found, so that Set can add the entry without hashing a long
    // key twice.
    if (hash != nullptr)
        *hash = held;
    // A removed entry may still have its slot, but its section is kNone and so equals no real
    // node.
    return slots_.Find(held, [&](Index index) {
        return entries_[index].section == place.first && entries_[index].key == place.second;
    });
}

IniValues::Index IniValues::Set(Node from, std::string_view key, IniValue value)
{
    const auto place = Place(from, key);
    std::uint64_t hash = 0;
    const Index index = Find(place, &hash);
    if (index != kNone) {
        entries_[index].value = std::move(value);
        return index;
    }
    entries_.push_back({place.first, std::string(place.second), std::move(value)});
    Hold(static_cast<Index>(entries_.size() - 1), hash);
    return static_cast<Index>(entries_.size() - 1);
}

void IniValues::Hold(Index index, std::uint64_t hash)
{
    // If the table asks for its earlier entries again, their hashes are made anew from section and
    // key; entries_ does not store them.
    slots_.Add(hash, index, index + 1, [this, index](const auto& put) {
        for (Index held = 0; held < index; ++held)
            put(IniPartHash(entries_[held].section, entries_[held].key), held);
    });
}

bool IniValues::Erase(Index index)
{
    // Refusing an entry already removed keeps erased_ exact, and Size depends on it.
    if (index >= entries_.size() || entries_[index].section == IniPartTree::kNone)
        return false;
    entries_[index].section = IniPartTree::kNone;
    entries_[index].key = {};
    entries_[index].value = {};
    ++erased_;
    return true;
}

void IniValues::Compact()
{
    // Waits until the removed entries are at least 1024 and no fewer than the live ones: of 5000
    // entries, 2000 removed are left alone, 2500 are dropped. The cost of the refill is thus
    // spread over many removals.
    if (erased_ < std::max(kErasedBeforeCompacting, Size()))
        return;
    std::erase_if(entries_, [](const Entry& entry) { return entry.section == IniPartTree::kNone; });
    erased_ = 0;
    // The table still holds the indexes from before the entries moved up, so it has to be refilled
    // at once.
    HoldAll(entries_.size());
}

void IniValues::Reserve(std::size_t count)
{
    entries_.reserve(count);
    HoldAll(count);
}

void IniValues::HoldAll(std::size_t room)
{
    // A key can be as long as the file: each is hashed once, not each time the table grows.
    slots_ = IniNodeSlots(room);
    for (Index index = 0; index < entries_.size(); ++index)
        Hold(index, IniPartHash(entries_[index].section, entries_[index].key));
}

std::string IniValues::KeyOf(Index index) const
{
    // The index must be of a value not removed, as a removed entry has no section to spell; Listed
    // and EraseIf check this first.
    const Entry& entry = entries_[index];
    if (entry.section == IniPartTree::kRoot)
        return entry.key;
    std::string key = tree_.Path(entry.section);
    key += kSeparator;
    key += entry.key;
    return key;
}

const IniValue* IniValues::Find(std::string_view key) const
{
    const Index index = Find(IniPartTree::kRoot, key);
    // The pointer leads into entries_, so adding a value or compacting can leave it dangling.
    return index == kNone ? nullptr : &entries_[index].value;
}

void IniValues::Set(std::string_view key, IniValue value)
{
    Set(IniPartTree::kRoot, key, std::move(value));
}

std::vector<std::pair<std::string, const IniValue*>> IniValues::Listed() const
{
    std::vector<std::pair<std::string, const IniValue*>> listed;
    listed.reserve(Size());
    for (Index index = 0; index < entries_.size(); ++index) {
        if (entries_[index].section != IniPartTree::kNone)
            listed.emplace_back(KeyOf(index), &entries_[index].value);
    }
    std::sort(listed.begin(), listed.end(),
              [](const auto& a, const auto& b) { return IniKeyLess()(a.first, b.first); });
    return listed;
}

void IniValues::EraseIf(const std::function<bool(std::string_view key)>& remove)
{
    // Erase moves nothing, so the loop's indexes hold; Compact has to wait until the loop is done.
    for (Index index = 0; index < entries_.size(); ++index) {
        if (entries_[index].section != IniPartTree::kNone && remove(KeyOf(index)))
            Erase(index);
    }
    Compact();
}

bool operator==(const IniValues& a, const IniValues& b)
{
    // Comparing spelled-out, sorted keys makes the order of adding and the shape of the trees
    // irrelevant: "a/b" kept at the root equals "b" kept under a node "a".
    const auto listedA = a.Listed();
    const auto listedB = b.Listed();
    return std::equal(
        listedA.begin(), listedA.end(), listedB.begin(), listedB.end(),
        [](const auto& x, const auto& y) { return x.first == y.first && *x.second == *y.second; });
}

} // namespace lumo
