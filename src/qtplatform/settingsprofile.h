#pragma once
// The program's profile in an INI file through QSettings. Sections "A\B" become the groups
// "A/B"; names are matched without regard to case, as the registry matches them, keeping the
// spelling first written.
#include <memory>
#include <mutex>

#include <QString>

#include "platform/profile.h"

class QSettings;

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
    QString ResolveGroup(std::string_view section) const;
    QString Key(std::string_view section, std::string_view name) const;
    bool Written() const;

    mutable std::mutex mutex_;
    std::unique_ptr<QSettings> settings_;
};

} // namespace lumo
