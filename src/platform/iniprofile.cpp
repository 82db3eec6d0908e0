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
void AppendPart(std::string& out, std::string_view part)
{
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
}

std::string EscapedPart(std::string_view part)
{
    std::string out;
    AppendPart(out, part);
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

std::string Folded(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string SectionKey(std::string_view section)
{
    std::string key;
    for (const std::string_view part : SplitSection(section)) {
        if (!key.empty())
            key += kSeparator;
        AppendPart(key, part);
    }
    return key;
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
    return (stored.kind == IniValue::Kind::Text || stored.kind == IniValue::Kind::Bytes) &&
           stored == wanted;
}

} // namespace

IniProfile::IniProfile(std::string_view contents) : values_(ParseIniFile(contents)) {}

void IniProfile::IndexKey(IniValues::const_iterator entry) const
{
    const std::string& key = entry->first;
    std::string folded = Folded(key);
    for (std::size_t slash = key.find(kSeparator); slash != std::string::npos;
         slash = key.find(kSeparator, slash + 1)) {
        const std::string_view section = std::string_view(folded).substr(0, slash);
        if (sections_.find(section) == sections_.end())
            sections_.emplace(section, key.substr(0, slash));
    }
    keys_.try_emplace(std::move(folded), entry);
}

void IniProfile::Index() const
{
    if (indexed_)
        return;
    keys_.clear();
    keys_.reserve(values_.size());
    sections_.clear();
    // The values are in the file's order: the first spelling there is the one found.
    for (auto entry = values_.begin(); entry != values_.end(); ++entry)
        IndexKey(entry);
    indexed_ = true;
}

const IniValue* IniProfile::Find(std::string_view section, std::string_view name) const
{
    Index();
    const auto found = keys_.find(Folded(Joined(SectionKey(section), EscapedPart(name))));
    return found == keys_.end() ? nullptr : &found->second->second;
}

std::string IniProfile::KeyForWriting(std::string_view section, std::string_view name) const
{
    Index();
    std::string path;
    std::string folded;
    for (const std::string_view part : SplitSection(section)) {
        const std::string escaped = EscapedPart(part);
        folded = Joined(folded, Folded(escaped));
        const auto known = sections_.find(folded);
        path = known != sections_.end() ? known->second : Joined(path, escaped);
    }
    const std::string escaped = EscapedPart(name);
    const auto known = keys_.find(Joined(folded, Folded(escaped)));
    return known != keys_.end() ? known->second->first : Joined(path, escaped);
}

bool IniProfile::Apply(const Change& change)
{
    switch (change.kind) {
    case Change::Kind::Write: {
        const auto [entry, added] =
            values_.try_emplace(KeyForWriting(change.section, change.name), change.value);
        if (added) {
            IndexKey(entry);
            return true;
        }
        if (SameInFile(entry->second, change.value))
            return false;
        entry->second = change.value;
        return true;
    }
    case Change::Kind::DeleteValue: {
        Index();
        const auto found =
            keys_.find(Folded(Joined(SectionKey(change.section), EscapedPart(change.name))));
        if (found == keys_.end())
            return false;
        values_.erase(found->second);
        indexed_ = false;
        return true;
    }
    case Change::Kind::DeleteSection: {
        // Every spelling of the section goes, with all below it.
        const std::string prefix = Folded(SectionKey(change.section)) + kSeparator;
        const std::size_t before = values_.size();
        std::erase_if(values_, [&prefix](const auto& entry) {
            return entry.first.size() >= prefix.size() &&
                   Folded(std::string_view(entry.first).substr(0, prefix.size())) == prefix;
        });
        if (values_.size() == before)
            return false;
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
    const IniValue* value = Find(section, name);
    long long parsed = 0;
    if (value == nullptr || value->kind != IniValue::Kind::Text || !ParseInt(value->text, parsed) ||
        parsed < std::numeric_limits<int>::min() || parsed > std::numeric_limits<int>::max())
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
    const IniValue* value = Find(section, name);
    if (value == nullptr)
        return std::string(defaultValue);
    if (value->kind == IniValue::Kind::Text)
        return value->text;
    // A hand-edited list of texts reads as written.
    const auto isText = [](const IniValue& item) { return item.kind == IniValue::Kind::Text; };
    if (value->kind != IniValue::Kind::List ||
        !std::all_of(value->items.begin(), value->items.end(), isText))
        return std::string(defaultValue);
    std::string text;
    for (std::size_t i = 0; i < value->items.size(); ++i) {
        if (i != 0)
            text += kListSeparator;
        text += value->items[i].text;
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
    const IniValue* value = Find(section, name);
    if (value == nullptr || value->kind != IniValue::Kind::Bytes)
        return false;
    out = value->bytes;
    return true;
}

bool IniProfile::WriteBinary(std::string_view section, std::string_view name,
                             std::span<const std::uint8_t> value)
{
    Make({Change::Kind::Write, std::string(section), std::string(name),
          IniValue::OfBytes({value.begin(), value.end()})});
    return true;
}

bool IniProfile::HasValue(std::string_view section, std::string_view name) const
{
    std::lock_guard lock(mutex_);
    return Find(section, name) != nullptr;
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
    Index();
    std::string prefix = Folded(SectionKey(section));
    if (!prefix.empty())
        prefix += kSeparator;
    // The section paths are kept by their folded form, each spelling once: those right below
    // the section are its subsections.
    std::vector<std::string> names;
    for (auto known = sections_.lower_bound(prefix);
         known != sections_.end() && known->first.starts_with(prefix); ++known) {
        const std::string_view below = std::string_view(known->first).substr(prefix.size());
        if (below.empty() || below.find(kSeparator) != std::string_view::npos)
            continue;
        const std::string& path = known->second;
        names.push_back(UnescapedPart(std::string_view(path).substr(path.size() - below.size())));
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return CompareProfileNames(a, b) < 0;
    });
    return names;
}

IniProfile::Snapshot IniProfile::Take() const
{
    std::lock_guard lock(mutex_);
    return {FormatIniFile(values_), revision_};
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
