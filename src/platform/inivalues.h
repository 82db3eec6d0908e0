#pragma once
// The values of a settings file by their keys ("Settings/Devices/AutoConnect"). The sections a
// file names ("[Settings\Devices]") are nodes of a part tree (iniparttree.h), each kept once;
// a value is kept under the deepest section node on its key's way, with the rest of its key as
// one string ("AutoConnect"). So a long section above many keys is kept once, and a key of a
// million parts is one string, not a million nodes; so is a section of a million parts, whose
// parts between those where other sections part from it or end are one node. Keys are compared
// exactly, as QSettings compares them: a key has one place however the file spells its way ("[a]"
// and "b\c", or "[a\b]" and "c"), since every section is made a node before any value is placed,
// and a node is on a key's way only where its whole part is.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/iniparttree.h"
#include "platform/inivalue.h"

namespace lumo {

class IniValues
{
public:
    using Node = IniPartTree::Node;
    using Index = std::uint32_t;
    static constexpr Index kNone = std::numeric_limits<Index>::max();

    struct Entry
    {
        Node section = IniPartTree::kNone; // kNone: removed
        std::string key;                   // below the section; never through a deeper node
        IniValue value;
    };

    const IniPartTree& Tree() const { return tree_; }
    // The node of a run of parts below `from` (parts joined by '/'), made where missing; kNone
    // where a node below `from` begins with its first part but holds another run (nodes are
    // never split). Values placed before keep their places only where none of their keys goes
    // through a node made.
    Node AddSection(Node from, std::string_view run);
    // The value of key below `from`, or kNone.
    Index Find(Node from, std::string_view key) const;
    // Sets the value of key below `from`; its index.
    Index Set(Node from, std::string_view key, IniValue value);
    // Makes room for so many values at once.
    void Reserve(std::size_t count);
    // Whether there was a value to remove. Indexes of the others stay until Compact.
    bool Erase(Index index);
    // Drops removed values from the list, once they are many; indexes change then.
    void Compact();

    // Every value's entry by index, removed ones too (their section is kNone).
    const std::vector<Entry>& Entries() const { return entries_; }
    IniValue& ValueAt(Index index) { return entries_[index].value; }

    const IniValue* Find(std::string_view key) const;
    void Set(std::string_view key, IniValue value);
    std::size_t Size() const { return entries_.size() - erased_; }

    // Every key spelled out with its value, in QSettings' order of the keys (inikey.h): for
    // tests and checks of small files, since a key's text can be as long as the file.
    std::vector<std::pair<std::string, const IniValue*>> Listed() const;
    // Removes the values whose keys (spelled out) satisfy remove.
    void EraseIf(const std::function<bool(std::string_view key)>& remove);

    friend bool operator==(const IniValues& a, const IniValues& b);

private:
    // The deepest node on the way of key below `from` that its last part is not in, and the
    // rest of the key below it.
    std::pair<Node, std::string_view> Place(Node from, std::string_view key) const;
    // The value at a place, or kNone; its hash, where asked for.
    Index Find(std::pair<Node, std::string_view> place, std::uint64_t* hash) const;
    // An entry's key from the top.
    std::string KeyOf(Index index) const;
    // Holds an entry, of that hash, in the table; the entries before it are held.
    void Hold(Index index, std::uint64_t hash);
    // Holds every entry in a table made anew with room for so many.
    void HoldAll(std::size_t room);

    IniPartTree tree_;
    std::vector<Entry> entries_;
    IniNodeSlots slots_; // entries by section and key
    std::size_t erased_ = 0;
};

} // namespace lumo
