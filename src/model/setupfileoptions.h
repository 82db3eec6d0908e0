#pragma once
// What the program's settings and build decide about a setup file. The core takes them as
// values so it depends neither on the settings record nor on the start-up code.
#include <string_view>

#include "model/lumsettings.h"

namespace lumo {

struct SetupFileOptions
{
    // "HideAuthTable" and "HideSNMPConfig": the user table and the SNMP block are neither
    // written nor applied while these are on (their default).
    bool hideAuthTable = true;
    bool hideSnmpConfig = true;
    // "HideLUMOWrenAuxChannel": a keypanel is written without its auxiliary channel.
    bool hideAuxChannel = false;
};

// The texts of the file's "Created with" and "Build Date" comments.
struct SetupFileStamp
{
    std::string_view versionText;
    std::string_view buildDate;
};

inline SetupFileOptions SetupFileOptionsFrom(const CLumSettings& settings)
{
    SetupFileOptions options;
    options.hideAuthTable = settings.IsHideAuthTable();
    options.hideSnmpConfig = settings.IsHideSNMPConfig();
    options.hideAuxChannel = settings.GetHideLUMOWrenAuxChannel();
    return options;
}

} // namespace lumo
