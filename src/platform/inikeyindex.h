#pragma once
// The keys of a settings file's values by their case-folded form (ASCII letters), as the
// profile finds them: a value, or a section, named in any spelling is found in the spelling
// that comes first in QSettings' order of the keys (the file's order, in a file QSettings
// wrote).
//
// Nodes of the values' part tree whose paths fold alike make one class, which one of them
// stands for; classes are found by the class of their parent and their folded part. So the
// index takes a few numbers a node, and grows with the file as the tree does.
//
// A section whose path holds an empty part ("a//b") is never looked up (profile sections have
// none), so nothing below one is indexed; a key may end in an empty part.
#include <cstdint>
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

    // Indexes every key of values, which the index refers to from now on.
    void Build(const IniValues& values);
    // Indexes a key that the values hold since the index was built; their tree may have grown.
    void Add(Node key);

    // The class of a part (escaped as in the file, in any case) below a class; kNone when
    // there is none, or when parent is kNone. The top (kRoot) is a class of its own.
    Node Child(Node parent, std::string_view part) const;
    // The node of the key that a class's path spells, or kNone.
    Node Key(Node folded) const;
    // The node of the first spelling of the section that a class's path names, or kNone where
    // no key lies below it.
    Node Section(Node folded) const;
    // The classes right below one.
    std::vector<Node> Children(Node folded) const;
    // The class of a node of the values' tree; kNone for one not indexed.
    Node FoldedOf(Node node) const;

private:
    // Puts a node, whose parent is indexed, in its class (made when new); its class, or kNone
    // for a node that is not indexed. A node that joins a class of others is told by joined.
    Node Place(Node node, bool& joined);
    void PutFirstSpellings(const std::vector<std::uint8_t>& holds, std::vector<Node>& alike);

    const IniValues* values_ = nullptr;
    IniNodeSlots classes_;
    std::size_t classCount_ = 0;
    std::vector<Node> classOf_; // by node
    std::vector<Node> key_;     // by node that stands for a class
    std::vector<Node> section_; // the same
};

} // namespace lumo
