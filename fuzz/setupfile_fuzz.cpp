// Feeds arbitrary bytes to the setup-file reader, then writes the device it produced: a file
// may leave counts and indexes that the writer has to stay within.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/authentry.h"
#include "model/lumdevice.h"
#include "model/setupfilereader.h"
#include "model/setupfilewriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lumo;
    if (size == 0)
        return 0;
    // The first byte picks the options and the mark, so every guard is taken both ways.
    const std::uint8_t switches = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    SetupFileOptions options;
    options.hideAuthTable = (switches & 1) != 0;
    options.hideSnmpConfig = (switches & 2) != 0;
    options.hideAuxChannel = (switches & 4) != 0;
    const bool mark = (switches & 8) != 0;

    CLUMDevice device;
    if ((switches & 16) == 0)
        device.GetLogin()->SetRights(ACCESS_IN_USE | ACCESS_ADMIN, true);
    device.SetCapabilities(0x1F);
    if (ReadSetupText(device, text, mark, options)) {
        const std::string written = FormatSetupFile(device, options, {"fuzz", "Jan 01 2000"});
        CLUMDevice again;
        again.GetLogin()->SetRights(ACCESS_IN_USE | ACCESS_ADMIN, true);
        if (!ReadSetupText(again, written, mark, options))
            __builtin_trap(); // what the writer produces must read back
    }
    return 0;
}
