#pragma once
// The settings file's section paths as a tree ("a/b/c" is c below b below a), each path kept
// once: a file can name a long section once above many keys, or nest sections a part every two
// bytes; a tree keeps what they take in proportion to the file. A node's part may be a run of
// parts ("b/c", parts joined by '/'), so that sections nested a part every two bytes are a
// node where they part or end, not one a part; no two children of a node begin with the same
// part, so a child is found by its first part.
//
// A node is a number; the top (the empty path) is kRoot. A node is made after its parent, so
// its number is larger: walking the numbers upwards visits parents before their children; a
// tree whose runs were split (Split) is the exception, built in one go and walked by its
// paths.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

// The hash of a parent and a part, or of its folded form (ASCII letters small); seeded anew
// each run, so that no file can be made whose parts all fall on one slot.
std::uint64_t IniPartHash(std::uint32_t parent, std::string_view part, bool fold = false);
// The size of the start of text that is, folded (ASCII letters small), the start of folded.
std::size_t IniFoldedStart(std::string_view text, std::string_view folded);
// Whether text folds to folded.
bool IniFoldsTo(std::string_view text, std::string_view folded);
// The first part of a run of parts joined by '/'.
std::string_view IniFirstPart(std::string_view run);
// The number of parts in a run of parts joined by '/'.
std::size_t IniPartCount(std::string_view run);

// Numbers (of nodes, of values) found by a hash: open addressing, never more than half full.
// The table keeps numbers only; the caller tells whether one matches and, when the table
// grows, hands every one again.
class IniNodeSlots
{
public:
    using Node = std::uint32_t;
    static constexpr Node kNone = std::numeric_limits<Node>::max();

    // With room for count numbers before it grows.
    explicit IniNodeSlots(std::size_t count = 0)
        : slots_(std::bit_ceil(std::max(kFirstSlots, 2 * count)), kNone)
    {
    }

    // The node held under hash that matches(node), or kNone.
    template <class Matches> Node Find(std::uint64_t hash, const Matches& matches) const
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const Node node = slots_[slot];
            if (node == kNone || matches(node))
                return node;
        }
    }

    // Holds node, which Find does not find yet, under hash; count is the number held with
    // it. Where that fills more than half, the table is made anew twice as large from what
    // forEach(put) puts: each node held, with its hash.
    template <class ForEach>
    void Add(std::uint64_t hash, Node node, std::size_t count, const ForEach& forEach)
    {
        if (2 * count > slots_.size()) {
            const std::size_t size = 2 * slots_.size();
            std::vector<Node>().swap(slots_); // gone before the new one comes
            slots_.assign(size, kNone);
            forEach([this](std::uint64_t held, Node heldNode) { Put(held, heldNode); });
        }
        Put(hash, node);
    }
    // Holds node by where node held was held under hash.
    void Replace(std::uint64_t hash, Node held, Node by)
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = hash & mask;
        while (slots_[slot] != held)
            slot = (slot + 1) & mask;
        slots_[slot] = by;
    }

private:
    static constexpr std::size_t kFirstSlots = 16;

    void Put(std::uint64_t hash, Node node)
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = hash & mask;
        while (slots_[slot] != kNone)
            slot = (slot + 1) & mask;
        slots_[slot] = node;
    }

    std::vector<Node> slots_;
};

class IniPartTree
{
public:
    using Node = std::uint32_t;
    static constexpr Node kRoot = 0;
    static constexpr Node kNone = std::numeric_limits<Node>::max();

    // A tree of folded paths keeps each part folded (ASCII letters small), and finds and adds
    // parts in any case.
    explicit IniPartTree(bool folded = false);

    // The child of parent whose part begins with the part first (all of it), or kNone.
    Node Child(Node parent, std::string_view first) const;
    // The child of parent with this part (a run of parts), made where no child begins with
    // its first part; else the child that does, whose part may be another.
    Node AddChild(Node parent, std::string_view part);
    // Cuts a node's run after its first size bytes (a '/' follows them): the node keeps the
    // rest of it, below a new node of the start, which takes its place and is returned.
    Node Split(Node node, std::size_t size);
    Node Parent(Node node) const { return At(node).parent; }
    std::string_view Part(Node node) const;
    // The number of nodes, the top included.
    std::size_t Size() const { return size_; }
    // The path to node from the top, or from a node above it, its parts joined by '/'; with
    // room for more bytes after it.
    std::string Path(Node node, Node above = kRoot, std::size_t room = 0) const;

private:
    struct Entry
    {
        Node parent;
        std::uint32_t partStart;
        std::uint32_t partSize;
    };

    // The nodes are kept in blocks of a fixed size, so that the tree grows without ever
    // holding a copy of all of them at once.
    static constexpr unsigned kBlockBits = 10;
    static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockBits;

    const Entry& At(Node node) const
    {
        return blocks_[node >> kBlockBits][node & (kBlockSize - 1)];
    }
    Entry& At(Node node) { return blocks_[node >> kBlockBits][node & (kBlockSize - 1)]; }
    bool Matches(Node node, Node parent, std::string_view first) const;
    // A new node of the part at partStart in parts_.
    Node Make(Node parent, std::size_t partStart, std::size_t partSize);
    // Holds a node in the slots, under its parent and its first part.
    void Hold(Node node);

    std::vector<std::vector<Entry>> blocks_;
    std::size_t size_ = 0;
    bool folded_;
    std::string parts_; // every node's part, one after another
    IniNodeSlots slots_;
};

} // namespace lumo
