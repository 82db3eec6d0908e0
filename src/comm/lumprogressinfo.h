#pragma once
// Progress of the change-sending and firmware download engines: filled by the engine under
// the record's lock, read by the dialog's worker, and copied into the device it concerns.
#include <cstdint>
#include <string>

#include "comm/luminfo.h"

namespace lumo {

struct ProgressData
{
    std::uint32_t updated = 0; // set by every engine report, cleared by the reader
    std::uint32_t state = 0;   // 1 while the engine runs
    std::string text;
    std::uint32_t value1 = 0;
    std::uint32_t value2 = 0xFFFFFFFF;
    std::uint32_t deviceIndex = 0xFFFFFFFF;
    std::uint32_t value3 = 0;

    bool operator==(const ProgressData&) const = default;
};

class CLUMProgressInfo : public CLUMDataInfo<ProgressData>
{
public:
    // One engine report: stores the values and sets the updated flag.
    void Report(std::uint32_t state, const std::string& text, std::uint32_t value1,
                std::uint32_t value2, std::uint32_t deviceIndex, std::uint32_t value3);
    // The reader's side: true when a report arrived since the last call, which clears it.
    bool TakeUpdate(ProgressData* data);

    // Copies text, state and values 1 to 3 into the device; reports no change.
    std::uint32_t Apply(CLUMDevice* device, std::uint16_t* groups,
                        std::uint16_t* channels) override;
};

} // namespace lumo
