#pragma once
// The keys of a settings file's values by their case-folded form (ASCII letters), as the
// profile finds them: a value, or a section, named in any spelling is found in the spelling
// that comes first in QSettings' order of the keys (the file's order, in a file QSettings
// wrote).
//
// Section nodes of the values (inivalues.h) whose paths fold alike make one class, which one
// of them stands for; classes are found by the class of their parent and their folded part.
// A value is found by the deepest class on its key's way and the folded rest of its key, in
// one table beside the values' own. So the index takes a few numbers a section node and a
// value, and grows with the file.
//
// A section whose path holds an empty part ("a//b") is never looked up (profile sections have
// none), so nothing below one is indexed; a key may end in an empty part.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ininodeslots.h"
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

    // The class of a part (escaped as in the file, in any case) below a class; kNone when
    // there is none, or when parent is kNone. The top (kRoot) is a class of its own.
    Node Child(Node parent, std::string_view part) const;
    // The first spelling of the section node of a class, or kNone.
    Node Section(Node folded) const;
    // The class of a node; kNone for one not indexed.
    Node FoldedOf(Node node) const { return node < classOf_.size() ? classOf_[node] : kNone; }
    // The classes right below one that hold values.
    std::vector<Node> Children(Node folded) const;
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
    // Whether some value below a class has a key of more than one part below it.
    bool HasDeeperKeys(Node folded) const;

private:
    // Puts a node, whose parent is indexed, in its class (made when new); its class, or kNone
    // for a node that is not indexed. A node that joins a class of others is told by joined.
    Node PlaceNode(Node node, bool& joined);
    void PutFirstSpellings(std::vector<Node>& alike);
    void AddValue(Index index);
    // Whether value a's key comes before b's (whose keys fold alike) in QSettings' order.
    bool Before(Index a, Index b) const;

    const IniValues* values_ = nullptr;
    IniNodeSlots classes_;
    std::size_t classCount_ = 0;
    std::vector<Node> classOf_;        // by node
    std::vector<Node> section_;        // by node that stands for a class: its first spelling
    std::vector<std::uint32_t> rank_;  // by node spelled like others: its place among them
    std::vector<std::uint32_t> depth_; // by node
    std::vector<std::uint8_t> deeper_; // by class: HasDeeperKeys
    IniNodeSlots valueSlots_;          // values by place and folded rest: the first of each
    std::size_t valueCount_ = 0;
    std::vector<Place> places_;        // by value
    std::vector<Index> firstSpelling_; // by value that stands for the others
};

} // namespace lumo
