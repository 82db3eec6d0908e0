#pragma once
// Language packs: "lumres<locale>.txt", a UTF-8 text file beside the program or in the XDG data
// directories, whose lines "identifier=text" replace texts of the string table (text 2005
// names the language); res/languagepackreader.h reads the lines.
#include <cstdint>

#include <QString>
#include <QStringList>

#include "res/languagepackreader.h"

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
// False, with the reason in error, when the file cannot be read, is not a regular file (a FIFO
// is never waited on), or is larger than kMaxLanguagePackBytes.
bool LoadLanguagePack(const QString& path, LanguagePack& pack, QString& error);

} // namespace lumo
