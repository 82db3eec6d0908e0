#include "platform/iniparttree.h"

#include <algorithm>
#include <stdexcept>

namespace lumo {

namespace {

std::uint32_t Checked(std::size_t size)
{
    if (size >= IniPartTree::kNone)
        throw std::length_error("settings keys beyond 4 GiB");
    return static_cast<std::uint32_t>(size);
}

} // namespace

IniPartTree::IniPartTree()
{
    blocks_.emplace_back().reserve(kBlockSize);
    blocks_.back().push_back({kNone, 0, 0});
    size_ = 1;
}

std::string_view IniPartTree::Part(Node node) const
{
    const Entry& entry = At(node);
    return std::string_view(parts_).substr(entry.partStart, entry.partSize);
}

bool IniPartTree::Matches(Node node, Node parent, std::string_view part) const
{
    return At(node).parent == parent && Part(node) == part;
}

IniPartTree::Node IniPartTree::Child(Node parent, std::string_view part) const
{
    return slots_.Find(IniPartHash(parent, part),
                       [&](Node node) { return Matches(node, parent, part); });
}

IniPartTree::Node IniPartTree::AddChild(Node parent, std::string_view part)
{
    const std::uint64_t hash = IniPartHash(parent, part);
    const Node found = slots_.Find(hash, [&](Node node) { return Matches(node, parent, part); });
    if (found != kNone)
        return found;
    const Node node = Checked(size_);
    if (blocks_.back().size() == kBlockSize)
        blocks_.emplace_back().reserve(kBlockSize);
    blocks_.back().push_back({parent, Checked(parts_.size()), Checked(part.size())});
    ++size_;
    Checked(parts_.size() + part.size());
    parts_.append(part);
    slots_.Add(hash, node, size_, [this, node](const auto& put) {
        for (Node held = kRoot + 1; held < node; ++held)
            put(IniPartHash(Parent(held), Part(held)), held);
    });
    return node;
}

std::string IniPartTree::Path(Node node) const
{
    std::size_t size = 0;
    for (Node at = node; at != kRoot; at = Parent(at))
        size += Part(at).size() + 1;
    std::string path(size == 0 ? 0 : size - 1, '/');
    std::size_t end = path.size();
    for (Node at = node; at != kRoot; at = Parent(at)) {
        const std::string_view part = Part(at);
        end -= part.size();
        std::copy(part.begin(), part.end(), path.begin() + static_cast<std::ptrdiff_t>(end));
        if (end > 0)
            --end;
    }
    return path;
}

} // namespace lumo
