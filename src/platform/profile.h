#pragma once
// The program's settings store (the application profile). Sections are written "A\B": a
// backslash separates a section from its subsections. The program uses an INI file through
// Qt; tests use MemoryProfile.
#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

class Profile
{
public:
    virtual ~Profile() = default;

    virtual int GetInt(std::string_view section, std::string_view name, int defaultValue) const = 0;
    virtual bool WriteInt(std::string_view section, std::string_view name, int value) = 0;

    virtual std::string GetString(std::string_view section, std::string_view name,
                                  std::string_view defaultValue) const = 0;
    virtual bool WriteString(std::string_view section, std::string_view name,
                             std::string_view value) = 0;

    // False (and out untouched) when the value does not exist.
    virtual bool GetBinary(std::string_view section, std::string_view name,
                           std::vector<std::uint8_t>& out) const = 0;
    virtual bool WriteBinary(std::string_view section, std::string_view name,
                             std::span<const std::uint8_t> value) = 0;

    virtual bool HasValue(std::string_view section, std::string_view name) const = 0;
    virtual bool DeleteValue(std::string_view section, std::string_view name) = 0;
    // Deletes the section with its values and every subsection.
    virtual bool DeleteSection(std::string_view section) = 0;
    // Names of the direct subsections of section ("" lists the top level).
    virtual std::vector<std::string> SubSections(std::string_view section) const = 0;
};

// In-memory profile for tests and for throw-away settings.
class MemoryProfile final : public Profile
{
public:
    int GetInt(std::string_view section, std::string_view name, int defaultValue) const override;
    bool WriteInt(std::string_view section, std::string_view name, int value) override;
    std::string GetString(std::string_view section, std::string_view name,
                          std::string_view defaultValue) const override;
    bool WriteString(std::string_view section, std::string_view name,
                     std::string_view value) override;
    bool GetBinary(std::string_view section, std::string_view name,
                   std::vector<std::uint8_t>& out) const override;
    bool WriteBinary(std::string_view section, std::string_view name,
                     std::span<const std::uint8_t> value) override;
    bool HasValue(std::string_view section, std::string_view name) const override;
    bool DeleteValue(std::string_view section, std::string_view name) override;
    bool DeleteSection(std::string_view section) override;
    std::vector<std::string> SubSections(std::string_view section) const override;

private:
    enum class Kind
    {
        Int,
        String,
        Binary
    };
    struct Value
    {
        Kind kind = Kind::Int;
        int number = 0;
        std::string text;
        std::vector<std::uint8_t> bytes;
    };
    // Section and name compared case-insensitively, as the registry does; the case first
    // written is kept.
    struct KeyLess
    {
        bool operator()(const std::pair<std::string, std::string>& a,
                        const std::pair<std::string, std::string>& b) const;
    };
    using Key = std::pair<std::string, std::string>;

    const Value* Find(std::string_view section, std::string_view name) const;
    void Store(std::string_view section, std::string_view name, Value value);

    mutable std::mutex mutex_;
    std::map<Key, Value, KeyLess> values_;
};

// Profile semantics shared by every implementation:
// - a section exists while it or one of its subsections holds a value;
// - "A\B", "A\B\" and "\A\B" name the same section (empty parts are dropped);
// - GetInt of a value written as text reads the text when it is a whole number in range;
//   GetString of a value written as an int gives its decimal text; binary values are read only
//   by GetBinary;
// - DeleteValue is false when there was no such value; DeleteSection("") deletes nothing and is
//   false.
// Splits a section path into its parts, dropping empty ones.
std::vector<std::string_view> SplitSection(std::string_view section);
// Case-insensitive (ASCII) comparison of profile names.
int CompareProfileNames(std::string_view a, std::string_view b);
// The case fold of those comparisons: ASCII letters to lower case.
char FoldCase(char c);
std::string FoldCase(std::string_view text);

} // namespace lumo
