#pragma once
// The keys of a settings file's values by their case-folded form (ASCII letters), as the
// profile finds them: a value, or a section, named in any spelling is found in the spelling
// that comes first in QSettings' order of the keys (the file's order, in a file QSettings
// wrote).
//
// The section nodes of the values (inivalues.h) that values lie in or below make a tree of
// their folded paths, the classes, each node of which stands for the sections spelled alike;
// a class's part is its nodes' folded part, which may be a run of parts as theirs. A value is
// found by the deepest class on its key's way and the folded rest of its key, in one table. So
// the index takes a few numbers a section node and a value, and grows with the file.
//
// A section whose path holds an empty part ("a//b") is never looked up (profile sections have
// none), so nothing below one is indexed; a key may end in an empty part.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/iniparttree.h"
#include "platform/inivalues.h"

namespace lumo {

class IniKeyIndex
{
public:
    using Node = IniPartTree::Node;
    using Index = IniValues::Index;
    static constexpr Node kNone = IniPartTree::kNone;

    // Indexes every value of values, which the index refers to from now on.
    void Build(const IniValues& values);
    // Indexes a value that the values hold since the index was built, whose key no spelling
    // of it had; their tree may have grown.
    void Add(Index index);

    // The classes: kRoot is the top's; a node's part is its sections' folded part.
    const IniPartTree& Classes() const { return classes_; }
    // The class below a class whose part begins with a part (escaped as in the file, in any
    // case), or kNone.
    Node Child(Node folded, std::string_view part) const;
    // The first spelling of a class's section.
    Node Section(Node folded) const { return section_[folded]; }
    // The first spelling of the value whose key is rest (parts joined by '/', in any case)
    // below a class, or kNone.
    Index Value(Node folded, std::string_view rest) const;

    // Where a value lies for the index: the deepest class on its key's way, and where the rest
    // of its key (values.Entries()[index].key) below that class begins; kNone for a value that
    // is never looked up.
    struct Place
    {
        Node folded = kNone;
        std::uint32_t offset = 0;
    };
    Place PlaceOf(Index index) const { return index < places_.size() ? places_[index] : Place{}; }
    // Whether the rest of some value's key below a class has more than one part.
    bool HasDeeperKeys(Node folded) const { return deeper_[folded]; }
    // The class and the rest of a key (parts joined by '/', in any case) below one, as deep as
    // the classes go.
    Place Descend(Node folded, std::string_view key) const;

private:
    // Puts a node, whose parent is in a class, in its class; kNone for one never looked up.
    Node PlaceNode(Node node);
    // A node's depth in parts, its parent's known.
    std::uint32_t DepthOf(Node node) const;
    void AddValue(Index index);
    // The rest of a placed value's key below its class.
    std::string_view RestOf(Index index) const;
    // The value that stands for those whose rest below a class folds as rest does, or kNone;
    // hash, where given, learns the hash they are held under.
    Index Held(Node folded, std::string_view rest, std::uint64_t* hash) const;
    // Whether value a's key comes before b's (whose keys fold alike) in QSettings' order.
    bool Before(Index a, Index b);
    // The order of a value's key against a deeper section's path below the value's section
    // (each part followed by '/'), or of the sections at the value's depth where that path
    // lies below another: where it is 0, the order of the rest of the key, past size, against
    // the deeper value's key tells. Many values of one section can each be held against one
    // value whose key names the path: it is compared once.
    struct Order
    {
        Index shallow = kNone;
        Node deep = kNone;
        int order = 0;
        std::size_t size = 0;
    };
    Order OrderOf(Index shallow, Node deep) const;

    const IniValues* values_ = nullptr;
    std::size_t builtNodes_ = 0; // the nodes of the values' tree when the index was built
    IniPartTree classes_{true};
    std::vector<Node> classOf_;        // by node
    std::vector<std::uint32_t> rank_;  // by node: its place in the byte order of its depth's
    std::vector<std::uint32_t> depth_; // by node, in parts
    std::vector<Node> section_;        // by class
    std::vector<bool> deeper_;         // by class
    IniNodeSlots valueSlots_;          // values by class and folded rest: the first of each
    std::size_t valueCount_ = 0;
    std::vector<Place> places_;        // by value
    std::vector<Index> firstSpelling_; // by value that stands for the others
    Order order_;                      // as last found
};

} // namespace lumo
