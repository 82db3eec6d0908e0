// Setup files of a 16-channel device with every section: writing and reading, in memory and
// through files, against a bare tinyxml2 parse of the same document.
//
// The bare peer of reading is tinyxml2 parsing the same text with the same white-space mode
// and applying nothing: the floor any reader built on that parser stands on, so the ratio
// printed at the end is what finding and applying the values adds to the parse. Writing and
// the file round trips have no bare peer; they are shown as they are.
#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include "model/authentry.h"
#include "model/lumdevice.h"
#include "model/setupfilereader.h"
#include "model/setupfilewriter.h"
#include "ratioreport.h"

namespace lumo {
namespace {

// Every benchmark below passes these same options to the writer and the reader, so all of them
// work on one document. Changing a flag here changes the text that both sides of the printed ratio
// are measured on.
SetupFileOptions ShowAll()
{
    SetupFileOptions options;
    options.hideAuthTable = false;
    options.hideSnmpConfig = false;
    return options;
}

// A constant stamp keeps the formatted text the same from run to run, so times and byte counts
// stay comparable.
constexpr SetupFileStamp kStamp{"1.0.0", "Jun 29 2009"};

// Fills a device with fixed values that depend on nothing but loop indexes, so each call describes
// the same device and the benchmarks can build their own copies.
CLUMDevice MakeDevice()
{
    CLUMDevice device;
    device.SetType(4);
    // The loops below repeat these counts as their bounds (16 channels, 2 ports) and dereference
    // what GetChannel returns, so change a count and its loop together.
    device.SetChannelCount(16);
    device.SetPortCount(2);
    device.SetGPIOCount(8);
    device.SetCapabilities(HAS_PASS_THROUGH | CAN_ADJUST_GAINS | HAS_GPIO | SUPPORTS_SNMP |
                           SUPPORTS_MULTIPLE_PT);
    device.GetLogin()->SetRights(ACCESS_IN_USE | ACCESS_ADMIN | ACCESS_READ | ACCESS_WRITE, true);
    device.SetConfigIPAddress(0x0A000001, true);
    device.SetNetmask(0xFFFFFF00, true);
    device.SetGateway(0x0A0000FE, true);
    device.SetDescription("Benchmark device in rack 4", true);
    for (std::size_t port = 0; port < 2; ++port) {
        device.SetPTIPAddress(port, 0x0A000010 + static_cast<std::uint32_t>(port), true);
        device.SetPTDestPort(port, static_cast<std::uint16_t>(4000 + port), true);
        device.SetPTBaudRate(port, 115200, true);
    }
    device.SetGPIOMode(1, true);
    device.SetGPIOIPAddress(0x0A000020, true);
    device.SetGPIOKeypanel(2, true);
    for (std::size_t i = 0; i < 16; ++i) {
        CLUMChannel& channel = *device.GetChannel(i);
        channel.SetDescription("Channel " + std::to_string(i + 1) + " to the studio", true);
        // The address blocks do not overlap: channels take 0x0A000100 to 0x0A00010F, the valid
        // hosts start at 0x0A000200 and the trap targets at 0x0A000300, so no two of these values
        // in the file are equal.
        channel.SetDestIPAddress(0x0A000100 + static_cast<std::uint32_t>(i), true);
        // The remainder keeps the type within 0 to 4: channel index 4 gets 4 and index 5 starts
        // again at 0. The polling ID below wraps in the same way after 9.
        channel.SetDestType(static_cast<std::uint8_t>(i % 5), true);
        channel.SetDestChannel(static_cast<std::uint8_t>(i), true);
        channel.SetCodingProfile(static_cast<std::uint8_t>(i), true);
        channel.SetVADThreshold(static_cast<std::int16_t>(-10), true);
        channel.SetInputGain(static_cast<std::int8_t>(-3), true);
        channel.SetOutputGain(static_cast<std::int8_t>(3), true);
        channel.SetKeypanelPollingID(static_cast<std::uint8_t>(i % 10), true);
        channel.SetKeypanelPollingBaud(76800, true);
    }
    for (std::size_t i = 0; i < 5; ++i) {
        CAuthEntry& entry = *device.GetAuthEntry(i);
        entry.SetRights(ACCESS_IN_USE | ACCESS_READ, true);
        entry.SetUser("user" + std::to_string(i), true);
        entry.SetPassword("password" + std::to_string(i), true);
    }
    device.SetSysName("studio-gateway", true);
    device.SetSysLocation("Building 2, rack 4", true);
    device.SetContactInfo("noc@example.org", true);
    device.SetReadCommunity("public", true);
    device.SetWriteCommunity("private", true);
    device.SetTrapCommunity("traps", true);
    device.SetUseHostList(1, true);
    for (std::size_t slot = 0; slot < 5; ++slot) {
        device.SetValidHost(slot, 0x0A000200 + static_cast<std::uint32_t>(slot), true);
        device.SetTrapTarget(slot, 0x0A000300 + static_cast<std::uint32_t>(slot), true);
    }
    return device;
}

// Sets nothing but the login's rights; type, counts and values stay as constructed, so what
// MakeDevice set has to come from the text being read.
CLUMDevice ReadTarget()
{
    CLUMDevice device;
    device.GetLogin()->SetRights(ACCESS_IN_USE | ACCESS_ADMIN, true);
    return device;
}

// The process id keeps two runs at the same time from sharing a file. Within one run both file
// benchmarks get the same path, which works because they run one after the other and each removes
// the file when done.
std::string TempPath()
{
    return (std::filesystem::temp_directory_path() /
            ("lumo_setupfile_bench_" + std::to_string(::getpid()) + ".lmn"))
        .string();
}

void BM_WriteSetupText(benchmark::State& state)
{
    const CLUMDevice device = MakeDevice();
    for (auto _ : state) {
        std::string text = FormatSetupFile(device, ShowAll(), kStamp);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteSetupText);

// Includes the temporary file, its flush to disk and the rename.
void BM_SaveSetupFile(benchmark::State& state)
{
    // Built before the loop so that only the saving is timed. The first iteration creates the file
    // and later ones replace it.
    const CLUMDevice device = MakeDevice();
    const std::string path = TempPath();
    for (auto _ : state) {
        if (!SaveSetupFile(device, path, ShowAll(), kStamp))
            state.SkipWithError("save failed");
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations());
}
// Waiting for the disk uses hardly any processor time, so the wall clock is what shows the cost of
// the flush.
BENCHMARK(BM_SaveSetupFile)->UseRealTime();

void BM_ReadSetupText(benchmark::State& state)
{
    const std::string text = FormatSetupFile(MakeDevice(), ShowAll(), kStamp);
    // One target serves all iterations: from the second on, the reader applies values to a device
    // that has already taken them.
    CLUMDevice device = ReadTarget();
    for (auto _ : state) {
        if (!ReadSetupText(device, text, true, ShowAll()))
            state.SkipWithError("read failed");
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadSetupText);

void BM_LoadSetupFile(benchmark::State& state)
{
    const std::string path = TempPath();
    // Written once, outside the timed loop, so the iterations measure loading alone.
    SaveSetupFile(MakeDevice(), path, ShowAll(), kStamp);
    CLUMDevice device = ReadTarget();
    for (auto _ : state) {
        if (!LoadSetupFile(device, path, true, ShowAll()))
            state.SkipWithError("load failed");
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadSetupFile);

// The floor: tinyxml2 parsing the same document with the same white-space mode, applying
// nothing.
void BM_BareTinyxmlParse(benchmark::State& state)
{
    // Must stay the same call as in BM_ReadSetupText, since the ratio holds only for equal text.
    const std::string text = FormatSetupFile(MakeDevice(), ShowAll(), kStamp);
    for (auto _ : state) {
        // A new document for each iteration puts building and freeing the nodes inside the timing.
        // Parse works on its own copy of the characters, so text stays intact for the next round.
        tinyxml2::XMLDocument document(true, tinyxml2::COLLAPSE_WHITESPACE);
        if (document.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS)
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(document.RootElement());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_BareTinyxmlParse);

} // namespace
} // namespace lumo

int main(int argc, char** argv)
{
    // The names must match the functions registered above, so renaming either one means changing
    // it here too. A false result becomes exit code 1.
    return lumo::bench::RunWithRatios(&argc, argv, {{"BM_ReadSetupText", "BM_BareTinyxmlParse"}})
               ? 0
               : 1;
}
