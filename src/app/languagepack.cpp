#include "app/languagepack.h"

#include <cerrno>
#include <string>
#include <system_error>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "controls/loadqstring.h"
#include "platform/readfile.h"
#include "res/stringids.h"

namespace lumo {
namespace {

constexpr std::uint32_t kChineseTaiwan = 0x0404;
constexpr std::uint32_t kChineseHongKong = 0x0C04;
constexpr std::uint32_t kChineseMacao = 0x1404;
constexpr std::uint32_t kChinesePRC = 0x0804;
constexpr std::uint32_t kChineseSingapore = 0x1004;

// The leading decimal number of text, as the C library reads it ("12abc" is 12, "abc" is 0).
long LeadingNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == u'-' || trimmed[end] == u'+'))
        ++end;
    while (end < trimmed.size() && trimmed[end].isDigit() && trimmed[end].unicode() < 0x80)
        ++end;
    bool ok = false;
    const long value = trimmed.left(end).toLong(&ok);
    return ok ? value : 0;
}

} // namespace

std::uint32_t ChooseLocale(std::uint32_t current, const QString& languageOption)
{
    if (languageOption.isEmpty())
        return current;
    const long chosen = LeadingNumber(languageOption);
    return chosen > 0 && chosen <= 0xFFFF ? static_cast<std::uint32_t>(chosen) : current;
}

std::uint32_t ResourceLocale(std::uint32_t locale)
{
    switch (locale) {
    case kChineseMacao:
    case kChineseHongKong:
        return kChineseTaiwan;
    case kChineseSingapore:
        return kChinesePRC;
    default:
        return locale;
    }
}

QString LanguagePackFileName(std::uint32_t locale)
{
    return QStringLiteral("lumres%1.txt").arg(locale);
}

QStringList ProgramDataDirectories(const QString& programDirectory)
{
    QStringList directories{programDirectory};
    directories += QStandardPaths::standardLocations(QStandardPaths::AppDataLocation);
#ifdef LUMO_DATA_FROM_PROGRAM
    // An installed program also finds the data installed with it under a prefix that is not
    // among the XDG data directories.
    directories +=
        QDir::cleanPath(QDir(programDirectory).filePath(QStringLiteral(LUMO_DATA_FROM_PROGRAM)));
#endif
    directories.removeDuplicates();
    return directories;
}

QString FindProgramFile(const QString& fileName, const QStringList& directories)
{
    for (const QString& directory : directories) {
        // Anything there but a folder is the file: one that cannot be read (a FIFO, say) is
        // refused, and told, by whoever reads it.
        const QFileInfo candidate(QDir(directory), fileName);
        if (candidate.exists() && !candidate.isDir())
            return candidate.filePath();
    }
    return {};
}

bool LoadLanguagePack(const QString& path, LanguagePack& pack, QString& error)
{
    std::string content;
    std::string reason;
    switch (ReadWholeFile(QFile::encodeName(path).toStdString(), kMaxLanguagePackBytes, content,
                          &reason)) {
    case ReadFileResult::Done:
        ParseLanguagePack(content, pack);
        return true;
    case ReadFileResult::Special:
        error = LoadQString(IDS_NOT_A_REGULAR_FILE);
        return false;
    case ReadFileResult::TooLarge:
        error = QStringLiteral("larger than %1 bytes").arg(kMaxLanguagePackBytes);
        return false;
    case ReadFileResult::Missing:
        error = QString::fromStdString(std::system_category().message(ENOENT));
        return false;
    case ReadFileResult::Failed:
        break;
    }
    error = QString::fromStdString(reason);
    return false;
}

} // namespace lumo
