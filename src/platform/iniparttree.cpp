/*
 * Keeps section paths as nodes that point at slices of one growing string, and finds a child
 * through a hash of its parent and first part. AddChild looks for the child first, then makes the
 * entry, appends the bytes and files the node in the slots; Split moves only the borders of slices
 * and the parent. Where the tree is folded, stored parts are in small letters and hashes fold what
 * they read, so text in any case reaches the same slots.
 */
#include "platform/iniparttree.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <stdexcept>

#include "platform/profile.h"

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

// The bytes of text from i on, up to a word of them (the rest of it zero), with ASCII capitals
// made small letters where asked: each byte on its own, a word at a time.
std::uint64_t Word(std::string_view text, std::size_t i, bool fold)
{
    constexpr std::uint64_t kBytes = 0x0101010101010101ull;
    std::uint64_t word = 0;
    if (i < text.size())
        std::memcpy(&word, text.data() + i, std::min(sizeof word, text.size() - i));
    const std::uint64_t low = word & (0x7F * kBytes); // no carry between the bytes
    // For 'A' (0x41) the first sum is 0x80 and for 'Z' (0x5A) the second is 0x7F, so the top bit
    // is set in fromA and clear in pastZ just for capitals; shifted by two it is 0x20, the step
    // from 'A' to 'a'. Bytes of 0x80 and up stay as they are through ~word.
    const std::uint64_t fromA = low + (0x80 - 'A') * kBytes;
    const std::uint64_t pastZ = low + (0x80 - 'Z' - 1) * kBytes;
    return fold ? word | ((fromA & ~pastZ & ~word & (0x80 * kBytes)) >> 2) : word;
}

std::uint32_t Checked(std::size_t size)
{
    // kNone itself is refused too, since as a node number it means no node.
    if (size >= IniPartTree::kNone)
        throw std::length_error("settings keys beyond 4 GiB");
    return static_cast<std::uint32_t>(size);
}

} // namespace

std::uint64_t IniPartHash(std::uint32_t parent, std::string_view part, bool fold)
{
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = Mix(Seed() ^ parent) ^ part.size();
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= part.size(); i += sizeof(std::uint64_t))
        h = Mix(h ^ Word(part, i, fold)) * kMultiplier;
    return Mix(h ^ Word(part, i, fold));
}

std::size_t IniFoldedStart(std::string_view text, std::string_view folded)
{
    const std::size_t size = std::min(text.size(), folded.size());
    std::size_t i = 0;
    while (i + sizeof(std::uint64_t) <= size && Word(text, i, true) == Word(folded, i, false))
        i += sizeof(std::uint64_t);
    // Finds the exact place within the word that differed, or runs through the last few bytes, too
    // short for a word.
    while (i < size && FoldCase(text[i]) == folded[i])
        ++i;
    return i;
}

bool IniFoldsTo(std::string_view text, std::string_view folded)
{
    return text.size() == folded.size() && IniFoldedStart(text, folded) == text.size();
}

std::string_view IniFirstPart(std::string_view run)
{
    return run.substr(0, run.find('/'));
}

std::size_t IniPartCount(std::string_view run)
{
    return static_cast<std::size_t>(std::count(run.begin(), run.end(), '/')) + 1;
}

IniPartTree::IniPartTree(bool folded) : folded_(folded)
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
    if (At(node).parent != parent)
        return false;
    const std::string_view held = IniFirstPart(Part(node));
    return folded_ ? IniFoldsTo(first, held) : first == held;
}

IniPartTree::Node IniPartTree::Child(Node parent, std::string_view first) const
{
    return slots_.Find(IniPartHash(parent, first, folded_),
                       [&](Node node) { return Matches(node, parent, first); });
}

IniPartTree::Node IniPartTree::AddChild(Node parent, std::string_view part)
{
    const std::string_view first = IniFirstPart(part);
    const Node found = Child(parent, first);
    if (found != kNone)
        return found;
    const Node node = Make(parent, parts_.size(), part.size());
    Checked(parts_.size() + part.size());
    parts_.append(part);
    for (std::size_t i = parts_.size() - part.size(); folded_ && i < parts_.size();
         i += sizeof(std::uint64_t)) {
        const std::uint64_t word = Word(parts_, i, true);
        std::memcpy(parts_.data() + i, &word, std::min(sizeof word, parts_.size() - i));
    }
    Hold(node);
    return node;
}

IniPartTree::Node IniPartTree::Split(Node node, std::size_t size)
{
    const Entry entry = At(node);
    const Node top = Make(entry.parent, entry.partStart, size);
    // Done while the node's entry still has its old parent and run, as the slot is found by their
    // hash; the new top begins with the same part, so it can stand there. For "b/c" cut at 1, top
    // keeps "b" and the node starts two bytes on with "c".
    slots_.Replace(IniPartHash(entry.parent, IniFirstPart(Part(node)), folded_), node, top);
    At(node) = {top, Checked(entry.partStart + size + 1), Checked(entry.partSize - size - 1)};
    Hold(node);
    return top;
}

IniPartTree::Node IniPartTree::Make(Node parent, std::size_t partStart, std::size_t partSize)
{
    const Node node = Checked(size_++);
    if (node % kBlockSize == 0)
        blocks_.emplace_back().reserve(kBlockSize);
    blocks_.back().push_back({parent, Checked(partStart), Checked(partSize)});
    return node;
}

void IniPartTree::Hold(Node node)
{
    const auto hash = [this](Node held) {
        return IniPartHash(Parent(held), IniFirstPart(Part(held)), folded_);
    };
    slots_.Add(hash(node), node, size_, [this, node, &hash](const auto& put) {
        // The new node is left out, since Add puts it in after this and it would otherwise take
        // two slots.
        for (Node held = kRoot + 1; held < size_; ++held) {
            if (held != node)
                put(hash(held), held);
        }
    });
}

std::string IniPartTree::Path(Node node, Node above, std::size_t room) const
{
    std::size_t size = 0;
    for (Node at = node; at != above; at = Parent(at))
        size += Part(at).size() + 1;
    std::string path;
    path.reserve(size + room);
    // The path begins as all slashes and the parts are copied in from the end, so the slashes
    // between them stay: "c" below "a/b" starts as five slashes, gets "c" at 4 and "a/b" at 0.
    path.assign(size == 0 ? 0 : size - 1, '/');
    for (Node at = node; at != above; at = Parent(at)) {
        const std::string_view part = Part(at);
        size -= part.size() + 1;
        std::copy(part.begin(), part.end(), path.begin() + static_cast<std::ptrdiff_t>(size));
    }
    return path;
}

} // namespace lumo
