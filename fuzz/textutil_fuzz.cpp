// Address text, drop-list texts, capability names and Windows-1252 text as they arrive from
// files and devices.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "model/devicetypes.h"
#include "model/ipaddress.h"
#include "model/textutil.h"
#include "platform/numtext.h"
#include "platform/textcodec.h"

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lumo;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    std::string text(input);
    const std::uint32_t address = ParseIPAddress(text);
    if (input.empty()) {
        Require(address == 0 && text == "0.0.0.0");
    } else if (address != kInvalidIPAddress) {
        // An accepted address formats back to text that parses to the same address.
        Require(ParseIPAddress(FormatIPAddress(address)) == address);
        Require(address == 0 || !FormatAddressKey(address).empty());
    }

    std::vector<std::string> names;
    std::vector<std::string> values;
    const bool pairs = SplitPairs(input, names, values);
    Require(names.size() == values.size());
    Require(!pairs || !names.empty());
    (void)FindStringInList(names, input);

    // Split the input into a name and a value at the first zero byte or '='.
    const std::size_t cut = input.find_first_of(std::string_view("\0=", 2));
    const std::string name(input.substr(0, cut));
    const std::string value(cut == std::string_view::npos ? "" : input.substr(cut + 1));
    const char* found = FindCapabilityName(name);
    std::uint32_t flags = static_cast<std::uint32_t>(size) * 0x9E3779B9u;
    const std::uint32_t before = flags;
    SetCapabilityFlag(found, value.c_str(), flags);
    Require(found || flags == before);
    Require(((flags ^ before) & ~0x1Fu) == 0);
    SetCapabilityFlag(std::string_view(name), std::string_view(value), flags);

    const std::string utf8 = Cp1252ToUtf8(input);
    Require(Utf8ToCp1252(utf8) == input); // every byte maps to a character and back
    const std::string bytes = Utf8ToCp1252(input);
    Require(bytes.size() <= input.size());
    (void)Utf8Length(input);

    // Numbers from files and fields: the lenient forms never fail, the strict ones agree.
    (void)TextToInt(input);
    (void)TextToInt64(input);
    (void)TextToDouble(input);
    long long strict = 0;
    if (ParseInt(input, strict))
        Require(TextToInt64(input) == strict);
    return 0;
}
