#pragma once
// The program's profile in an INI file through QSettings. Sections "A\B" become the groups
// "A/B"; names are matched without regard to case, as the registry matches them, keeping the
// spelling first written. The names of each group are read once and kept up to date with
// what the profile writes, so a profile is the only writer of its file inside the program
// (another program's changes are seen after the settings synchronise with the file).
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include <QHash>
#include <QString>

#include "platform/profile.h"

class QSettings;
class QVariant;

namespace lumo {

class SettingsProfile final : public Profile
{
public:
    // The INI file at iniPath.
    explicit SettingsProfile(const QString& iniPath);
    // The user's INI file of organization/application in the standard configuration place.
    SettingsProfile(const QString& organization, const QString& application);
    ~SettingsProfile() override;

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

    // Writes pending changes to the file; false when the file cannot be written.
    bool Flush();
    QString FileName() const;

    // The QSettings key of a value, spelled as it is stored: the one place where profile
    // sections and names turn into QSettings groups and keys.
    QString SettingsKey(std::string_view section, std::string_view name) const;

private:
    // The spellings stored in one group, by their case-folded form; each list is read from the
    // settings once, when it is first needed.
    struct ListedNames
    {
        QHash<QString, QString> names;
        bool read = false;
    };
    struct GroupNames
    {
        ListedNames groups;
        ListedNames keys;
    };
    enum class NameKind
    {
        Group,
        Key
    };

    QString ResolveGroup(std::string_view section) const;
    QString Key(std::string_view section, std::string_view name) const;
    // The stored spelling of wanted among the child groups or keys of group, or wanted itself.
    QString StoredName(const QString& group, const QString& wanted, NameKind kind) const;
    // Sets the value unless the file holds it already; false when the file cannot be written.
    bool Store(const QString& key, const QVariant& value);
    // A value was written under key: its groups and its name exist now, as spelled there.
    void Remember(const QString& key);
    // Values were removed, or the file was read again: every list is read afresh, and whether
    // the file can be written is asked again.
    void ForgetNames() const;
    bool Written() const;

    mutable std::mutex mutex_;
    std::unique_ptr<QSettings> settings_;
    // By group path as stored ("" the top level). Asking the settings for a group's children
    // walks every value below it (the whole file for the top level), which per lookup made
    // reading the stored login of each of N devices take time in N squared.
    mutable std::map<QString, GroupNames> names_;
    mutable std::optional<bool> writable_;
};

} // namespace lumo
