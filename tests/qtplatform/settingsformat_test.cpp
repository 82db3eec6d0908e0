// The settings file's form held against QSettings itself on random files (randomsettingsfile.h):
// what the program reads from a file is what QSettings reads from it, key by key and value by
// value; and what the program writes (the values it read, and values written through its
// profile) QSettings reads back as those values.
//
// The files come from a seed, printed, that LUMO_SEED sets; a difference is shown with the
// smallest file (lines, then bytes, taken away while it stays) that still shows it.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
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

class Files
{
public:
    // A file of its own for each reading, so that no reading finds what QSettings keeps of an
    // earlier one.
    QString Put(std::string_view contents)
    {
        const fs::path path = dir_.Path() / ("s" + std::to_string(count_++) + ".ini");
        std::ofstream(path, std::ios::binary) << contents;
        return QString::fromStdString(path.string());
    }

private:
    test::ScratchDirectory dir_{"settings-format"};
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
    return differs.empty() ? std::string() : "reading the profile's file: " + differs;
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
