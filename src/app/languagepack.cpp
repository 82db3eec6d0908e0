#include "app/languagepack.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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

std::string Unescape(QByteArrayView text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const char next = text[++i];
        switch (next) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            out += '\\';
            out += next;
            break;
        }
    }
    return out;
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
    directories += QDir::cleanPath(QDir(programDirectory).filePath(
        QStringLiteral(LUMO_DATA_FROM_PROGRAM)));
#endif
    directories.removeDuplicates();
    return directories;
}

QString FindProgramFile(const QString& fileName, const QStringList& directories)
{
    for (const QString& directory : directories) {
        const QFileInfo candidate(QDir(directory), fileName);
        if (candidate.isFile())
            return candidate.filePath();
    }
    return {};
}

void ParseLanguagePack(const QByteArray& content, LanguagePack& pack)
{
    QByteArrayView rest(content);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    int lineNumber = 0;
    while (!rest.isEmpty()) {
        ++lineNumber;
        const qsizetype end = rest.indexOf('\n');
        QByteArrayView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.trimmed().startsWith('#'))
            continue;
        const qsizetype equals = line.indexOf('=');
        bool ok = false;
        const std::uint32_t id =
            equals > 0 ? line.first(equals).trimmed().toByteArray().toUInt(&ok, 10) : 0;
        if (!ok) {
            pack.badLines.push_back(lineNumber);
            continue;
        }
        pack.texts[id] = Unescape(line.sliced(equals + 1));
    }
}

bool LoadLanguagePack(const QString& path, LanguagePack& pack, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    ParseLanguagePack(file.readAll(), pack);
    return true;
}

} // namespace lumo
