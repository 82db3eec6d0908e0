#pragma once
// The parts of the settings file's keys as a tree ("a/b/c" is c below b below a), each path
// kept once: keys that share their sections share the room those take. A key's text can be
// as long as the file, and a file can name a long section once above many keys or nest
// sections a part every two bytes; a tree keeps what they take in proportion to the file,
// where whole keys would take the square of it.
//
// A node is a number; the top (the empty path) is kRoot. A node is made after its parent, so
// its number is larger: walking the numbers upwards visits parents before their children.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ininodeslots.h"

namespace lumo {

class IniPartTree
{
public:
    using Node = std::uint32_t;
    static constexpr Node kRoot = 0;
    static constexpr Node kNone = std::numeric_limits<Node>::max();

    IniPartTree();

    // The child of parent with exactly this part, or kNone.
    Node Child(Node parent, std::string_view part) const;
    // The same, made when missing.
    Node AddChild(Node parent, std::string_view part);
    Node Parent(Node node) const { return At(node).parent; }
    std::string_view Part(Node node) const;
    // The number of nodes, the top included.
    std::size_t Size() const { return size_; }
    // The path from the top to node, its parts joined by '/'.
    std::string Path(Node node) const;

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
    bool Matches(Node node, Node parent, std::string_view part) const;

    std::vector<std::vector<Entry>> blocks_;
    std::size_t size_ = 0;
    std::string parts_; // every node's part, one after another
    IniNodeSlots slots_;
};

} // namespace lumo
