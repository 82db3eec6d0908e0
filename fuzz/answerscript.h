#pragma once
// What a device does on the TCP connection an engine opened to it, as the input of the answer
// fuzz targets: a script of steps, each one byte, some followed by data.
//
//   0x00 to 0x7F n   the device sends the next n bytes (fewer when the script ends there)
//   0x80 to 0xFB     time passes: (byte - 0x7F) x kWaitUnitMs
//   kStepAbort       the user asks the engine to stop
//   kStepNextDevice  the dialog starts the next device (taken only once the engine is idle)
//   kStepClose       the device hangs up
//   0xFF             nothing
//
// The seed generators write scripts with AnswerScript; the targets play them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lumo::fuzz {

inline constexpr std::uint8_t kStepLargestSend = 0x7F;
inline constexpr std::uint8_t kStepFirstWait = 0x80;
inline constexpr std::uint8_t kStepLastWait = 0xFB;
inline constexpr std::uint8_t kStepAbort = 0xFC;
inline constexpr std::uint8_t kStepNextDevice = 0xFD;
inline constexpr std::uint8_t kStepClose = 0xFE;
inline constexpr std::uint32_t kWaitUnitMs = 250;

class AnswerScript
{
public:
    // The device sends these bytes, in as many steps as it takes.
    AnswerScript& Send(std::span<const std::uint8_t> bytes)
    {
        while (!bytes.empty()) {
            const std::size_t n = std::min<std::size_t>(bytes.size(), kStepLargestSend);
            bytes_.push_back(static_cast<std::uint8_t>(n));
            bytes_.insert(bytes_.end(), bytes.begin(), bytes.begin() + static_cast<long>(n));
            bytes = bytes.subspan(n);
        }
        return *this;
    }
    // At least ms pass, in whole units.
    AnswerScript& Wait(std::uint32_t ms)
    {
        std::uint32_t units = (ms + kWaitUnitMs - 1) / kWaitUnitMs;
        constexpr std::uint32_t kMostUnits = kStepLastWait - kStepFirstWait + 1;
        while (units > 0) {
            const std::uint32_t step = std::min(units, kMostUnits);
            bytes_.push_back(static_cast<std::uint8_t>(kStepFirstWait + step - 1));
            units -= step;
        }
        return *this;
    }
    AnswerScript& Step(std::uint8_t step)
    {
        bytes_.push_back(step);
        return *this;
    }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace lumo::fuzz
