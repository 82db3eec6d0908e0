/*
 * Checks the conversions between a 32-bit address, whose top byte is the first octet, and its
 * dotted text, as well as the form with underscores. Formatting and parsing are run against each
 * other, and a table lists the texts that parsing must refuse. A refusal shows only in the return
 * value, kInvalidIPAddress.
 */
#include "model/ipaddress.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(IPAddress, FormatsDottedDecimal)
{
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0, "0.0.0.0"},
        {0xC0A80001, "192.168.0.1"},
        {0x0A000002, "10.0.0.2"},
        {0xFFFFFFFF, "255.255.255.255"},
        {0x7F000001, "127.0.0.1"},
        {0x01020304, "1.2.3.4"},
        {0x64090A63, "100.9.10.99"},
    };
    for (const auto& [address, text] : cases) {
        EXPECT_EQ(FormatIPAddress(address), text);
        EXPECT_EQ(ParseIPAddress(std::string_view(text)), address) << text;
    }
}

// With three dots the text must be exactly four decimal octets 0 to 255. Leading zeros are
// read as decimal (never octal, as some C runtimes do), and nothing else is accepted: no hex,
// no blanks, no trailing text. Invalid text and the broadcast address give the same value.
TEST(IPAddress, ParsesOnlyFourDecimalOctets)
{
    // An octet may have three digits at most, even when its value is small: 010 reads as 10, but
    // 0001 is refused.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"192.168.0.1", 0xC0A80001},
        {"255.255.255.255", 0xFFFFFFFF},
        {"0.0.0.0", 0},
        {"010.000.000.001", 0x0A000001},
        {"10.0.0", kInvalidIPAddress},
        {"10", kInvalidIPAddress},
        {"...", kInvalidIPAddress},
        {"1.2.3.", kInvalidIPAddress},
        {".1.2.3", kInvalidIPAddress},
        {"1.2.3.4.", kInvalidIPAddress},
        {"1.2.3.4.5", kInvalidIPAddress},
        {"256.0.0.1", kInvalidIPAddress},
        {"1.2.3.1000", kInvalidIPAddress},
        {"0001.2.3.4", kInvalidIPAddress},
        {"0x7f.0.0.1", kInvalidIPAddress},
        {"1.2.3.4 ", kInvalidIPAddress},
        {" 1.2.3.4", kInvalidIPAddress},
        {"1.2.3.4x", kInvalidIPAddress},
        {"1.-2.3.4", kInvalidIPAddress},
        {"1..3.4", kInvalidIPAddress},
        {"a.b.c.d", kInvalidIPAddress},
    };
    for (const auto& [text, address] : cases) {
        std::string editable = text;
        EXPECT_EQ(ParseIPAddress(editable), address) << text;
        EXPECT_EQ(editable, text) << "only an empty text is replaced";
    }
}

TEST(IPAddress, EmptyTextBecomesZeroAddress)
{
    std::string text;
    // A std::string variable picks the overload that can write back, so the caller's empty text
    // becomes 0.0.0.0. The string_view call below returns the same 0 and has no text to change.
    EXPECT_EQ(ParseIPAddress(text), 0u);
    EXPECT_EQ(text, "0.0.0.0");
    EXPECT_EQ(ParseIPAddress(std::string_view()), 0u);
}

TEST(IPAddress, AddressKeyUsesUnderscoresAndNothingForZero)
{
    EXPECT_EQ(FormatAddressKey(0xC0A80001), "192_168_0_1");
    EXPECT_EQ(FormatAddressKey(0xFFFFFFFF), "255_255_255_255");
    EXPECT_EQ(FormatAddressKey(0x00000001), "0_0_0_1");
    // Address 0 gives an empty key, while address 1 still prints its three leading zero octets.
    EXPECT_EQ(FormatAddressKey(0), "");
}

TEST(IPAddress, ConversionsAgreeAcrossThreads)
{
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (std::uint32_t t = 0; t < 4; ++t) {
        // A buffer shared between calls would let one thread read another's text, which would be
        // counted as a mismatch.
        threads.emplace_back([t, &mismatches] {
            for (std::uint32_t i = 0; i < 20000; ++i) {
                // t fills the top two bits. The product wraps at 32 bits, and because the factor
                // is odd, each i gives a different address within its thread.
                const std::uint32_t address = (t << 30) ^ (i * 2654435761u);
                std::string text = FormatIPAddress(address);
                if (ParseIPAddress(text) != address && address != kInvalidIPAddress)
                    ++mismatches;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

} // namespace
} // namespace lumo
