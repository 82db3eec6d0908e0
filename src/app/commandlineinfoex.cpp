/*
 * Turns the argument list into a map from option name to value in one pass. The last flag seen is
 * carried from argument to argument, so that a plain word can become its value: "/l de" ends as l
 * = "de", while "/x" alone stays at "TRUE".
 */
#include "app/commandlineinfoex.h"

namespace lumo {
namespace {

const QString kFlagValue = QStringLiteral("TRUE");

bool IsFlag(const QString& argument)
{
    // A lone "/" or "-" counts as a plain word, so it can be a flag's value.
    return argument.size() > 1 && (argument.front() == u'/' || argument.front() == u'-');
}

} // namespace

void CCommandLineInfoEx::Parse(const QStringList& arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const bool flag = IsFlag(argument);
        ParseParam(flag ? argument.mid(1) : argument, flag, i + 1 == arguments.size());
    }
}

void CCommandLineInfoEx::ParseParam(const QString& parameter, bool isFlag, bool /*isLast*/)
{
    if (isFlag) {
        options_[parameter] = kFlagValue;
        lastFlag_ = parameter;
        if (parameter.compare(QString::fromUtf16(kNoLogo), Qt::CaseInsensitive) == 0)
            showSplash_ = false;
    } else if (!lastFlag_.isEmpty()) {
        options_[lastFlag_] = parameter;
        // One flag takes one value: a second plain word in a row finds no flag waiting and is
        // dropped.
        lastFlag_.clear();
    }
}

bool CCommandLineInfoEx::GetOption(const QString& name, QString& value) const
{
    auto it = options_.find(name);
    if (it == options_.end())
        return false;
    value = it->second;
    return true;
}

bool CCommandLineInfoEx::HasOption(const QString& name) const
{
    return options_.count(name) != 0;
}

QString CCommandLineInfoEx::GetLanguageOption() const
{
    QString value;
    if (GetOption(QString::fromUtf16(kLanguage), value) ||
        GetOption(QString::fromUtf16(kLanguageAlternative), value))
        return value;
    return {};
}

} // namespace lumo
