/*
 * Sorts help requests and shows their outcome. FilterHelpRequest turns an identifier and a command
 * into a decision, and NoHelpMessage words its text from that same decision. ShowHelpNotice puts
 * texts into one reused message box, while ShowHelpPages opens the installed pages at their start
 * or at a topic. The box is the one state kept between calls.
 */
#include "app/apphelp.h"

#include <QDesktopServices>
#include <QPointer>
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

// Both bounds belong to the topic range: 0x20000 and 0x2FFFF give the context style, while a
// pane's 0x1006F gives the popup style.
std::uint32_t HelpStyleFor(std::uint32_t helpId)
{
    return helpId >= kFirstTopicId && helpId <= kLastTopicId ? kHelpStyleContext : kHelpStylePopup;
}

HelpDecision FilterHelpRequest(std::uint32_t helpId, std::uint32_t command, bool popupHelpId,
                               bool launchHelp)
{
    HelpDecision decision;
    // These commands ask for help as a whole, so the identifier is ignored, even 0, and style and
    // showId keep their defaults.
    if (command == kHelpCommandFinder || command == kHelpCommandHelpOnHelp) {
        decision.launch = launchHelp;
        decision.contents = true;
        return decision;
    }
    decision.style = HelpStyleFor(helpId);
    decision.showId = popupHelpId;
    // Identifier 0 does not launch help, yet showId can still be set for it.
    decision.launch = helpId != 0 && launchHelp;
    return decision;
}

QString HelpIdMessage(std::uint32_t helpId, std::uint32_t style)
{
    // The text carries printf-style placeholders, which QString::arg would not fill. The
    // identifier goes in as hexadecimal, the style as decimal.
    QString text = LoadQString(IDS_HELP_ID_STYLE);
    ReplacePlaceholder(text, QLatin1String("%lx"), QString::number(helpId, 16));
    ReplacePlaceholder(text, QLatin1String("%u"), QString::number(style));
    return text;
}

QString NoHelpMessage(std::uint32_t helpId, const HelpDecision& decision)
{
    if (decision.contents)
        return LoadQString(IDS_NO_HELP_CONTENTS);
    const std::uint32_t textId =
        decision.style == kHelpStyleContext ? IDS_NO_HELP_WINDOW : IDS_NO_HELP_ITEM;
    return LoadQString(textId).arg(QString::number(helpId, 16));
}

void ShowHelpNotice(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                    const QString& detail)
{
    // The pointer clears itself when the box is deleted, so a stale box is not reused. While a box
    // is visible, a further notice replaces its text and icon, and parent is ignored.
    static QPointer<QMessageBox> open;
    // A box that was closed is on its way out: a notice then gets a new one.
    if (!open || !open->isVisible()) {
        open = new QMessageBox(parent);
        open->setAttribute(Qt::WA_DeleteOnClose);
        open->setWindowModality(Qt::ApplicationModal);
        open->setWindowTitle(LoadQString(IDS_LUMOEDIT));
        open->setStandardButtons(QMessageBox::Ok);
    }
    open->setIcon(icon);
    open->setText(text);
    open->setInformativeText(detail);
    // Returns at once instead of waiting for the user to close the box.
    open->show();
    open->raise();
    open->activateWindow();
}

bool ShowHelpPages(const QString& programDirectory, std::uint32_t helpId, bool contents)
{
    const QString index = FindProgramFile(QStringLiteral("help/index.html"),
                                          ProgramDataDirectories(programDirectory));
    if (index.isEmpty())
        return false;
    QUrl url = QUrl::fromLocalFile(index);
    // The page's anchors must be lower-case hexadecimal without a prefix: 0x2006F opens
    // index.html#2006f.
    if (!contents)
        url.setFragment(QString::number(helpId, 16));
    // True means the system accepted the address, not that the topic exists in the page.
    return QDesktopServices::openUrl(url);
}

} // namespace lumo
