/*
 * Looks texts up in two layers: the compiled-in entries, sorted once for binary search, and a map
 * of overrides that is asked first. Both live in one table, built when a function here first needs
 * it.
 */
#include "res/stringtable.h"

#include <algorithm>
#include <utility>

namespace lumo {
namespace {

struct Entry
{
    std::uint32_t id;
    std::string_view text;
};

constexpr Entry kCompiled[] = {
#define LUMO_STRING(name, id, text) {id, text},
#include "all_strings.inc"
#undef LUMO_STRING
    {0, ""},
};

struct Table
{
    std::vector<Entry> entries; // sorted by id, first definition wins
    std::vector<std::uint32_t> duplicates;
    std::map<std::uint32_t, std::string> overrides;

    Table()
    {
        // The closing entry keeps the array from being empty; it is left out here, so identifier 0
        // is found only if defined elsewhere.
        entries.assign(std::begin(kCompiled), std::end(kCompiled) - 1);
        // A stable sort keeps equal identifiers in table order, which lets the erase below keep
        // the first definition.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.id < b.id; });
        // Must run before the erase removes the repeats. Sorted identifiers 5, 5, 5, 8 report 5
        // once, as comparing with the last one reported is enough.
        for (std::size_t i = 1; i < entries.size(); ++i) {
            if (entries[i].id == entries[i - 1].id &&
                (duplicates.empty() || duplicates.back() != entries[i].id))
                duplicates.push_back(entries[i].id);
        }
        entries.erase(std::unique(entries.begin(), entries.end(),
                                  [](const Entry& a, const Entry& b) { return a.id == b.id; }),
                      entries.end());
    }

    const Entry* Find(std::uint32_t id) const
    {
        auto it = std::lower_bound(entries.begin(), entries.end(), id,
                                   [](const Entry& e, std::uint32_t key) { return e.id < key; });
        // With entries 3 and 7, a search for 5 stops at 7, hence the equality test.
        return it != entries.end() && it->id == id ? &*it : nullptr;
    }
};

Table& TheTable()
{
    static Table table;
    return table;
}

} // namespace

std::string_view LoadStr(std::uint32_t id)
{
    const Table& table = TheTable();
    if (!table.overrides.empty()) {
        auto it = table.overrides.find(id);
        if (it != table.overrides.end())
            return it->second;
    }
    const Entry* entry = table.Find(id);
    return entry ? entry->text : std::string_view{};
}

bool HasStr(std::uint32_t id)
{
    const Table& table = TheTable();
    return table.Find(id) != nullptr || table.overrides.count(id) != 0;
}

std::vector<std::uint32_t> DuplicateStringIds()
{
    return TheTable().duplicates;
}

void OverrideStrings(const std::map<std::uint32_t, std::string>& texts)
{
    // Identifiers without a compiled-in text are added too, and HasStr then finds them.
    for (const auto& [id, text] : texts)
        TheTable().overrides[id] = text;
}

std::string FillIn(std::string_view text, std::string_view marker, std::string_view value)
{
    std::string out(text);
    // One search only: a marker inside value stays as it is.
    const std::size_t at = out.find(marker);
    if (at != std::string::npos)
        out.replace(at, marker.size(), value);
    return out;
}

} // namespace lumo
