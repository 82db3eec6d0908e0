/*
 * Holds what the preference pages share: check boxes bound to settings through pairs of member
 * function pointers. AddChecks builds the boxes from the getters and remembers each binding; a
 * derived page later calls WriteCheck or WriteChecks, which pass the box states to the setters and
 * report whether a value changed.
 */
#include "app/ppprefpage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include "app/pspreferences.h"
#include "controls/controlid.h"
#include "controls/loadqstring.h"

namespace lumo {

CPPPrefPage::CPPPrefPage(int index, std::uint32_t templateId, std::uint32_t captionId,
                         CLumSettings& settings)
    : CHelpPage(templateId, captionId), index_(index), settings_(settings)
{
    auto* page = new QVBoxLayout(this);
    // This stretch stays last because AddGroup inserts at position 0, which also means that a
    // second group would land above the first.
    page->addStretch();
}

void CPPPrefPage::OnSetActive()
{
    CPSPreferences::SetLastPage(index_);
    CHelpPage::OnSetActive();
}

QVBoxLayout* CPPPrefPage::AddGroup(std::uint32_t titleId)
{
    auto* group = new QGroupBox(LoadQString(titleId));
    SetControlId(group, IDC_STATIC);
    // The cast relies on the QVBoxLayout set in the constructor, so a derived page must not
    // install another kind of layout.
    auto* page = static_cast<QVBoxLayout*>(layout());
    page->insertWidget(0, group);
    return new QVBoxLayout(group);
}

void CPPPrefPage::AddChecks(std::uint32_t groupTitleId, std::initializer_list<CheckSetting> checks)
{
    QVBoxLayout* group = AddGroup(groupTitleId);
    for (const CheckSetting& setting : checks) {
        auto* box = new QCheckBox(LoadQString(setting.textId));
        SetControlId(box, setting.controlId);
        box->setChecked((settings_.*setting.get)());
        group->addWidget(box);
        checks_.push_back({setting, box});
    }
}

const CPPPrefPage::Check* CPPPrefPage::FindCheck(int controlId) const
{
    for (const Check& check : checks_) {
        if (check.setting.controlId == controlId)
            return &check;
    }
    return nullptr;
}

bool CPPPrefPage::IsChecked(int controlId) const
{
    const Check* check = FindCheck(controlId);
    return check && check->box->isChecked();
}

bool CPPPrefPage::WriteCheck(int controlId)
{
    const Check* check = FindCheck(controlId);
    // An id that AddChecks never registered writes nothing and returns false, just like an
    // unchanged value.
    return check && (settings_.*check->setting.set)(check->box->isChecked());
}

bool CPPPrefPage::WriteChecks()
{
    bool changed = false;
    // The |= runs each setter even after a change was found; a short-circuiting || would leave
    // later boxes unsaved.
    for (const Check& check : checks_)
        changed |= (settings_.*check.setting.set)(check.box->isChecked());
    return changed;
}

} // namespace lumo
