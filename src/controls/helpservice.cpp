/*
 * Passes each help request to one replaceable handler, which at first is the one that records it.
 */
#include "controls/helpservice.h"

#include <utility>

#include <QTimer>
#include <QWhatsThis>

namespace lumo {
namespace {

std::vector<HelpRequest>& Recorded()
{
    static std::vector<HelpRequest> requests;
    return requests;
}

void Record(std::uint32_t helpId, std::uint32_t command)
{
    Recorded().push_back({helpId, command});
}

// Built on first use, so it is ready even for a caller that runs during static initialization.
AppHelpHandler& Handler()
{
    static AppHelpHandler handler = Record;
    return handler;
}

} // namespace

void AppWinHelp(std::uint32_t helpId, std::uint32_t command)
{
    Handler()(helpId, command);
}

void SetAppHelpHandler(AppHelpHandler handler)
{
    // Calling an empty std::function throws, so the stored handler must never be empty.
    Handler() = handler ? std::move(handler) : AppHelpHandler(Record);
}

const std::vector<HelpRequest>& RecordedHelpRequests()
{
    return Recorded();
}

void ClearRecordedHelpRequests()
{
    Recorded().clear();
}

bool AppHelpMode()
{
    return QWhatsThis::inWhatsThisMode();
}

void EndAppHelpMode()
{
    QTimer::singleShot(0, [] {
        // Asked again because the mode may have ended before the timer fires.
        if (QWhatsThis::inWhatsThisMode())
            QWhatsThis::leaveWhatsThisMode();
    });
}

} // namespace lumo
