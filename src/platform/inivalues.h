#pragma once
// The values of a settings file by their keys ("Settings/Devices/AutoConnect"): each key a path
// of the part tree (iniparttree.h), so that what the keys take grows with the file and never
// with the square of it. Keys are compared exactly, as QSettings compares them.
#include <cstddef>
#include <cstdint>
#include <functional>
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

    const IniPartTree& Tree() const { return tree_; }
    // The node of a key, parts joined by '/' ("" is the key of one empty part), or kNone.
    Node NodeOf(std::string_view key) const;
    // The node of key below node `from`, made (with the nodes on the way) where missing.
    Node AddKey(Node from, std::string_view key);
    // The value at a node; null where there is none.
    const IniValue* ValueAt(Node node) const;
    IniValue* ValueAt(Node node);
    void SetAt(Node node, IniValue value);
    // Whether there was a value to remove. The nodes stay, and keep their numbers, until Tidy.
    bool EraseAt(Node node);
    // Makes the tree anew from the keys that still hold values, once removals have left many
    // nodes behind; node numbers change then.
    void Tidy();

    const IniValue* Find(std::string_view key) const;
    void Set(std::string_view key, IniValue value);
    std::size_t Size() const { return values_.size(); }
    bool Empty() const { return values_.empty(); }

    // Every key spelled out with its value, in QSettings' order of the keys (inikey.h): for
    // tests and checks of small files, since a key's text can be as long as the file.
    std::vector<std::pair<std::string, const IniValue*>> Listed() const;
    // Removes the values whose keys (spelled out) satisfy remove.
    void EraseIf(const std::function<bool(std::string_view key)>& remove);

    friend bool operator==(const IniValues& a, const IniValues& b);

private:
    static constexpr std::uint32_t kNoValue = IniPartTree::kNone;

    IniPartTree tree_; // a node's tag: the index of its value in values_
    std::vector<IniValue> values_;
    std::vector<Node> nodeOf_; // by index in values_: its node
    std::size_t erased_ = 0;   // values removed since the tree was last made
};

} // namespace lumo
