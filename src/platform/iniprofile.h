#pragma once
// The profile as a settings file holds it (inifile.h), kept in memory: the values of the file
// with the changes made through the profile, and the file's contents for them at any time.
//
// Sections "A\B" and names become keys "A/B/name"; '%', '/' and '\' inside a part are written
// "%25", "%2F" and "%5C", as earlier versions wrote them. Names are matched without regard to
// (ASCII) case, as the registry matches them: a value or section written in another spelling
// takes the one the profile holds already, and where a file spells one name twice, the first in
// the file's order is the one read. Writing what the profile holds already changes nothing.
//
// The changes are counted (Revision), and kept until the file is known to hold them
// (MarkSaved), so that when another program has changed the file meanwhile, the profile can take
// the file's values and put its own changes back on top (Reload).
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/inifile.h"
#include "platform/inikeyindex.h"
#include "platform/profile.h"

namespace lumo {

class IniProfile final : public Profile
{
public:
    IniProfile() = default;
    // The values of a settings file's contents.
    explicit IniProfile(std::string_view contents);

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

    struct Snapshot
    {
        std::string contents; // the file's contents for what the profile holds
        std::uint64_t revision = 0;
        bool tooLarge = false; // the contents would pass the size asked for, and are empty
    };
    // tooLarge, when given, learns the section that makes a snapshot too large (inifile.h).
    Snapshot Take(std::size_t maxSize = SIZE_MAX, FileSaveFailure* tooLarge = nullptr) const;
    struct Written
    {
        std::uint64_t revision = 0;
        // The contents would pass the size asked for: sink has taken no more than that of them.
        bool tooLarge = false;
    };
    // The same contents put to sink as they are made (inifile.h), never held whole.
    Written WriteTo(IniFileSink& sink, std::size_t maxSize = SIZE_MAX,
                    FileSaveFailure* tooLarge = nullptr) const;
    // The number of changes made so far: values written that the profile did not hold, values
    // and sections removed.
    std::uint64_t Revision() const;
    // The file holds every change up to revision.
    void MarkSaved(std::uint64_t revision);
    // The file holds contents now, written by someone else: the profile takes its values, and
    // its own changes that the file is not known to hold go back on top.
    void Reload(std::string_view contents);
    // Called after each change, without the profile's lock; set before the profile is shared.
    void SetChangeHandler(std::function<void()> handler);

private:
    struct Change
    {
        enum class Kind
        {
            Write,
            DeleteValue,
            DeleteSection,
        };
        Kind kind = Kind::Write;
        std::string section;
        std::string name;
        IniValue value;
        std::uint64_t revision = 0;
    };

    using Node = IniPartTree::Node;

    // Under the lock.
    // The deepest class that a section's parts (escaped) name, and how many of them name it.
    Node FoldedSection(const std::vector<std::string>& parts, std::size_t& known) const;
    // The class below that one whose run of parts goes on past the section's other parts, or
    // kNone: the section lies within its run; and the size of the start of the run that spells
    // them.
    Node Through(Node folded, const std::vector<std::string>& parts, std::size_t known,
                 std::size_t& size) const;
    // The value of a name in a section, or kNone; its value, or null.
    IniValues::Index Find(std::string_view section, std::string_view name) const;
    const IniValue* ValueOf(std::string_view section, std::string_view name) const;
    // Calls visit with each value below a section (its parts escaped) in any spelling: with the
    // rest of its key below the deepest class that the parts name, and the size of the start
    // of that rest that spells the parts beyond the class (0 where they name one).
    using Visit = std::function<void(IniValues::Index, std::string_view rest, std::size_t spelled)>;
    void ForEachBelow(const std::vector<std::string>& parts, const Visit& visit) const;
    void Index() const;
    // Whether the change changed what the profile holds.
    bool Apply(const Change& change);
    // Applies, counts and keeps a change; its effect on the profile (whether it changed).
    bool Make(Change change);

    mutable std::mutex mutex_;
    IniValues values_;
    // The keys and the section paths by their case-folded form, made again after a removal.
    mutable IniKeyIndex index_;
    mutable bool indexed_ = false;
    std::vector<Change> unsaved_;
    std::uint64_t revision_ = 0;
    std::function<void()> changed_;
};

} // namespace lumo
