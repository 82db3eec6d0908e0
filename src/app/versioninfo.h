#pragma once
// The program's version information as the build gives it: "ProductVersion", "FileVersion",
// "LegalCopyright", "ProductName", "CompanyName" and "FileDescription" in one translation
// (U.S. English, Unicode).
#include <cstdint>
#include <map>

#include <QString>

namespace lumo {

class CVersionInfo
{
public:
    static constexpr std::uint32_t kTranslation = 0x040904B0;

    // An empty path or the program's own file loads the program's information; other files
    // carry none on this platform.
    bool Load(const QString& path = {});
    bool IsLoaded() const { return loaded_; }
    std::uint32_t GetTranslation() const { return loaded_ ? kTranslation : 0; }
    // Empty when nothing is loaded, the value is missing or the translation is another.
    QString GetString(const QString& name, std::uint32_t translation = 0) const;

private:
    bool loaded_ = false;
    std::map<QString, QString> values_;
};

QString GetProductVersion();
QString GetLegalCopyright();
// The day the program was built: "Mmm dd yyyy".
QString GetBuildDate();
// The copyright as the About box shows it: without a leading "Copyright ".
QString CopyrightWithoutPrefix(const QString& copyright);

} // namespace lumo
