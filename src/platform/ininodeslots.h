#pragma once
// Nodes of a part tree (iniparttree.h) found by a key made of their parent and their part:
// open addressing of node numbers, never more than half full. The table keeps numbers only;
// the caller tells whether a node matches and, when the table grows, hands every node again.
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace lumo {

// The hash of a parent and a part; seeded anew each run, so that no file can be made whose
// parts all fall on one slot.
std::uint64_t IniPartHash(std::uint32_t parent, std::string_view part);

class IniNodeSlots
{
public:
    using Node = std::uint32_t;
    static constexpr Node kNone = std::numeric_limits<Node>::max();

    IniNodeSlots() : slots_(kFirstSlots, kNone) {}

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

} // namespace lumo
