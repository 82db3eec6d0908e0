// Setup files as the program writes them: a device of every type, under the option and mark
// switches the fuzz target takes from its first byte.
#include <cstdint>
#include <string>

#include "fuzzseeds.h"
#include "model/authentry.h"
#include "model/devicetypes.h"
#include "model/lumdevice.h"
#include "model/setupfilewriter.h"

namespace {

lumo::CLUMDevice SampleDevice(unsigned type)
{
    using namespace lumo;
    CLUMDevice device;
    device.SetType(static_cast<std::uint8_t>(type));
    device.SetChannelCount(static_cast<std::uint16_t>(GetDefaultChannelCount(type)));
    device.SetGPIOCount(static_cast<std::uint16_t>(GetDefaultGPIOCount(type)));
    device.SetPortCount(static_cast<std::uint16_t>(GetDefaultPortCount(type)));
    device.SetCapabilities(GetDefaultCapabilities(type) | SUPPORTS_SNMP);
    device.GetLogin()->SetRights(ACCESS_IN_USE | ACCESS_ADMIN, true);
    device.SetIPAddress(0x0A000001u + type);
    device.SetNetmask(0xFFFFFF00u, true);
    device.SetGateway(0x0A0000FEu, true);
    device.SetDescription("Rack " + std::to_string(type) + " <&> \"quoted\"", true);
    for (unsigned ch = 0; ch < GetDefaultChannelCount(type); ++ch) {
        if (CLUMChannel* channel = device.GetChannel(ch)) {
            channel->SetDescription("Channel " + std::to_string(ch + 1), true);
            channel->SetInputGain(static_cast<std::int8_t>(ch) - 3, true);
        }
    }
    return device;
}

} // namespace

void WriteSeeds()
{
    using namespace lumo;
    // Bits of the first byte: 1, 2, 4 hide the authentication table, the SNMP section and the
    // auxiliary channel; 8 marks what is read as changed; 16 reads without an administrator.
    const std::uint8_t switchSets[] = {0, 1 | 2, 4, 8, 16 | 3};
    for (unsigned type = 0; type < 5; ++type) {
        const CLUMDevice device = SampleDevice(type);
        for (const std::uint8_t switches : switchSets) {
            SetupFileOptions options;
            options.hideAuthTable = (switches & 1) != 0;
            options.hideSnmpConfig = (switches & 2) != 0;
            options.hideAuxChannel = (switches & 4) != 0;
            const std::string text = std::string(1, static_cast<char>(switches)) +
                                     FormatSetupFile(device, options, {"seed", "Jan 01 2000"});
            fuzzseeds::Seed("type" + std::to_string(type) + "_" + std::to_string(switches), text);
        }
    }
}
