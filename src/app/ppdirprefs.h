#pragma once
// Preferences, Directories page: where the catalog, the setup files and the firmware images
// live, each typed, pasted (without the blanks and line end around it) or chosen with a folder
// prompt. The user cannot leave the page while a text is empty or names no existing directory.
#include <array>

#include "app/ppprefpage.h"

class QLineEdit;
class QToolButton;

namespace lumo {

class CPPDirPrefs final : public CPPPrefPage
{
    Q_OBJECT

public:
    static constexpr int kIndex = 3;
    static constexpr std::uint32_t kTemplateId = 215;
    static constexpr int kDirectoryCount = 3;
    // Catalog, setup files, firmware files, in the order of the checks.
    static constexpr std::array<int, kDirectoryCount> kFieldIds{1031, 1032, 1033};
    static constexpr std::array<int, kDirectoryCount> kBrowseIds{1041, 1042, 1043};
    static constexpr int kMaxPath = 260;
    // Room for a usual path without scrolling, in characters of the field's font.
    static constexpr int kFieldChars = 48;

    explicit CPPDirPrefs(CLumSettings& settings);

    QLineEdit* GetField(int index) const { return fields_.at(index); }
    QToolButton* GetBrowseButton(int index) const { return browse_.at(index); }

    bool OnKillActive() override;
    bool OnApply() override;

private:
    void Browse(int index);

    std::array<QLineEdit*, kDirectoryCount> fields_{};
    std::array<QToolButton*, kDirectoryCount> browse_{};
};

} // namespace lumo
