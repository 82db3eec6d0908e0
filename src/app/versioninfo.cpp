#include "app/versioninfo.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "app/buildcopyright.h"

namespace lumo {
namespace {

const QString kCopyrightPrefix = QStringLiteral("Copyright ");

} // namespace

bool CVersionInfo::Load(const QString& path)
{
    // Cleared first, so a refused path leaves the object empty instead of holding the values of an
    // earlier Load.
    values_.clear();
    loaded_ = false;
    // Canonical paths resolve symbolic links, so a link to the program counts as the program
    // itself.
    if (!path.isEmpty() &&
        QFileInfo(path).canonicalFilePath() !=
            QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath())
        return false;
    const QString version = QStringLiteral(LUMO_VERSION_TEXT);
    values_ = {{QStringLiteral("ProductVersion"), version},
               {QStringLiteral("FileVersion"), version},
               {QStringLiteral("LegalCopyright"), QStringLiteral(LUMO_COPYRIGHT_TEXT)},
               {QStringLiteral("ProductName"), QStringLiteral("LUMOedit")},
               {QStringLiteral("CompanyName"), QStringLiteral("Rzmyzg")},
               {QStringLiteral("FileDescription"), QStringLiteral("LUMOedit")}};
    loaded_ = true;
    return true;
}

QString CVersionInfo::GetString(const QString& name, std::uint32_t translation) const
{
    // Translation 0 accepts whatever is loaded; any other value must equal kTranslation.
    if (!loaded_ || (translation != 0 && translation != kTranslation))
        return {};
    auto it = values_.find(name);
    return it == values_.end() ? QString() : it->second;
}

QString GetProductVersion()
{
    CVersionInfo info;
    info.Load();
    return info.GetString(QStringLiteral("ProductVersion"));
}

QString GetLegalCopyright()
{
    CVersionInfo info;
    info.Load();
    return info.GetString(QStringLiteral("LegalCopyright"));
}

QString GetBuildDate()
{
    static const QString date = QStringLiteral(LUMO_BUILD_DATE);
    return date;
}

QString CopyrightWithoutPrefix(const QString& copyright)
{
    return copyright.startsWith(kCopyrightPrefix) ? copyright.mid(kCopyrightPrefix.size())
                                                  : copyright;
}

} // namespace lumo
