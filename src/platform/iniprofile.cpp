/*
 * Answers reads and writes of named values by turning a section and a name into one escaped key,
 * which the index matches in any case. Reads lock, find the value and copy it out. Changes go
 * through Make, which applies them to values_, numbers them and keeps them in unsaved_ until
 * MarkSaved is told of a revision that covers them; Reload parses new contents and applies what is
 * left on top. The index is built at the first lookup after a parse or a delete, so even const
 * reads alter state and need mutex_.
 */
#include "platform/iniprofile.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/initext.h"
#include "platform/numtext.h"

namespace lumo {

namespace {

constexpr char kSeparator = '/';

// One part of a section path, or a name, as it stands in a key.
std::string EscapedPart(std::string_view part)
{
    // With '/' escaped, a slash within a name cannot be taken for the border of a section: "a/b"
    // becomes "a%2Fb". '%' is escaped too, so that a name that holds "%2F" as text comes back
    // unchanged.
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
        // Near the end of the part, code is shorter than two bytes and matches nothing, so a lone
        // '%' is copied as it is, as is an unknown code. Skipping a decoded code keeps "%252F"
        // from being decoded twice: it gives "%2F".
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

// A section's parts, each as it stands in a key.
std::vector<std::string> EscapedParts(std::string_view section)
{
    std::vector<std::string> parts;
    for (const std::string_view part : SplitSection(section))
        parts.push_back(EscapedPart(part));
    return parts;
}

// Whether text begins with parts (from the first given) in any case, each followed by '/';
// where it does, the size of that beginning.
bool Spells(std::string_view text, const std::vector<std::string>& parts, std::size_t from,
            std::size_t& size)
{
    size = 0;
    for (std::size_t i = from; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        // A '/' has to follow each part, so text that ends with the last part does not count:
        // "b/c" spells "b" with size 2, but not "b" and "c".
        if (text.size() <= size + part.size() || text[size + part.size()] != kSeparator ||
            CompareProfileNames(text.substr(size, part.size()), part) != 0)
            return false;
        size += part.size() + 1;
    }
    return true;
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

IniProfile::Node IniProfile::FoldedSection(const std::vector<std::string>& parts,
                                           std::size_t& known) const
{
    Index();
    std::string path;
    for (const std::string& part : parts) {
        path += part;
        path += kSeparator;
    }
    const IniKeyIndex::Place place = index_.Descend(IniPartTree::kRoot, path);
    // Each part is followed by a slash and holds none itself, so the slashes before the offset
    // count the parts the classes cover: for "a/b/c/" with classes as far as "a/b" the offset is 4
    // and known is 2.
    known =
        static_cast<std::size_t>(std::count(path.begin(), path.begin() + place.offset, kSeparator));
    return place.folded;
}

IniProfile::Node IniProfile::Through(Node folded, const std::vector<std::string>& parts,
                                     std::size_t known, std::size_t& size) const
{
    // Covers a section that ends inside a class's run: with parts a, b, c, known 1 and a child
    // "b/c/d", size becomes 4, for "b/c/". Size means something only where a class is returned.
    const Node child =
        known < parts.size() ? index_.Child(folded, parts[known]) : IniPartTree::kNone;
    return child != IniPartTree::kNone && Spells(index_.Classes().Part(child), parts, known, size)
               ? child
               : IniPartTree::kNone;
}

const IniValue* IniProfile::ValueOf(std::string_view section, std::string_view name) const
{
    const IniValues::Index index = Find(section, name);
    return index == IniValues::kNone ? nullptr : &values_.Entries()[index].value;
}

IniValues::Index IniProfile::Find(std::string_view section, std::string_view name) const
{
    Index();
    std::string key;
    for (const std::string& part : EscapedParts(section)) {
        key += part;
        key += kSeparator;
    }
    key += EscapedPart(name);
    return index_.Value(IniPartTree::kRoot, key);
}

void IniProfile::ForEachBelow(const std::vector<std::string>& parts, const Visit& visit) const
{
    std::size_t known = 0;
    const Node folded = FoldedSection(parts, known);
    // The class whose sections are all below: the one the parts name, or one whose parts go on
    // past theirs.
    std::size_t size = 0;
    const Node top = known == parts.size() ? folded : Through(folded, parts, known, size);
    const IniPartTree& classes = index_.Classes();
    std::vector<bool> inside(top != IniPartTree::kNone ? classes.Size() : 0, false);
    // One pass is enough only if a parent's number is below its child's, as each entry reads its
    // parent's. The top is tested apart because its parent is kNone, which is no place in the
    // vector.
    for (Node at = IniPartTree::kRoot; at < inside.size(); ++at)
        inside[at] = at == top || (at != IniPartTree::kRoot && inside[classes.Parent(at)]);
    const auto& entries = values_.Entries();
    for (IniValues::Index index = 0; index < entries.size(); ++index) {
        const IniKeyIndex::Place place = index_.PlaceOf(index);
        if (place.folded == IniPartTree::kNone)
            continue;
        const std::string_view rest = std::string_view(entries[index].key).substr(place.offset);
        std::size_t spelled = 0;
        // A value counts either by its class, with spelled left at 0, or by a key in the class
        // folded that spells the parts still lacking, with spelled the size of those. rest points
        // into the value's key, so a visitor copies what it keeps.
        if ((top != IniPartTree::kNone && inside[place.folded]) ||
            (known < parts.size() && place.folded == folded && Spells(rest, parts, known, spelled)))
            visit(index, rest, spelled);
    }
}

// The caller holds mutex_. False means that nothing changed, on which Make gives no revision and
// calls no handler.
bool IniProfile::Apply(const Change& change)
{
    switch (change.kind) {
    case Change::Kind::Write: {
        const IniValues::Index held = Find(change.section, change.name);
        if (held != IniValues::kNone) {
            IniValue& value = values_.ValueAt(held);
            if (SameInFile(value, change.value))
                return false;
            value = change.value;
            return true;
        }
        // A new key: the spelling of the sections that exist, and the one asked for beyond
        // them; sections never seen become nodes.
        const std::vector<std::string> parts = EscapedParts(change.section);
        std::size_t known = 0;
        const Node folded = FoldedSection(parts, known);
        Node section = folded == IniPartTree::kRoot ? folded : index_.Section(folded);
        std::string key;
        std::size_t size = 0;
        if (const Node through = Through(folded, parts, known, size);
            through != IniPartTree::kNone) {
            // The section ends within a node's run of parts: spelled as that node spells it.
            section = values_.Tree().Parent(index_.Section(through));
            key = values_.Tree().Part(index_.Section(through)).substr(0, size);
            known = parts.size();
        }
        if (known < parts.size() && index_.HasDeeperKeys(folded)) {
            // The most of the parts that follow which keys below the class spell.
            std::size_t count = parts.size() - known;
            // The longest run is tried first, and of its spellings the first byte by byte is
            // taken. With parts a, b and a top value keyed "A/x", "a/b/" finds nothing and "a/"
            // gives the key "A/"; count has then gone down to 0, so known grows by count + 1,
            // which is 1.
            for (; count > 0 && key.empty(); --count) {
                const std::vector<std::string> run(
                    parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(known + count));
                ForEachBelow(run,
                             [&key](IniValues::Index, std::string_view rest, std::size_t spelled) {
                                 if (key.empty() || rest.substr(0, spelled) < key)
                                     key = rest.substr(0, spelled);
                             });
            }
            known += key.empty() ? 0 : count + 1;
        }
        // Parts can become nodes only while key is empty: once one is in the key, those after it
        // follow there. With a class "b/c" and parts b, d asked for, "b" already begins a run, so
        // the key gets "b/d/".
        for (Node below = folded; known < parts.size(); ++known) {
            // A part becomes a node where no node's run begins with it, in any spelling.
            const Node node = key.empty() && index_.Child(below, parts[known]) == IniPartTree::kNone
                                  ? values_.AddSection(section, parts[known])
                                  : IniPartTree::kNone;
            if (node != IniPartTree::kNone) {
                section = node;
                below = IniPartTree::kNone; // a new node, below which no class is
            } else {
                key += parts[known];
                key += kSeparator;
            }
        }
        key += EscapedPart(change.name);
        // Adding to the index spares a rebuild for each new value; Add needs a key that has no
        // spelling yet, which Find has shown above.
        index_.Add(values_.Set(section, key, change.value));
        return true;
    }
    case Change::Kind::DeleteValue: {
        if (!values_.Erase(Find(change.section, change.name)))
            return false;
        values_.Compact();
        indexed_ = false;
        return true;
    }
    case Change::Kind::DeleteSection: {
        // Every spelling of the section goes, with all below it.
        std::vector<IniValues::Index> below;
        // Indexes are gathered first, since erasing while ForEachBelow walks the entries would
        // alter what it reads; Compact waits until the last of them is used.
        ForEachBelow(EscapedParts(change.section),
                     [&below](IniValues::Index index, std::string_view, std::size_t) {
                         below.push_back(index);
                     });
        if (below.empty())
            return false;
        for (const IniValues::Index index : below)
            values_.Erase(index);
        values_.Compact();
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
        // Numbered and recorded under the same lock that applied it, so a snapshot at revision n
        // takes in the changes up to n.
        change.revision = ++revision_;
        unsaved_.push_back(std::move(change));
    }
    // Called with the lock released, so the handler can use the profile, such as to take a
    // snapshot.
    if (changed_)
        changed_();
    return true;
}

int IniProfile::GetInt(std::string_view section, std::string_view name, int defaultValue) const
{
    std::lock_guard lock(mutex_);
    const IniValue* value = ValueOf(section, name);
    long long parsed = 0;
    // Parsed as long long so that a number beyond int, such as 3000000000, is seen and gives the
    // default and not a wrapped value.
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
    const IniValue* value = ValueOf(section, name);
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
    // The flag, not an empty text, decides on the separator, so a list whose first item is empty
    // still gets one before the second. One item that is not text turns the whole read into the
    // default.
    for (bool first = true; items.Next(item); first = false) {
        if (item.kind != IniValue::Kind::Text)
            return std::string(defaultValue);
        if (!first)
            text += kIniListSeparator;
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
    const IniValue* value = ValueOf(section, name);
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
    return ValueOf(section, name) != nullptr;
}

bool IniProfile::DeleteValue(std::string_view section, std::string_view name)
{
    return Make({Change::Kind::DeleteValue, std::string(section), std::string(name), {}});
}

bool IniProfile::DeleteSection(std::string_view section)
{
    // A section without parts is the top, and ForEachBelow would take all indexed values as below
    // it.
    if (SplitSection(section).empty())
        return false;
    Make({Change::Kind::DeleteSection, std::string(section), {}, {}});
    return true;
}

std::vector<std::string> IniProfile::SubSections(std::string_view section) const
{
    std::lock_guard lock(mutex_);
    // Each section below once, in its first spelling: the classes right below (or the part of
    // a class's run after the section's parts), and the first parts of keys of more than one
    // part below the section.
    const std::vector<std::string> parts = EscapedParts(section);
    std::size_t known = 0;
    const Node folded = FoldedSection(parts, known);
    std::size_t size = 0;
    const Node through = Through(folded, parts, known, size);
    std::vector<std::string> spellings;
    if (known == parts.size()) {
        const IniPartTree& classes = index_.Classes();
        for (Node below = IniPartTree::kRoot + 1; below < classes.Size(); ++below) {
            if (classes.Parent(below) == folded)
                spellings.emplace_back(IniFirstPart(values_.Tree().Part(index_.Section(below))));
        }
    } else if (through != IniPartTree::kNone) {
        // The part of a node's run after those of the section.
        spellings.emplace_back(
            IniFirstPart(values_.Tree().Part(index_.Section(through)).substr(size)));
    }
    ForEachBelow(parts, [&](IniValues::Index index, std::string_view rest, std::size_t spelled) {
        // Deeper classes have given their names above; only keys kept in the class itself can name
        // more. For section a/b and the key "b/c/x" in class a, spelled is 2 and "c" is taken.
        if (index_.PlaceOf(index).folded != folded)
            return;
        rest.remove_prefix(spelled);
        const std::size_t slash = rest.find(kSeparator);
        if (slash != std::string_view::npos)
            spellings.emplace_back(rest.substr(0, slash));
    });
    // Of the spellings of one name, the first byte by byte.
    std::sort(spellings.begin(), spellings.end(), [](const std::string& a, const std::string& b) {
        const int order = CompareProfileNames(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    std::vector<std::string> names;
    for (std::size_t i = 0; i < spellings.size(); ++i) {
        // The sort put the spellings of a name side by side, so the first of each group is kept;
        // an empty one, from a key part that begins with '/', names no section.
        if (!spellings[i].empty() &&
            (i == 0 || CompareProfileNames(spellings[i - 1], spellings[i]) != 0))
            names.push_back(UnescapedPart(spellings[i]));
    }
    // Sorted again because unescaping can change the order: "a%2Fb" comes before "a-b", but "a/b"
    // after it.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return CompareProfileNames(a, b) < 0;
    });
    return names;
}

IniProfile::Snapshot IniProfile::Take(std::size_t maxSize, FileSaveFailure* tooLarge) const
{
    std::lock_guard lock(mutex_);
    // Text and revision are taken under one lock, so they match, and MarkSaved can be given this
    // revision once the text is stored.
    std::optional<std::string> contents = FormatIniFile(values_, maxSize, tooLarge);
    if (!contents)
        return {{}, revision_, true};
    return {std::move(*contents), revision_};
}

IniProfile::Written IniProfile::WriteTo(IniFileSink& sink, std::size_t maxSize,
                                        FileSaveFailure* tooLarge) const
{
    std::lock_guard lock(mutex_);
    const bool written = FormatIniFile(values_, maxSize, sink, tooLarge);
    return {revision_, !written};
}

std::uint64_t IniProfile::Revision() const
{
    std::lock_guard lock(mutex_);
    return revision_;
}

void IniProfile::MarkSaved(std::uint64_t revision)
{
    std::lock_guard lock(mutex_);
    // Changes made while a save was under way have larger numbers and stay: after a snapshot at 7,
    // change 8 outlives MarkSaved(7).
    std::erase_if(unsaved_,
                  [revision](const Change& change) { return change.revision <= revision; });
}

void IniProfile::Reload(std::string_view contents)
{
    std::lock_guard lock(mutex_);
    values_ = ParseIniFile(contents);
    indexed_ = false;
    // Apply and not Make: the changes keep their revisions, are not recorded twice and call no
    // handler. Their order counts, as a delete may follow a write of the same value.
    for (const Change& change : unsaved_)
        Apply(change);
}

void IniProfile::SetChangeHandler(std::function<void()> handler)
{
    changed_ = std::move(handler);
}

} // namespace lumo
