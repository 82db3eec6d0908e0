// Downloads as a device answers them, written with the fake device's answer words: the whole
// download, every refusal after the header and after the image, answers in pieces or too
// early, a hang-up, an abort and silence.
#include <cstdint>
#include <string>
#include <vector>

#include "answerscript.h"
#include "fuzzseeds.h"
#include "sim/simfirmware.h"

namespace {

using lumo::fuzz::AnswerScript;
using lumo::sim::MakeSimFirmwareAnswer;

constexpr std::uint32_t kAuthenticated = 0xACED0000;
constexpr std::uint32_t kStored = 0xACED0001;
// The reason is added to the base: reason 3 is answered as 0xDEAD0003.
constexpr std::uint32_t kRefusalBase = 0xDEAD0000;
// The highest reason, not a count: the loop below includes it, giving 17 reasons and 34 seeds.
constexpr std::uint32_t kRefusals = 0x10;

void Seed(const std::string& name, const AnswerScript& script)
{
    lumo::fuzzseeds::Seed(name, script.Bytes());
}

} // namespace

void WriteSeeds()
{
    AnswerScript whole;
    Seed("whole", whole.Send(MakeSimFirmwareAnswer(kAuthenticated))
                      .Send(MakeSimFirmwareAnswer(kStored))
                      .Step(lumo::fuzz::kStepClose));

    // Each round hangs up before asking for the next device, since a start is taken only by an
    // idle engine. The last round asks too, so a third download begins and gets no answer before
    // the script ends.
    AnswerScript twice;
    for (int device = 0; device < 2; ++device) {
        twice.Send(MakeSimFirmwareAnswer(kAuthenticated)).Send(MakeSimFirmwareAnswer(kStored));
        twice.Step(lumo::fuzz::kStepClose).Step(lumo::fuzz::kStepNextDevice);
    }
    Seed("two_devices", twice);

    for (std::uint32_t reason = 0; reason <= kRefusals; ++reason) {
        AnswerScript header;
        Seed("header_refused_" + std::to_string(reason),
             header.Send(MakeSimFirmwareAnswer(kRefusalBase + reason)));
        AnswerScript image;
        Seed("image_refused_" + std::to_string(reason),
             image.Send(MakeSimFirmwareAnswer(kAuthenticated))
                 .Send(MakeSimFirmwareAnswer(kRefusalBase + reason)));
    }

    AnswerScript split;
    // The first byte is a step of its own, and the player lets the engine run between steps, so it
    // meets an incomplete answer before the rest comes.
    for (const std::uint32_t word : {kAuthenticated, kStored}) {
        const std::vector<std::uint8_t> bytes = MakeSimFirmwareAnswer(word);
        split.Send(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 1));
        split.Send(std::vector<std::uint8_t>(bytes.begin() + 1, bytes.end()));
    }
    Seed("split", split);

    AnswerScript atOnce;
    // Joined before sending: two Send calls would make two steps and let the engine act on the
    // first answer before the second leaves.
    std::vector<std::uint8_t> both = MakeSimFirmwareAnswer(kAuthenticated);
    const std::vector<std::uint8_t> stored = MakeSimFirmwareAnswer(kStored);
    both.insert(both.end(), stored.begin(), stored.end());
    Seed("both_at_once", atOnce.Send(both));

    AnswerScript extra;
    Seed("answer_after_complete", extra.Send(MakeSimFirmwareAnswer(kAuthenticated))
                                      .Send(MakeSimFirmwareAnswer(kStored))
                                      .Send(MakeSimFirmwareAnswer(kStored)));

    AnswerScript hangUp;
    Seed("hang_up_after_header", hangUp.Step(lumo::fuzz::kStepClose));

    // The player runs the engine until it stops working at its own pace, so the abort meets it
    // waiting, not in the middle of sending.
    AnswerScript abort;
    Seed("abort", abort.Send(MakeSimFirmwareAnswer(kAuthenticated)).Step(lumo::fuzz::kStepAbort));

    // 11000 ms are 44 units of 250 ms, a single step byte 0xAB.
    AnswerScript silentHeader;
    Seed("silent_after_header", silentHeader.Wait(11000));

    // 31000 ms are 124 units, the most one step holds (0xFB); a longer wait would take a second
    // byte.
    AnswerScript silentImage;
    Seed("silent_after_image", silentImage.Send(MakeSimFirmwareAnswer(kAuthenticated)).Wait(31000));
}
