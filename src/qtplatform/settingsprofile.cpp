#include "qtplatform/settingsprofile.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <mutex>
#include <utility>

#include <QByteArray>
#include <QEvent>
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

// Names by their case-folded form; where a hand-edited file spells one name in two ways, the
// first listed wins, as the registry keeps the spelling first written.
void AddNames(QHash<QString, QString>& names, const QStringList& listed)
{
    for (const QString& name : listed) {
        const QString folded = name.toCaseFolded();
        if (!names.contains(folded)) {
            names.insert(folded, name);
        }
    }
}

QString Lookup(const QHash<QString, QString>& names, const QString& wanted)
{
    return names.value(wanted.toCaseFolded(), wanted);
}

// The settings object of a profile. When it synchronises with its file on its own (from the
// event loop, after changes) it also reads what another program wrote there meanwhile, so the
// profile's lists of names are read again after that. That synchronisation touches the same
// object as the profile's readers and writers, so it holds the profile's lock as they do.
class ProfileSettings final : public QSettings
{
public:
    ProfileSettings(std::mutex& lock, std::function<void()> synchronised, const QString& iniPath)
        : QSettings(iniPath, QSettings::IniFormat), lock_(lock),
          synchronised_(std::move(synchronised))
    {
    }
    ProfileSettings(std::mutex& lock, std::function<void()> synchronised,
                    const QString& organization, const QString& application)
        : QSettings(QSettings::IniFormat, QSettings::UserScope, organization, application),
          lock_(lock), synchronised_(std::move(synchronised))
    {
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::UpdateRequest) {
            return QSettings::event(event);
        }
        std::lock_guard lock(lock_);
        const bool handled = QSettings::event(event);
        synchronised_();
        return handled;
    }

private:
    std::mutex& lock_;
    std::function<void()> synchronised_;
};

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

// Whether writing wanted where stored is leaves the file as it is. The file keeps numbers and
// texts alike as text, and bytes as bytes; a list (a hand-edited line) is always written over.
bool SameInFile(const QVariant& stored, const QVariant& wanted)
{
    if (!stored.isValid() || stored.typeId() == QMetaType::QStringList) {
        return false;
    }
    if (IsBinary(stored) || IsBinary(wanted)) {
        return IsBinary(stored) && IsBinary(wanted) && stored.toByteArray() == wanted.toByteArray();
    }
    return stored.toString() == wanted.toString();
}

} // namespace

SettingsProfile::SettingsProfile(const QString& iniPath)
    : settings_(std::make_unique<ProfileSettings>(
          mutex_, [this] { ForgetNames(); }, iniPath))
{
}

SettingsProfile::SettingsProfile(const QString& organization, const QString& application)
    : settings_(std::make_unique<ProfileSettings>(
          mutex_, [this] { ForgetNames(); }, organization, application))
{
}

SettingsProfile::~SettingsProfile() = default;

QString SettingsProfile::StoredName(const QString& group, const QString& wanted,
                                    NameKind kind) const
{
    GroupNames& names = names_[group];
    ListedNames& listed = kind == NameKind::Key ? names.keys : names.groups;
    if (!listed.read) {
        settings_->beginGroup(group);
        AddNames(listed.names,
                 kind == NameKind::Key ? settings_->childKeys() : settings_->childGroups());
        settings_->endGroup();
        listed.read = true;
    }
    return Lookup(listed.names, wanted);
}

void SettingsProfile::Remember(const QString& key)
{
    QString group;
    const QStringList parts = key.split(u'/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const auto found = names_.find(group);
        const bool last = i + 1 == parts.size();
        if (found != names_.end()) {
            GroupNames& names = found->second;
            ListedNames& listed = last ? names.keys : names.groups;
            if (listed.read) {
                AddNames(listed.names, {parts[i]});
            }
        }
        group = Join(group, parts[i]);
    }
}

void SettingsProfile::ForgetNames() const
{
    names_.clear();
    writable_.reset();
}

QString SettingsProfile::ResolveGroup(std::string_view section) const
{
    QString path;
    for (const std::string_view part : SplitSection(section)) {
        path = Join(path, StoredName(path, Escape(part), NameKind::Group));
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
    return Join(group, StoredName(group, Escape(name), NameKind::Key));
}

bool SettingsProfile::Store(const QString& key, const QVariant& value)
{
    // The settings rewrite their whole file for any value set, even one set to what it holds,
    // as start-up does with every general setting.
    if (!SameInFile(settings_->value(key), value)) {
        settings_->setValue(key, value);
        Remember(key);
    }
    return Written();
}

bool SettingsProfile::Written() const
{
    // Asking whether the file can be written opens it (or makes a file beside it), so it is
    // asked once and again only after the settings met their file.
    if (!writable_) {
        writable_ = settings_->isWritable();
    }
    return *writable_ && settings_->status() == QSettings::NoError;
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
    return Store(Key(section, name), value);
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
    return Store(Key(section, name),
                 QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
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
    return Store(Key(section, name), QByteArray(reinterpret_cast<const char*>(value.data()),
                                                static_cast<qsizetype>(value.size())));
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
    ForgetNames();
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
    ForgetNames();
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
    ForgetNames();
    return settings_->status() == QSettings::NoError;
}

QString SettingsProfile::FileName() const
{
    std::lock_guard lock(mutex_);
    return settings_->fileName();
}

} // namespace lumo
