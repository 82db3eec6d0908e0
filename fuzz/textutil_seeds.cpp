// Texts as the program writes them: addresses and address keys, drop-list choice texts with
// values, capability settings, numbers with units and Windows-1252 text.
#include <cstdint>
#include <string>

#include "fuzzseeds.h"
#include "model/devicetypes.h"
#include "model/ipaddress.h"
#include "model/textutil.h"
#include "platform/textcodec.h"

// The seeds follow the shapes the fuzz target reads: bare addresses, lists of lines, and a name
// and a value with a separator between them.
void WriteSeeds()
{
    using namespace lumo;
    using fuzzseeds::Seed;
    int n = 0;
    // The counter runs on across the kinds, so the names go address0, key1, address2 and no two
    // match.
    const auto next = [&n](const char* kind) { return std::string(kind) + std::to_string(n++); };
    for (const std::uint32_t address : {0u, 0x7F000001u, 0x0A0000FEu, 0xC0A80164u, 0xFFFFFFFFu}) {
        Seed(next("address"), FormatIPAddress(address));
        Seed(next("key"), FormatAddressKey(address));
    }
    Seed(next("pairs"), std::string("low\r1\nhigh\r2\n"));
    Seed(next("pairs"), std::string("red\ngreen\nblue\n"));
    for (const CapabilityName& capability : CapabilityNames) {
        Seed(next("capability"), std::string(capability.name) + "=1");
        // The target cuts at the first zero byte or '=', so both separators get a seed. The zero
        // byte is built by count because a "\0" literal would append nothing.
        Seed(next("capability"), std::string(capability.name) + std::string(1, '\0') + "0");
    }
    Seed(next("number"), FormatUnsigned(4294967295u, "ms"));
    Seed(next("number"), FormatMsRange(20, 2000, "ms"));
    Seed(next("number"), std::string("-2147483648"));
    Seed(next("cp1252"), Utf8ToCp1252("R\xC3\xA9seau \xE2\x82\xAC 5"));
}
