#pragma once
// Base of the Preferences pages: a help page that knows its sheet and its place in it, so the
// sheet reopens on the page the user saw last. Each page copies the settings when it is made
// and writes them back only on OK.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "controls/helppage.h"

class QCheckBox;
class QGroupBox;
class QVBoxLayout;

namespace lumo {

class CLumSettings;
class CPSPreferences;

class CPPPrefPage : public CHelpPage
{
    Q_OBJECT

public:
    CPPPrefPage(int index, std::uint32_t templateId, std::uint32_t captionId,
                CLumSettings& settings);

    CPSPreferences* GetPrefSheet() const { return sheet_; }
    void SetPrefSheet(CPSPreferences* sheet) { sheet_ = sheet; }
    int GetIndex() const { return index_; }

    void OnSetActive() override;

protected:
    // A check box of the page and the setting it shows.
    struct CheckSetting
    {
        int controlId;
        std::uint32_t textId;
        bool (CLumSettings::*get)() const;
        bool (CLumSettings::*set)(bool);
    };

    CLumSettings& Settings() const { return settings_; }
    // The page's group box, filling the page from the top; its controls go into the layout.
    QVBoxLayout* AddGroup(std::uint32_t titleId);
    // A group of check boxes, each ticked as its setting is.
    void AddChecks(std::uint32_t groupTitleId, std::initializer_list<CheckSetting> checks);
    bool IsChecked(int controlId) const;
    // Writes the setting of one check box; true when its value changed.
    bool WriteCheck(int controlId);
    // Writes every check box's setting in order; true when any changed.
    bool WriteChecks();

private:
    struct Check
    {
        CheckSetting setting;
        QCheckBox* box;
    };
    const Check* FindCheck(int controlId) const;

    int index_;
    CLumSettings& settings_;
    CPSPreferences* sheet_ = nullptr;
    std::vector<Check> checks_;
};

} // namespace lumo
