#pragma once
// Language packs: "lumres<locale>.txt", a UTF-8 text file beside the program or in the XDG data
// directories, whose lines "identifier=text" replace texts of the string table (text 2005
// names the language). Lines starting with "#" and empty lines are skipped; "\n", "\t" and
// "\\" in a text stand for a line break, a tab and a backslash.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lumo {

// The locale the program runs in: the language option when it reads as a decimal number other
// than 0, else current.
std::uint32_t ChooseLocale(std::uint32_t current, const QString& languageOption);
// Traditional Chinese of Hong Kong and Macao share Taiwan's pack, Singapore's the PRC's.
std::uint32_t ResourceLocale(std::uint32_t locale);
QString LanguagePackFileName(std::uint32_t locale);
// Where the program's data files (language packs, help, release notes) are looked for: the
// program's directory, then the program's XDG data directories, then the data directory the
// program was installed with.
QStringList ProgramDataDirectories(const QString& programDirectory);
// The path of fileName in the first directory that holds it; empty when none does.
QString FindProgramFile(const QString& fileName, const QStringList& directories);

struct LanguagePack
{
    std::map<std::uint32_t, std::string> texts;
    // Lines (counted from 1) that were neither a text, a comment nor empty.
    std::vector<int> badLines;
};

void ParseLanguagePack(const QByteArray& content, LanguagePack& pack);
// False, with the reason in error, when the file cannot be read.
bool LoadLanguagePack(const QString& path, LanguagePack& pack, QString& error);

} // namespace lumo
