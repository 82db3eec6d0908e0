/*
 * Holds the ids of a sheet's page and gives the page protocol neutral defaults: a page that
 * overrides nothing lets the user leave and applies with success.
 */
#include "controls/helppage.h"

#include "controls/helpservice.h"
#include "controls/loadqstring.h"
#include "controls/noticetarget.h"

namespace lumo {

CHelpPage::CHelpPage(std::uint32_t templateId, std::uint32_t captionId, QWidget* parent)
    : QWidget(parent), m_templateId(templateId), m_captionId(captionId)
{
    MarkNoticeTarget(this);
}

CHelpPage::~CHelpPage() = default;

std::uint32_t CHelpPage::GetHelpId() const
{
    return m_templateId | HID_BASE_RESOURCE;
}

// CHelpSheet::AddPage reads this once, so a page without a caption id needs its window title set
// before it is added.
QString CHelpPage::GetCaption() const
{
    return m_captionId != 0 ? LoadQString(m_captionId) : windowTitle();
}

void CHelpPage::OnSetActive() {}

bool CHelpPage::OnKillActive()
{
    return true;
}

bool CHelpPage::OnApply()
{
    return true;
}

void CHelpPage::OnCancel() {}

} // namespace lumo
