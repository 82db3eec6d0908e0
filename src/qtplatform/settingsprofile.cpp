#include "qtplatform/settingsprofile.h"

#include <algorithm>
#include <limits>

#include <QByteArray>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include "platform/numtext.h"

namespace lumo {

namespace {

// QSettings treats '/' and '\' as group separators; they and the escape character itself
// are kept literal in part and value names.
QString Escape(std::string_view text)
{
    QString out;
    for (const QChar c : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) {
        if (c == u'%') {
            out += QStringLiteral("%25");
        } else if (c == u'/') {
            out += QStringLiteral("%2F");
        } else if (c == u'\\') {
            out += QStringLiteral("%5C");
        } else {
            out += c;
        }
    }
    return out;
}

std::string Unescape(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("%2F"), QStringLiteral("/"), Qt::CaseInsensitive);
    out.replace(QStringLiteral("%5C"), QStringLiteral("\\"), Qt::CaseInsensitive);
    out.replace(QStringLiteral("%25"), QStringLiteral("%"));
    return out.toStdString();
}

QString Join(const QString& group, const QString& name)
{
    return group.isEmpty() ? name : group + u'/' + name;
}

// The stored spelling of wanted among names, or wanted itself.
QString Match(const QStringList& names, const QString& wanted)
{
    for (const QString& name : names) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) {
            return name;
        }
    }
    return wanted;
}

bool IsBinary(const QVariant& v)
{
    return v.typeId() == QMetaType::QByteArray;
}

QString AsText(const QVariant& v)
{
    // An unquoted list in a hand-edited file reads as a list.
    if (v.typeId() == QMetaType::QStringList) {
        return v.toStringList().join(QStringLiteral(", "));
    }
    return v.toString();
}

} // namespace

SettingsProfile::SettingsProfile(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

SettingsProfile::SettingsProfile(const QString& organization, const QString& application)
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            organization, application))
{
}

SettingsProfile::~SettingsProfile() = default;

QString SettingsProfile::ResolveGroup(std::string_view section) const
{
    QString path;
    for (const std::string_view part : SplitSection(section)) {
        settings_->beginGroup(path);
        const QStringList groups = settings_->childGroups();
        settings_->endGroup();
        path = Join(path, Match(groups, Escape(part)));
    }
    return path;
}

QString SettingsProfile::SettingsKey(std::string_view section, std::string_view name) const
{
    std::lock_guard lock(mutex_);
    return Key(section, name);
}

QString SettingsProfile::Key(std::string_view section, std::string_view name) const
{
    const QString group = ResolveGroup(section);
    settings_->beginGroup(group);
    const QStringList keys = settings_->childKeys();
    settings_->endGroup();
    return Join(group, Match(keys, Escape(name)));
}

bool SettingsProfile::Written() const
{
    return settings_->isWritable() && settings_->status() == QSettings::NoError;
}

int SettingsProfile::GetInt(std::string_view section, std::string_view name, int defaultValue) const
{
    std::lock_guard lock(mutex_);
    const QString key = Key(section, name);
    const QVariant v = settings_->value(key);
    if (!v.isValid() || IsBinary(v)) {
        return defaultValue;
    }
    long long parsed = 0;
    if (ParseInt(AsText(v).toStdString(), parsed) && parsed >= std::numeric_limits<int>::min() &&
        parsed <= std::numeric_limits<int>::max()) {
        return static_cast<int>(parsed);
    }
    return defaultValue;
}

bool SettingsProfile::WriteInt(std::string_view section, std::string_view name, int value)
{
    std::lock_guard lock(mutex_);
    const QString key = Key(section, name);
    settings_->setValue(key, value);
    return Written();
}

std::string SettingsProfile::GetString(std::string_view section, std::string_view name,
                                       std::string_view defaultValue) const
{
    std::lock_guard lock(mutex_);
    const QString key = Key(section, name);
    const QVariant v = settings_->value(key);
    if (!v.isValid() || IsBinary(v)) {
        return std::string(defaultValue);
    }
    return AsText(v).toStdString();
}

bool SettingsProfile::WriteString(std::string_view section, std::string_view name,
                                  std::string_view value)
{
    std::lock_guard lock(mutex_);
    const QString key = Key(section, name);
    settings_->setValue(key, QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
    return Written();
}

bool SettingsProfile::GetBinary(std::string_view section, std::string_view name,
                                std::vector<std::uint8_t>& out) const
{
    std::lock_guard lock(mutex_);
    const QString key = Key(section, name);
    const QVariant v = settings_->value(key);
    if (!IsBinary(v)) {
        return false;
    }
    const QByteArray bytes = v.toByteArray();
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool SettingsProfile::WriteBinary(std::string_view section, std::string_view name,
                                  std::span<const std::uint8_t> value)
{
    std::lock_guard lock(mutex_);
    const QString key = Key(section, name);
    settings_->setValue(key, QByteArray(reinterpret_cast<const char*>(value.data()),
                                        static_cast<qsizetype>(value.size())));
    return Written();
}

bool SettingsProfile::HasValue(std::string_view section, std::string_view name) const
{
    std::lock_guard lock(mutex_);
    const QString key = Key(section, name);
    return settings_->contains(key);
}

bool SettingsProfile::DeleteValue(std::string_view section, std::string_view name)
{
    std::lock_guard lock(mutex_);
    const QString key = Key(section, name);
    if (!settings_->contains(key)) {
        return false;
    }
    settings_->remove(key);
    return Written();
}

bool SettingsProfile::DeleteSection(std::string_view section)
{
    std::lock_guard lock(mutex_);
    const QString group = ResolveGroup(section);
    if (group.isEmpty()) {
        return false;
    }
    settings_->remove(group);
    return Written();
}

std::vector<std::string> SettingsProfile::SubSections(std::string_view section) const
{
    std::lock_guard lock(mutex_);
    settings_->beginGroup(ResolveGroup(section));
    const QStringList groups = settings_->childGroups();
    settings_->endGroup();
    std::vector<std::string> names;
    for (const QString& group : groups) {
        std::string name = Unescape(group);
        const bool known = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
            return CompareProfileNames(n, name) == 0;
        });
        if (!known) {
            names.push_back(std::move(name));
        }
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return CompareProfileNames(a, b) < 0;
    });
    return names;
}

bool SettingsProfile::Flush()
{
    std::lock_guard lock(mutex_);
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

QString SettingsProfile::FileName() const
{
    std::lock_guard lock(mutex_);
    return settings_->fileName();
}

} // namespace lumo
