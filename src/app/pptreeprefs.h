#pragma once
// Preferences, Catalog page: how the catalog tree labels devices and which branches it shows.
// Leaving it with no branch shown asks first, since the catalog would be empty.
#include "app/ppprefpage.h"

namespace lumo {

class CPPTreePrefs final : public CPPPrefPage
{
    Q_OBJECT

public:
    static constexpr int kIndex = 0;
    static constexpr std::uint32_t kTemplateId = 216;
    static constexpr int IDC_USE_DESCRIPTIONS = 1208;
    static constexpr int IDC_SHOW_ALL_DEVICES = 1209;
    static constexpr int IDC_SHOW_BY_DEVICE_TYPE = 1210;
    static constexpr int IDC_SHOW_COLLECTIONS = 1211;

    explicit CPPTreePrefs(CLumSettings& settings);

    bool OnKillActive() override;
    bool OnApply() override;
};

} // namespace lumo
