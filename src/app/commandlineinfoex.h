#pragma once
// The command line: flags begin with "/" or "-"; a plain word right after a flag is that
// flag's value. Option names are matched exactly ("l" is not "L").
#include <map>

#include <QString>
#include <QStringList>

namespace lumo {

class CCommandLineInfoEx
{
public:
    // Option names used by the program.
    static constexpr char16_t kNoLogo[] = u"nologo";
    static constexpr char16_t kLanguage[] = u"l";
    static constexpr char16_t kLanguageAlternative[] = u"L";

    CCommandLineInfoEx() = default;

    // Every argument after the program's name.
    void Parse(const QStringList& arguments);
    void ParseParam(const QString& parameter, bool isFlag, bool isLast);

    bool GetOption(const QString& name, QString& value) const;
    bool HasOption(const QString& name) const;
    // The standard reading: "nologo" in any case turns the splash off.
    bool ShowSplash() const { return showSplash_; }
    // The value of "l", else of "L"; empty when neither is given.
    QString GetLanguageOption() const;

private:
    std::map<QString, QString> options_;
    QString lastFlag_;
    bool showSplash_ = true;
};

} // namespace lumo
