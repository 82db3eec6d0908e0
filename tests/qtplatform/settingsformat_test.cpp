// The settings file's form held against QSettings itself on random files (randomsettingsfile.h):
// what the program reads from a file is what QSettings reads from it, key by key and value by
// value; what the program writes (the values it read, and values written through its profile)
// QSettings reads back as those values; and values removed, written again and written beside
// their twins in another case through the profile leave the profile and QSettings, told the
// same changes, reading and writing alike.
//
// The files come from a seed, printed, that LUMO_SEED sets; a difference is shown with the
// smallest file (lines, then bytes, taken away while it stays) that still shows it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <stdlib.h>
#include <string>
#include <vector>

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include "platform/inifile.h"
#include "platform/iniprofile.h"
#include "randomsettingsfile.h"
#include "support/scratchdirectory.h"

namespace lumo::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kDefaultSeed = 20261213;
constexpr int kFiles = 1500;
// Values written through the profile into each file.
constexpr int kProfileWrites = 6;

std::uint64_t Seed()
{
    const char* set = std::getenv("LUMO_SEED");
    return set != nullptr && *set != '\0' ? std::strtoull(set, nullptr, 10) : kDefaultSeed;
}

// The program's UTF-8 text as QString, a byte order mark at its start kept.
QString Q(std::string_view text)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

QByteArray Bytes(std::string_view bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Text as the program holds it: in UTF-8, which has no room for half a surrogate pair; QSettings
// keeps such a half, the program a U+FFFD.
QString AsHeld(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

std::string Shown(const QString& text)
{
    return "\"" + text.toStdString() + "\"";
}

bool IsStringOrBytesOrList(const QVariant& value)
{
    const int type = value.typeId();
    return type == QMetaType::QString || type == QMetaType::QByteArray ||
           type == QMetaType::QStringList || type == QMetaType::QVariantList;
}

// How the program's item or value (not a list) differs from QSettings' one; empty when alike.
std::string Differs(IniValue::Kind kind, std::string_view ours, const QVariant& theirs)
{
    switch (kind) {
    case IniValue::Kind::Text:
        if (theirs.typeId() != QMetaType::QString)
            return "text " + Shown(Q(ours)) + " against a " + theirs.typeName();
        if (AsHeld(theirs.toString()) != Q(ours))
            return "text " + Shown(Q(ours)) + " against " + Shown(theirs.toString());
        return {};
    case IniValue::Kind::Bytes:
        if (theirs.typeId() != QMetaType::QByteArray || theirs.toByteArray() != Bytes(ours))
            return "bytes " + Shown(Q(ours)) + " against " + Shown(theirs.toString());
        return {};
    case IniValue::Kind::Other:
        if (IsStringOrBytesOrList(theirs))
            return "other " + Shown(Q(ours)) + " against " + Shown(theirs.toString());
        return {};
    case IniValue::Kind::List:
        break;
    }
    return "a list in a list";
}

std::string Differs(const IniValue& ours, const QVariant& theirs)
{
    if (ours.kind() != IniValue::Kind::List)
        return Differs(ours.kind(), ours.text(), theirs);
    QVariantList items;
    if (theirs.typeId() == QMetaType::QStringList) {
        for (const QString& item : theirs.toStringList())
            items.append(item);
    } else if (theirs.typeId() == QMetaType::QVariantList) {
        items = theirs.toList();
    } else {
        return std::string("a list against a ") + theirs.typeName();
    }
    IniListItems ourItems(ours);
    IniListItem item;
    qsizetype i = 0;
    for (; ourItems.Next(item); ++i) {
        if (i == items.size())
            return "a list of more items";
        const std::string differs = Differs(item.kind, item.text, items[i]);
        if (!differs.empty())
            return "item " + std::to_string(i) + ": " + differs;
    }
    return i == items.size() ? std::string() : "a list of fewer items";
}

// A key that QSettings looks up as it stands: it takes "a//b" for "a/b", "/a" and "a/" for "a".
bool LookedUpAsItStands(std::string_view key)
{
    return !key.empty() && key.front() != '/' && key.back() != '/' &&
           key.find("//") == std::string_view::npos;
}

// The files go to memory where the system keeps a folder there: QSettings syncs each file it
// writes to the disk, and the changes below have it write one for each file they test.
class Files
{
public:
    Files()
    {
        std::string memory = "/dev/shm/settings-format-XXXXXX";
        if (::mkdtemp(memory.data()) != nullptr)
            memory_ = memory;
        else
            scratch_.emplace("settings-format");
    }
    ~Files()
    {
        std::error_code error;
        if (!memory_.empty())
            fs::remove_all(memory_, error);
    }
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    // A file of its own for each reading, so that no reading finds what QSettings keeps of an
    // earlier one.
    QString Put(std::string_view contents)
    {
        const fs::path path = (memory_.empty() ? scratch_->Path() : memory_) /
                              ("s" + std::to_string(count_++) + ".ini");
        std::ofstream(path, std::ios::binary) << contents;
        return QString::fromStdString(path.string());
    }

private:
    fs::path memory_;
    std::optional<test::ScratchDirectory> scratch_;
    int count_ = 0;
};

// How QSettings reads the contents unlike values (read by the program from them); empty when
// alike.
std::string ReadAlike(Files& files, std::string_view contents, const IniValues& values)
{
    const QSettings settings(files.Put(contents), QSettings::IniFormat);
    QStringList theirs;
    for (const QString& key : settings.allKeys())
        theirs.append(AsHeld(key));
    theirs.sort();
    QStringList ours;
    const auto listed = values.Listed();
    for (const auto& [key, value] : listed)
        ours.append(Q(key));
    ours.sort();
    if (ours != theirs)
        return "keys " + Shown(ours.join(u'|')) + " against " + Shown(theirs.join(u'|'));
    for (const auto& [key, value] : listed) {
        if (!LookedUpAsItStands(key))
            continue;
        const std::string differs = Differs(*value, settings.value(Q(key)));
        if (!differs.empty())
            return "at " + key + ": " + differs;
    }
    return {};
}

// The key under which a value written through the profile stands for QSettings (names here
// hold no '%', '/' or '\', which the profile escapes; settingsprofile_test.cpp has those).
QString KeyOf(std::string_view section, std::string_view name)
{
    QString key;
    for (const std::string_view part : SplitSection(section))
        key += Q(part) + u'/';
    return key + Q(name);
}

// Values of every kind that the program writes, in sections no random file names in any
// spelling.
class ProfileWrites
{
public:
    explicit ProfileWrites(std::uint64_t seed) : random_(seed) {}

    // Writes them into profile and tells what QSettings should read under which key.
    std::vector<std::pair<QString, QVariant>> Into(IniProfile& profile)
    {
        static constexpr std::string_view kSections[] = {"Written", "Written\\Deeper",
                                                         "Written\\with space\\"};
        static constexpr std::string_view kNames[] = {"n",   "with space", "=;,", "\xC3\x84nderung",
                                                      "@at", "[x]",        "#"};
        static constexpr std::string_view kTexts[] = {"",
                                                      "plain",
                                                      "  padded  ",
                                                      "a, b",
                                                      "\"q\"; x = y",
                                                      "back\\slash",
                                                      "@ByteArray(x)",
                                                      "@@x",
                                                      "line\nbreak\t\x01",
                                                      "\xC3\xA4\xF0\x9F\x98\x80\xFF",
                                                      std::string_view("nul\0"
                                                                       "1",
                                                                       5)};
        std::vector<std::pair<QString, QVariant>> expected;
        for (int i = 0; i < kProfileWrites; ++i) {
            const std::string_view section = kSections[random_() % std::size(kSections)];
            const std::string_view name = kNames[random_() % std::size(kNames)];
            QVariant value;
            switch (random_() % 3) {
            case 0: {
                const auto number = static_cast<int>(random_());
                profile.WriteInt(section, name, number);
                value = QString::number(number);
                break;
            }
            case 1: {
                const std::string_view text = kTexts[random_() % std::size(kTexts)];
                profile.WriteString(section, name, text);
                value = AsHeld(Q(text));
                break;
            }
            default: {
                std::string bytes(random_() % 8, '\0');
                for (char& byte : bytes)
                    byte = static_cast<char>(random_());
                profile.WriteBinary(
                    section, name,
                    {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
                value = Bytes(bytes);
                break;
            }
            }
            std::erase_if(expected, [&](const auto& e) { return e.first == KeyOf(section, name); });
            expected.emplace_back(KeyOf(section, name), value);
        }
        return expected;
    }

private:
    std::mt19937_64 random_;
};

std::string Contents(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The keys that QSettings reads from contents, in its order (UTF-16 order).
QStringList KeysIn(Files& files, std::string_view contents)
{
    QStringList keys = QSettings(files.Put(contents), QSettings::IniFormat).allKeys();
    keys.sort();
    return keys;
}

QString Folded(QString text)
{
    for (QChar& c : text) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() - u'A' + u'a');
    }
    return text;
}

// Changes made through the profile and, as the profile resolves names in any case (the first
// spelling in QSettings' order), through QSettings itself: values written in another spelling
// of the keys they have, written beside keys, removed and written again, and sections removed
// in any spelling. After each, both read the same values; and where QSettings writes the file
// as the program does before them, they write it alike after them.
class Changes
{
public:
    Changes(Files& files, std::uint64_t seed) : files_(files), random_(seed) {}

    // How they part; empty when they do not. profile and settings hold the same values: those
    // of file, and written.
    std::string Make(IniProfile& profile, QSettings& settings, const std::string& file,
                     const std::vector<std::pair<QString, QVariant>>& written)
    {
        // The keys that the profile holds as QSettings reads them; and those that keys the form
        // cannot hold come back as (a key "/a" as "a"), left out.
        for (const QString& key : KeysIn(files_, file)) {
            if (IsStableIniKey(key.toStdString()))
                held_.append(key);
        }
        IniValues unstable = ParseIniFile(file);
        unstable.EraseIf([](std::string_view key) { return IsStableIniKey(key); });
        unheld_ = KeysIn(files_, FormatIniFile(unstable));
        for (const auto& [key, value] : written)
            held_.append(key);
        // Keys of the file that the form cannot hold (inifile.h) come back as others, or not at
        // all, from either writer: those that they read apart before any change are left out.
        // So are values that they read apart from the files they write.
        const KeyLists before = Read(profile, settings);
        for (qsizetype i = 0; i < before.ours.size() || i < before.theirs.size(); ++i) {
            if (i < before.ours.size() && !before.theirs.contains(before.ours[i]))
                unheld_.append(before.ours[i]);
            if (i < before.theirs.size() &&
                (!before.ours.contains(before.theirs[i]) || before.theirs[i].isEmpty() ||
                 before.written->value(before.theirs[i]) != settings.value(before.theirs[i])))
                unheld_.append(before.theirs[i]);
        }
        unheldBefore_ = unheld_.size();
        for (int i = 0; i < kChanges; ++i) {
            QStringList keys;
            for (const QString& key : settings.allKeys()) {
                if (Addressable(key) && !unheld_.contains(key))
                    keys.append(key);
            }
            keys.sort();
            std::string what;
            const std::string differs = MakeOne(profile, settings, keys, what);
            if (!differs.empty())
                return what + ": " + differs;
            const std::string apart = ReadApart(profile, settings);
            if (!apart.empty())
                return "after " + what + ": " + apart;
        }
        return {};
    }

    // Whether every key that QSettings held before the changes it could change as the profile
    // did, so that both write the same file where they did before.
    bool WriteAlike() const { return unheld_.size() == unheldBefore_; }

private:
    static constexpr int kChanges = 12;

    int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }

    // Whether the profile names a key as it stands, in any spelling: parts not empty, no '%'
    // or '\\', which a name's part would be escaped to, and not below "General", which only
    // that spelling of it holds (inifile.h).
    static bool Addressable(const QString& key)
    {
        return !key.isEmpty() && !key.contains(u'%') && !key.contains(u'\\') &&
               !key.contains(QStringLiteral("//")) && !key.startsWith(u'/') &&
               !key.endsWith(u'/') && AsHeld(key) == key &&
               !Folded(key).startsWith(QStringLiteral("general/"));
    }

    // Whether a spelling of key is one that keys the form cannot hold come back as, which
    // neither the profile nor QSettings names as it stands.
    bool Unheld(const QString& key) const
    {
        return std::any_of(unheld_.begin(), unheld_.end(),
                           [&key](const QString& unheld) { return Folded(unheld) == Folded(key); });
    }

    // The key in another spelling of its letters' case.
    QString Twin(QString key)
    {
        for (QChar& c : key) {
            if (c.unicode() < 0x80 && c.isLetter() && Below(2) == 0)
                c = c.isUpper() ? c.toLower() : c.toUpper();
        }
        return key;
    }

    static std::string Section(const QString& key)
    {
        const qsizetype slash = key.lastIndexOf(u'/');
        return slash < 0 ? std::string() : key.left(slash).replace(u'/', u'\\').toStdString();
    }

    static std::string Name(const QString& key)
    {
        return key.mid(key.lastIndexOf(u'/') + 1).toStdString();
    }

    // The keys of settings that fold as key does, in QSettings' order.
    static QStringList Spellings(const QSettings& settings, const QString& key)
    {
        QStringList found;
        for (const QString& held : settings.allKeys()) {
            if (Folded(held) == Folded(key))
                found.append(held);
        }
        found.sort();
        return found;
    }

    // Removes a value named in any spelling: the first spelling goes, as long as QSettings
    // takes no values below it with it.
    void Remove(IniProfile& profile, QSettings& settings, const QString& twin)
    {
        if (Unheld(twin))
            return;
        const QString first = Spellings(settings, twin).value(0);
        for (const QString& held : settings.allKeys()) {
            if (held.startsWith(first + u'/'))
                return;
        }
        profile.DeleteValue(Section(twin), Name(twin));
        removed_.append(twin);
        if (!first.isEmpty()) // QSettings takes "" for every key
            settings.remove(first);
    }

    std::string MakeOne(IniProfile& profile, QSettings& settings, const QStringList& keys,
                        std::string& what)
    {
        static constexpr std::string_view kNames[] = {"Name", "name", "Login", "LOGIN", "Gain"};
        const QString key = keys.isEmpty() ? QStringLiteral("Devices/10_0_0_1/Name")
                                           : keys[Below(static_cast<int>(keys.size()))];
        switch (Below(6)) {
        case 0: { // a section removed in another spelling, with all below it
            const QStringList parts = key.split(u'/');
            if (parts.size() < 2)
                break;
            const QString section =
                Twin(parts.mid(0, 1 + Below(static_cast<int>(parts.size()) - 1)).join(u'/'));
            what = "removing the section " + section.toStdString();
            profile.DeleteSection(QString(section).replace(u'/', u'\\').toStdString());
            for (const QString& held : settings.allKeys()) {
                if (!Folded(held).startsWith(Folded(section) + u'/'))
                    continue;
                if (LookedUpAsItStands(held.toStdString()))
                    settings.remove(held);
                else
                    unheld_.append(held); // which QSettings looks up as another key
            }
            return {};
        }
        case 1: { // a value removed in another spelling: the first spelling goes
            what = "removing " + key.toStdString();
            Remove(profile, settings, Twin(key));
            return {};
        }
        case 2: { // the values of a section in one spelling, one by one, in other spellings,
                  // and one written there again, or beside them
            const QStringList parts = key.split(u'/');
            if (parts.size() < 2)
                break;
            const QString section =
                parts.mid(0, 1 + Below(static_cast<int>(parts.size()) - 1)).join(u'/') + u'/';
            for (const QString& held : keys) {
                if (held.startsWith(section))
                    Remove(profile, settings, Twin(held));
            }
            const std::string differs = ReadApart(profile, settings);
            if (!differs.empty()) {
                what = "removing the values of " + section.toStdString();
                return differs;
            }
            return Write(profile, settings,
                         Twin(Below(2) == 0 ? key : section + QString::fromStdString(Name(key))),
                         what);
        }
        default:
            break;
        }
        // A value written: in another spelling of its key, again after its removal, or beside a
        // key under a name of its own.
        QString twin = Twin(key);
        if (!removed_.isEmpty() && Below(3) == 0)
            twin = Twin(removed_[Below(static_cast<int>(removed_.size()))]);
        else if (Below(2) == 0)
            twin = twin.left(twin.lastIndexOf(u'/') + 1) +
                   QString::fromStdString(std::string(kNames[Below(std::size(kNames))]));
        return Write(profile, settings, twin, what);
    }

    std::string Write(IniProfile& profile, QSettings& settings, const QString& twin,
                      std::string& what)
    {
        static constexpr std::string_view kTexts[] = {"Desk", "", "a b", "1"};
        const std::string text(kTexts[Below(std::size(kTexts))]);
        what = "writing " + twin.toStdString() + "=" + text;
        if (Unheld(twin))
            return {};
        const QStringList spellings = Spellings(settings, twin);
        profile.WriteString(Section(twin), Name(twin), text);
        if (!spellings.isEmpty()) {
            settings.setValue(spellings[0], Q(text));
            held_.append(spellings[0]);
            return {};
        }
        // A key no spelling of which is held: the profile picks the spelling of its sections.
        QStringList added;
        for (const QString& held : KeysIn(files_, profile.Take().contents)) {
            if (!read_.contains(held))
                added.append(held);
        }
        if (added.size() != 1 || Folded(added[0]) != Folded(twin))
            return "the profile added " + Shown(added.join(u'|'));
        settings.setValue(added[0], Q(text));
        held_.append(added[0]);
        return {};
    }

    // What the profile reads, from the file it writes, and what QSettings holds: the keys, in
    // order.
    struct KeyLists
    {
        std::string contents;               // the profile's
        std::unique_ptr<QSettings> written; // reading contents
        QStringList ours;
        QStringList theirs;
    };

    KeyLists Read(const IniProfile& profile, const QSettings& settings)
    {
        KeyLists read;
        read.contents = profile.Take().contents;
        read.written = std::make_unique<QSettings>(files_.Put(read.contents), QSettings::IniFormat);
        const auto held = [this](const QSettings& from) {
            QStringList keys;
            for (const QString& key : from.allKeys()) {
                if (!unheld_.contains(key))
                    keys.append(key);
            }
            keys.sort();
            return keys;
        };
        read.ours = held(*read.written);
        read.theirs = held(settings);
        read_ = read.written->allKeys();
        return read;
    }

    // How the profile and settings read their values unlike; empty when alike.
    std::string ReadApart(const IniProfile& profile, const QSettings& settings)
    {
        const KeyLists read = Read(profile, settings);
        const std::string& contents = read.contents;
        const QSettings& written = *read.written;
        if (read.ours != read.theirs)
            return "keys " + Shown(read.ours.join(u'|')) + " against " +
                   Shown(read.theirs.join(u'|')) + "\nwritten:\n" + contents;
        for (const QString& key : read.theirs) {
            if (!Addressable(key) || !held_.contains(key))
                continue;
            const QVariant value = settings.value(key);
            if (written.value(key) != value)
                return "at " + key.toStdString() + ": " + Shown(written.value(key).toString()) +
                       " against " + Shown(value.toString()) + "\nwritten:\n" + contents;
            // Read by the profile in any spelling: the first spelling's value.
            const QString twin = Twin(key);
            if (!profile.HasValue(Section(twin), Name(twin)))
                return twin.toStdString() + " not found by the profile";
            if (value.typeId() == QMetaType::QString && Spellings(settings, key).value(0) == key &&
                Q(profile.GetString(Section(twin), Name(twin), "?")) != AsHeld(value.toString()))
                return twin.toStdString() + " read by the profile as " +
                       profile.GetString(Section(twin), Name(twin), "?");
        }
        return {};
    }

    Files& files_;
    std::mt19937_64 random_;
    QStringList removed_;
    QStringList unheld_;
    QStringList held_;
    qsizetype unheldBefore_ = 0;
    QStringList read_; // the keys of the profile's file, as last read
};

// How the program and QSettings part on a file; empty when they do not.
std::string Check(Files& files, const std::string& file, std::uint64_t writesSeed)
{
    // Read alike.
    IniValues values = ParseIniFile(file);
    std::string differs = ReadAlike(files, file, values);
    if (!differs.empty())
        return "reading: " + differs;

    // What the program writes of what it read reads the same (each key that the form can hold).
    values.EraseIf([](std::string_view key) { return !IsStableIniKey(key); });
    const std::string written = FormatIniFile(values);
    differs = ReadAlike(files, written, values);
    if (!differs.empty())
        return "reading what was written: " + differs + "\nwritten:\n" + written;

    // Values written through the profile read as written.
    IniProfile profile(file);
    const auto expected = ProfileWrites(writesSeed).Into(profile);
    const std::string contents = profile.Take().contents;
    const QSettings settings(files.Put(contents), QSettings::IniFormat);
    for (const auto& [key, value] : expected) {
        const QVariant read = settings.value(key);
        if (read != value || read.typeId() != value.typeId())
            return "written through the profile at " + key.toStdString() + ": " +
                   Shown(value.toString()) + " read as " + Shown(read.toString()) + "\nwritten:\n" +
                   contents;
    }
    differs = ReadAlike(files, contents, ParseIniFile(contents));
    if (!differs.empty())
        return "reading the profile's file: " + differs;

    // Changes through both, from the same values: QSettings told the values written above.
    // The file it writes is held against the program's where they wrote alike before.
    const QString path = files.Put(file);
    QSettings changed(path, QSettings::IniFormat);
    for (const auto& [key, value] : expected)
        changed.setValue(key, value);
    changed.sync();
    const bool writtenAlike = Contents(path) == contents;
    Changes changes(files, writesSeed);
    differs = changes.Make(profile, changed, file, expected);
    if (!differs.empty())
        return "changing: " + differs;
    if (!writtenAlike || !changes.WriteAlike())
        return {};
    changed.sync();
    if (Contents(path) != profile.Take().contents)
        return "writing the changes:\n" + profile.Take().contents + "\nagainst QSettings':\n" +
               Contents(path);
    return {};
}

// The smallest file found that still shows a difference: lines, then bytes, left out while it
// stays.
std::string Shrunk(std::string file, const std::function<bool(const std::string&)>& differs)
{
    const auto leaveOut = [&](auto&& pieceEnd) {
        for (std::size_t start = 0; start < file.size();) {
            const std::size_t end = pieceEnd(start);
            std::string shorter = file;
            shorter.erase(start, end - start);
            if (differs(shorter))
                file = std::move(shorter);
            else
                start = end;
        }
    };
    leaveOut([&](std::size_t start) {
        const std::size_t end = file.find('\n', start);
        return end == std::string::npos ? file.size() : end + 1;
    });
    leaveOut([](std::size_t start) { return start + 1; });
    return file;
}

std::string Escaped(const std::string& file)
{
    std::string out;
    for (const char c : file) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n\n";
        } else if (byte < 0x20 || byte >= 0x7F) {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

TEST(SettingsFormat, RandomFilesReadAndWriteAsQSettingsReadsThem)
{
    const std::uint64_t seed = Seed();
    std::cout << "seed " << seed << " (LUMO_SEED sets another)\n";
    Files files;
    test::RandomSettingsFile maker(seed);
    std::mt19937_64 writesSeeds(seed);
    for (int i = 0; i < kFiles; ++i) {
        const std::string file = maker.Next();
        const std::uint64_t writesSeed = writesSeeds();
        const std::string differs = Check(files, file, writesSeed);
        if (differs.empty())
            continue;
        const std::string smallest = Shrunk(file, [&](const std::string& shorter) {
            return !Check(files, shorter, writesSeed).empty();
        });
        FAIL() << "seed " << seed << ", file " << i << ": " << Check(files, smallest, writesSeed)
               << "\nthe smallest file that shows it, escaped:\n"
               << Escaped(smallest);
    }
}

} // namespace
} // namespace lumo::testing
