#pragma once
// Preferences, Devices page: connecting on selection and the device page sections hidden.
#include "app/ppprefpage.h"

namespace lumo {

class CPPDevPrefs final : public CPPPrefPage
{
    Q_OBJECT

public:
    static constexpr int kIndex = 1;
    static constexpr std::uint32_t kTemplateId = 214;
    static constexpr int IDC_AUTO_CONNECT = 1208;
    static constexpr int IDC_HIDE_SNMP = 1209;
    static constexpr int IDC_HIDE_AUTH_TABLE = 1210;

    explicit CPPDevPrefs(CLumSettings& settings);

    bool OnApply() override;
};

} // namespace lumo
