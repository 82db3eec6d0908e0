#include "app/apphelp.h"

#include <QDesktopServices>
#include <QUrl>

#include "app/languagepack.h"
#include "controls/loadqstring.h"
#include "res/stringids.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

constexpr std::uint32_t kFirstTopicId = 0x20000;
constexpr std::uint32_t kLastTopicId = 0x2FFFF;

// Replaces the first placeholder of the form % + conversion with value.
void ReplacePlaceholder(QString& text, QLatin1String placeholder, const QString& value)
{
    const qsizetype at = text.indexOf(placeholder);
    if (at >= 0)
        text.replace(at, placeholder.size(), value);
}

} // namespace

std::uint32_t HelpStyleFor(std::uint32_t helpId)
{
    return helpId >= kFirstTopicId && helpId <= kLastTopicId ? kHelpStyleContext : kHelpStylePopup;
}

HelpDecision FilterHelpRequest(std::uint32_t helpId, std::uint32_t command, bool popupHelpId,
                               bool launchHelp)
{
    HelpDecision decision;
    if (command == kHelpCommandFinder || command == kHelpCommandHelpOnHelp) {
        decision.launch = launchHelp;
        decision.contents = true;
        return decision;
    }
    decision.style = HelpStyleFor(helpId);
    decision.showId = popupHelpId;
    decision.launch = helpId != 0 && launchHelp;
    return decision;
}

QString HelpIdMessage(std::uint32_t helpId, std::uint32_t style)
{
    QString text = LoadQString(IDS_HELP_ID_STYLE);
    ReplacePlaceholder(text, QLatin1String("%lx"), QString::number(helpId, 16));
    ReplacePlaceholder(text, QLatin1String("%u"), QString::number(style));
    return text;
}

bool ShowHelpPages(const QString& programDirectory, std::uint32_t helpId, bool contents)
{
    const QString index = FindProgramFile(QStringLiteral("help/index.html"),
                                          ProgramDataDirectories(programDirectory));
    if (index.isEmpty())
        return false;
    QUrl url = QUrl::fromLocalFile(index);
    if (!contents)
        url.setFragment(QString::number(helpId, 16));
    return QDesktopServices::openUrl(url);
}

} // namespace lumo
