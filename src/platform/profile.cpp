/*
 * Keeps typed settings values in memory, each under a section path with backslashes between its
 * parts and a name, both compared without regard to ASCII case. The methods that get, write,
 * delete or list values take mutex_ first; Find and Store take no lock themselves and rely on
 * their caller's. Sections are brought to one form before they are looked up or stored. There is
 * no record of a section as such: it exists only while some value lies in it or below it.
 */
#include "platform/profile.h"

#include <algorithm>
#include <limits>

#include "platform/numtext.h"

namespace lumo {

namespace {

// Joins the non-empty parts again, so that "\A\\B\" and "A\B" give the same key. The case stays as
// written; the comparison takes care of that.
std::string NormalizeSection(std::string_view section)
{
    std::string out;
    for (std::string_view part : SplitSection(section)) {
        if (!out.empty()) {
            out.push_back('\\');
        }
        out.append(part);
    }
    return out;
}

// Both arguments must be normalized. An empty prefix matches every section, which SubSections uses
// to list the top level.
bool HasSectionPrefix(std::string_view section, std::string_view prefix)
{
    if (prefix.empty()) {
        return true;
    }
    if (section.size() < prefix.size() ||
        CompareProfileNames(section.substr(0, prefix.size()), prefix) != 0) {
        return false;
    }
    // The prefix has to end where a part ends: "Settings\Devices" lies below "Settings",
    // "Settings2" does not.
    return section.size() == prefix.size() || section[prefix.size()] == '\\';
}

} // namespace

// The parts are views into the caller's text and must not outlive it. Empty parts are dropped, so
// leading, trailing and doubled backslashes leave no trace, and an empty section has no parts.
std::vector<std::string_view> SplitSection(std::string_view section)
{
    std::vector<std::string_view> parts;
    while (!section.empty()) {
        const std::size_t pos = section.find('\\');
        const std::string_view part = section.substr(0, pos);
        if (!part.empty()) {
            parts.push_back(part);
        }
        if (pos == std::string_view::npos) {
            break;
        }
        section.remove_prefix(pos + 1);
    }
    return parts;
}

// Folds only A to Z, whatever the locale; bytes of non-ASCII letters pass unchanged, so those
// letters still differ by case.
char FoldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string FoldCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        c = FoldCase(c);
    }
    return out;
}

int CompareProfileNames(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so that bytes above 127 come after ASCII whether or not the
        // platform's char is signed.
        const auto ca = static_cast<unsigned char>(FoldCase(a[i]));
        const auto cb = static_cast<unsigned char>(FoldCase(b[i]));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    // With all shared characters equal, the shorter name comes first: "Port" before "Ports".
    return a.size() < b.size() ? -1 : 1;
}

// Orders by section and then by name, with the same folding as the lookups, so two spellings of a
// key that differ only in case count as one key.
bool MemoryProfile::KeyLess::operator()(const Key& a, const Key& b) const
{
    const int bySection = CompareProfileNames(a.first, b.first);
    if (bySection != 0) {
        return bySection < 0;
    }
    return CompareProfileNames(a.second, b.second) < 0;
}

// The pointer leads into values_, so it may be used only while the caller still holds mutex_.
const MemoryProfile::Value* MemoryProfile::Find(std::string_view section,
                                                std::string_view name) const
{
    const auto it = values_.find(Key(NormalizeSection(section), std::string(name)));
    return it == values_.end() ? nullptr : &it->second;
}

void MemoryProfile::Store(std::string_view section, std::string_view name, Value value)
{
    Key key(NormalizeSection(section), std::string(name));
    const auto it = values_.find(key);
    if (it != values_.end()) {
        // Only the value is replaced: the key keeps the spelling it was first stored with, and
        // SubSections shows that one.
        it->second = std::move(value);
    } else {
        values_.emplace(std::move(key), std::move(value));
    }
}

int MemoryProfile::GetInt(std::string_view section, std::string_view name, int defaultValue) const
{
    std::lock_guard lock(mutex_);
    const Value* value = Find(section, name);
    if (value == nullptr) {
        return defaultValue;
    }
    if (value->kind == Kind::Int) {
        return value->number;
    }
    long long parsed = 0;
    // A string counts only if all of it is a number that fits an int: "12" gives 12, while "12 px"
    // and "3000000000" give the default. The range is checked before the cast, which would
    // otherwise change the number.
    if (value->kind == Kind::String && ParseInt(value->text, parsed) &&
        parsed >= std::numeric_limits<int>::min() && parsed <= std::numeric_limits<int>::max()) {
        return static_cast<int>(parsed);
    }
    return defaultValue;
}

bool MemoryProfile::WriteInt(std::string_view section, std::string_view name, int value)
{
    std::lock_guard lock(mutex_);
    Value v;
    v.kind = Kind::Int;
    v.number = value;
    Store(section, name, std::move(v));
    return true;
}

std::string MemoryProfile::GetString(std::string_view section, std::string_view name,
                                     std::string_view defaultValue) const
{
    std::lock_guard lock(mutex_);
    const Value* value = Find(section, name);
    // Bytes are not turned into text, so a binary value reads as if it were missing; an int comes
    // back as its decimal text.
    if (value == nullptr || value->kind == Kind::Binary) {
        return std::string(defaultValue);
    }
    if (value->kind == Kind::Int) {
        return FormatInt(value->number);
    }
    return value->text;
}

bool MemoryProfile::WriteString(std::string_view section, std::string_view name,
                                std::string_view value)
{
    std::lock_guard lock(mutex_);
    Value v;
    v.kind = Kind::String;
    v.text = std::string(value);
    Store(section, name, std::move(v));
    return true;
}

bool MemoryProfile::GetBinary(std::string_view section, std::string_view name,
                              std::vector<std::uint8_t>& out) const
{
    std::lock_guard lock(mutex_);
    const Value* value = Find(section, name);
    // There is no conversion from the other kinds, and out is left untouched when the result is
    // false.
    if (value == nullptr || value->kind != Kind::Binary) {
        return false;
    }
    out = value->bytes;
    return true;
}

bool MemoryProfile::WriteBinary(std::string_view section, std::string_view name,
                                std::span<const std::uint8_t> value)
{
    std::lock_guard lock(mutex_);
    Value v;
    v.kind = Kind::Binary;
    v.bytes.assign(value.begin(), value.end());
    Store(section, name, std::move(v));
    return true;
}

bool MemoryProfile::HasValue(std::string_view section, std::string_view name) const
{
    std::lock_guard lock(mutex_);
    return Find(section, name) != nullptr;
}

bool MemoryProfile::DeleteValue(std::string_view section, std::string_view name)
{
    std::lock_guard lock(mutex_);
    return values_.erase(Key(NormalizeSection(section), std::string(name))) != 0;
}

bool MemoryProfile::DeleteSection(std::string_view section)
{
    std::lock_guard lock(mutex_);
    const std::string target = NormalizeSection(section);
    // An empty target would match every section and clear the whole profile, so it is refused; a
    // section of nothing but backslashes comes out empty too.
    if (target.empty()) {
        return false;
    }
    std::erase_if(values_,
                  [&](const auto& entry) { return HasSectionPrefix(entry.first.first, target); });
    // True means the request was valid, even if no value lay in the section.
    return true;
}

std::vector<std::string> MemoryProfile::SubSections(std::string_view section) const
{
    std::lock_guard lock(mutex_);
    const std::string parent = NormalizeSection(section);
    const std::size_t depth = SplitSection(parent).size();
    std::vector<std::string> names;
    for (const auto& entry : values_) {
        if (!HasSectionPrefix(entry.first.first, parent)) {
            continue;
        }
        const auto parts = SplitSection(entry.first.first);
        // Values directly in the section have no part at this depth and name no child. For the
        // parent "A", the value's section "A\B\C" has the child "B", even if "A\B" holds no value
        // itself.
        if (parts.size() <= depth) {
            continue;
        }
        const std::string_view child = parts[depth];
        // Many values can share a child, and deeper sections may spell it in different case; the
        // first spelling met is kept.
        const bool known = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
            return CompareProfileNames(n, child) == 0;
        });
        if (!known) {
            names.emplace_back(child);
        }
    }
    // Whole sections do not sort as their children do: "a b\x" comes before "a\x", because a blank
    // is lower than a backslash, yet the name "a" belongs before "a b".
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return CompareProfileNames(a, b) < 0;
    });
    return names;
}

} // namespace lumo
