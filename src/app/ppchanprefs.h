#pragma once
// Preferences, Channels page: what the attribute grid lets the user size, and whether the
// keypanel's auxiliary channel is shown.
#include "app/ppprefpage.h"

namespace lumo {

class CPPChanPrefs final : public CPPPrefPage
{
    Q_OBJECT

public:
    static constexpr int kIndex = 2;
    static constexpr std::uint32_t kTemplateId = 218;
    static constexpr int IDC_ALLOW_ROW_HEIGHT = 1208;
    static constexpr int IDC_ALLOW_COLUMN_WIDTH = 1209;
    static constexpr int IDC_HIDE_AUX_CHANNEL = 1210;

    explicit CPPChanPrefs(CLumSettings& settings);

    bool OnApply() override;
};

} // namespace lumo
