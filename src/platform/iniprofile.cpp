#include "platform/iniprofile.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/initext.h"
#include "platform/numtext.h"

namespace lumo {

namespace {

constexpr char kSeparator = '/';
constexpr std::string_view kListSeparator = ", ";

// One part of a section path, or a name, as it stands in a key.
std::string EscapedPart(std::string_view part)
{
    std::string out;
    for (const char c : ValidUtf8(part)) {
        if (c == '%')
            out += "%25";
        else if (c == '/')
            out += "%2F";
        else if (c == '\\')
            out += "%5C";
        else
            out += c;
    }
    return out;
}

std::string UnescapedPart(std::string_view part)
{
    std::string out;
    for (std::size_t i = 0; i < part.size(); ++i) {
        const std::string_view code = part.substr(i + 1, 2);
        const auto is = [&code](std::string_view upper) {
            return CompareProfileNames(code, upper) == 0;
        };
        if (part[i] == '%' && (is("25") || is("2F") || is("5C"))) {
            out += is("25") ? '%' : is("2F") ? '/' : '\\';
            i += 2;
        } else {
            out += part[i];
        }
    }
    return out;
}

std::string Joined(std::string_view path, std::string_view part)
{
    std::string out(path);
    if (!out.empty())
        out += kSeparator;
    out.append(part);
    return out;
}

// Whether writing wanted where stored is leaves the file as it is. A list or a kind the
// program never writes is always written over.
bool SameInFile(const IniValue& stored, const IniValue& wanted)
{
    return (stored.kind() == IniValue::Kind::Text || stored.kind() == IniValue::Kind::Bytes) &&
           stored == wanted;
}

} // namespace

IniProfile::IniProfile(std::string_view contents) : values_(ParseIniFile(contents)) {}

void IniProfile::Index() const
{
    if (indexed_)
        return;
    index_.Build(values_);
    indexed_ = true;
}

IniProfile::Node IniProfile::FoldedSection(std::string_view section) const
{
    Index();
    Node folded = IniPartTree::kRoot;
    for (const std::string_view part : SplitSection(section))
        folded = index_.Child(folded, EscapedPart(part));
    return folded;
}

IniProfile::Node IniProfile::Find(std::string_view section, std::string_view name) const
{
    return index_.Key(index_.Child(FoldedSection(section), EscapedPart(name)));
}

std::string IniProfile::KeyForWriting(std::string_view section, std::string_view name) const
{
    Index();
    std::string path;
    Node folded = IniPartTree::kRoot;
    for (const std::string_view part : SplitSection(section)) {
        const std::string escaped = EscapedPart(part);
        folded = index_.Child(folded, escaped);
        const Node known = index_.Section(folded);
        path = known != IniPartTree::kNone ? values_.Tree().Path(known) : Joined(path, escaped);
    }
    const std::string escaped = EscapedPart(name);
    const Node known = index_.Key(index_.Child(folded, escaped));
    return known != IniPartTree::kNone ? values_.Tree().Path(known) : Joined(path, escaped);
}

bool IniProfile::Apply(const Change& change)
{
    switch (change.kind) {
    case Change::Kind::Write: {
        const Node key =
            values_.AddKey(IniPartTree::kRoot, KeyForWriting(change.section, change.name));
        if (IniValue* held = values_.ValueAt(key)) {
            if (SameInFile(*held, change.value))
                return false;
            *held = change.value;
            return true;
        }
        values_.SetAt(key, change.value);
        index_.Add(key);
        return true;
    }
    case Change::Kind::DeleteValue: {
        if (!values_.EraseAt(Find(change.section, change.name)))
            return false;
        values_.Tidy();
        indexed_ = false;
        return true;
    }
    case Change::Kind::DeleteSection: {
        // Every spelling of the section goes, with all below it (and parents come before
        // their children).
        const Node folded = FoldedSection(change.section);
        if (folded == IniPartTree::kNone)
            return false;
        const IniPartTree& tree = values_.Tree();
        std::vector<bool> below(tree.Size(), false);
        bool erased = false;
        for (Node node = IniPartTree::kRoot + 1; node < tree.Size(); ++node) {
            const Node parent = tree.Parent(node);
            below[node] = below[parent] || index_.FoldedOf(parent) == folded;
            if (below[node])
                erased = values_.EraseAt(node) || erased;
        }
        if (!erased)
            return false;
        values_.Tidy();
        indexed_ = false;
        return true;
    }
    }
    return false;
}

bool IniProfile::Make(Change change)
{
    {
        std::lock_guard lock(mutex_);
        if (!Apply(change))
            return false;
        change.revision = ++revision_;
        unsaved_.push_back(std::move(change));
    }
    if (changed_)
        changed_();
    return true;
}

int IniProfile::GetInt(std::string_view section, std::string_view name, int defaultValue) const
{
    std::lock_guard lock(mutex_);
    const IniValue* value = values_.ValueAt(Find(section, name));
    long long parsed = 0;
    if (value == nullptr || value->kind() != IniValue::Kind::Text ||
        !ParseInt(value->text(), parsed) || parsed < std::numeric_limits<int>::min() ||
        parsed > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(parsed);
}

bool IniProfile::WriteInt(std::string_view section, std::string_view name, int value)
{
    return WriteString(section, name, FormatInt(value));
}

std::string IniProfile::GetString(std::string_view section, std::string_view name,
                                  std::string_view defaultValue) const
{
    std::lock_guard lock(mutex_);
    const IniValue* value = values_.ValueAt(Find(section, name));
    if (value == nullptr)
        return std::string(defaultValue);
    if (value->kind() == IniValue::Kind::Text)
        return value->text();
    if (value->kind() != IniValue::Kind::List)
        return std::string(defaultValue);
    // A hand-edited list of texts reads as written.
    std::string text;
    IniListItems items(*value);
    IniListItem item;
    for (bool first = true; items.Next(item); first = false) {
        if (item.kind != IniValue::Kind::Text)
            return std::string(defaultValue);
        if (!first)
            text += kListSeparator;
        text += item.text;
    }
    return text;
}

bool IniProfile::WriteString(std::string_view section, std::string_view name,
                             std::string_view value)
{
    Make({Change::Kind::Write, std::string(section), std::string(name),
          IniValue::OfText(ValidUtf8(value))});
    return true;
}

bool IniProfile::GetBinary(std::string_view section, std::string_view name,
                           std::vector<std::uint8_t>& out) const
{
    std::lock_guard lock(mutex_);
    const IniValue* value = values_.ValueAt(Find(section, name));
    if (value == nullptr || value->kind() != IniValue::Kind::Bytes)
        return false;
    out.assign(value->text().begin(), value->text().end());
    return true;
}

bool IniProfile::WriteBinary(std::string_view section, std::string_view name,
                             std::span<const std::uint8_t> value)
{
    Make({Change::Kind::Write, std::string(section), std::string(name), IniValue::OfBytes(value)});
    return true;
}

bool IniProfile::HasValue(std::string_view section, std::string_view name) const
{
    std::lock_guard lock(mutex_);
    return values_.ValueAt(Find(section, name)) != nullptr;
}

bool IniProfile::DeleteValue(std::string_view section, std::string_view name)
{
    return Make({Change::Kind::DeleteValue, std::string(section), std::string(name), {}});
}

bool IniProfile::DeleteSection(std::string_view section)
{
    if (SplitSection(section).empty())
        return false;
    Make({Change::Kind::DeleteSection, std::string(section), {}, {}});
    return true;
}

std::vector<std::string> IniProfile::SubSections(std::string_view section) const
{
    std::lock_guard lock(mutex_);
    // Each folded section path once, in the spelling first in the file's order.
    std::vector<std::string> names;
    for (const Node below : index_.Children(FoldedSection(section))) {
        const Node spelling = index_.Section(below);
        if (spelling == IniPartTree::kNone || values_.Tree().Part(spelling).empty())
            continue;
        names.push_back(UnescapedPart(values_.Tree().Part(spelling)));
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return CompareProfileNames(a, b) < 0;
    });
    return names;
}

IniProfile::Snapshot IniProfile::Take(std::size_t maxSize, FileSaveFailure* tooLarge) const
{
    std::lock_guard lock(mutex_);
    std::optional<std::string> contents = FormatIniFile(values_, maxSize, tooLarge);
    if (!contents)
        return {{}, revision_, true};
    return {std::move(*contents), revision_};
}

std::uint64_t IniProfile::Revision() const
{
    std::lock_guard lock(mutex_);
    return revision_;
}

void IniProfile::MarkSaved(std::uint64_t revision)
{
    std::lock_guard lock(mutex_);
    std::erase_if(unsaved_,
                  [revision](const Change& change) { return change.revision <= revision; });
}

void IniProfile::Reload(std::string_view contents)
{
    std::lock_guard lock(mutex_);
    values_ = ParseIniFile(contents);
    indexed_ = false;
    for (const Change& change : unsaved_)
        Apply(change);
}

void IniProfile::SetChangeHandler(std::function<void()> handler)
{
    changed_ = std::move(handler);
}

} // namespace lumo
