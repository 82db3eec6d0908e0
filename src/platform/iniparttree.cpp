#include "platform/iniparttree.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <stdexcept>

namespace lumo {

namespace {

std::uint64_t Seed()
{
    static const std::uint64_t seed = [] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }();
    return seed;
}

std::uint64_t Mix(std::uint64_t h)
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

std::uint32_t Checked(std::size_t size)
{
    if (size >= IniPartTree::kNone)
        throw std::length_error("settings keys beyond 4 GiB");
    return static_cast<std::uint32_t>(size);
}

} // namespace

std::uint64_t IniPartHash(std::uint32_t parent, std::string_view part)
{
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = Mix(Seed() ^ parent) ^ part.size();
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= part.size(); i += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, part.data() + i, sizeof word);
        h = Mix(h ^ word) * kMultiplier;
    }
    std::uint64_t tail = 0;
    if (i < part.size())
        std::memcpy(&tail, part.data() + i, part.size() - i);
    return Mix(h ^ tail);
}

std::string_view IniFirstPart(std::string_view run)
{
    return run.substr(0, run.find('/'));
}

std::size_t IniPartCount(std::string_view run)
{
    return static_cast<std::size_t>(std::count(run.begin(), run.end(), '/')) + 1;
}

IniPartTree::IniPartTree()
{
    AddChild(kNone, {});
}

std::string_view IniPartTree::Part(Node node) const
{
    const Entry& entry = At(node);
    return std::string_view(parts_).substr(entry.partStart, entry.partSize);
}

bool IniPartTree::Matches(Node node, Node parent, std::string_view first) const
{
    return At(node).parent == parent && IniFirstPart(Part(node)) == first;
}

IniPartTree::Node IniPartTree::Child(Node parent, std::string_view first) const
{
    return slots_.Find(IniPartHash(parent, first),
                       [&](Node node) { return Matches(node, parent, first); });
}

IniPartTree::Node IniPartTree::AddChild(Node parent, std::string_view part)
{
    const std::string_view first = IniFirstPart(part);
    const std::uint64_t hash = IniPartHash(parent, first);
    const Node found = slots_.Find(hash, [&](Node node) { return Matches(node, parent, first); });
    if (found != kNone)
        return found;
    const Node node = Checked(size_++);
    if (node % kBlockSize == 0)
        blocks_.emplace_back().reserve(kBlockSize);
    blocks_.back().push_back({parent, Checked(parts_.size()), Checked(part.size())});
    Checked(parts_.size() + part.size());
    parts_.append(part);
    slots_.Add(hash, node, size_, [this, node](const auto& put) {
        for (Node held = kRoot + 1; held < node; ++held)
            put(IniPartHash(Parent(held), IniFirstPart(Part(held))), held);
    });
    return node;
}

std::string IniPartTree::Path(Node node, Node above, std::size_t room) const
{
    std::size_t size = 0;
    for (Node at = node; at != above; at = Parent(at))
        size += Part(at).size() + 1;
    std::string path;
    path.reserve(size + room);
    path.assign(size == 0 ? 0 : size - 1, '/');
    for (Node at = node; at != above; at = Parent(at)) {
        const std::string_view part = Part(at);
        size -= part.size() + 1;
        std::copy(part.begin(), part.end(), path.begin() + static_cast<std::ptrdiff_t>(size));
    }
    return path;
}

} // namespace lumo
