// Conversations of the change-sending engine with a device, written with the fake device's
// replies: the whole exchange for the target's device, answers that refuse, keep busy, echo
// wrongly, come in pieces or carry stray bytes, a hang-up, an abort and silence.
#include <cstdint>
#include <vector>

#include "answerscript.h"
#include "fuzzseeds.h"
#include "sim/simsendframes.h"

namespace {

using lumo::fuzz::AnswerScript;
using lumo::sim::MakeSimAck;

// The target's device has something for every message: greeting, Login, Device, Channels,
// AuthTable, Snmp, Commit and Finish go with sequence numbers 0 to 7.
constexpr std::uint16_t kMessages = 8;
constexpr std::uint16_t kCommit = 6;
constexpr std::uint16_t kFinish = 7;

// Acknowledges messages [from, to) in order.
AnswerScript& Acks(AnswerScript& script, std::uint16_t from, std::uint16_t to, bool nak = false)
{
    for (std::uint16_t m = from; m < to; ++m)
        script.Send(MakeSimAck(m, m, 0, nak));
    return script;
}

void Seed(const char* name, const AnswerScript& script)
{
    lumo::fuzzseeds::Seed(name, script.Bytes());
}

} // namespace

void WriteSeeds()
{
    AnswerScript whole;
    Seed("whole", Acks(whole, 0, kMessages));

    AnswerScript naks;
    Seed("naks", Acks(naks, 0, kMessages, true));

    AnswerScript twice;
    Acks(twice, 0, kMessages).Step(lumo::fuzz::kStepNextDevice);
    Seed("two_devices", Acks(twice, 0, kMessages));

    AnswerScript busy;
    Acks(busy, 0, kFinish).Send(MakeSimAck(kFinish, kFinish, 13)).Wait(1000);
    Seed("finish_busy", busy.Send(MakeSimAck(kFinish + 1, kFinish, 0)));

    AnswerScript busyForever;
    Acks(busyForever, 0, kFinish);
    for (std::uint16_t s = kFinish; s < kFinish + 35; ++s)
        busyForever.Send(MakeSimAck(s, kFinish, 13)).Wait(1000);
    Seed("finish_busy_forever", busyForever);

    AnswerScript busyEarly;
    Seed("busy_early", Acks(busyEarly, 0, 1).Send(MakeSimAck(1, 1, 13)));

    AnswerScript refused;
    Seed("login_refused", Acks(refused, 0, 1).Send(MakeSimAck(1, 1, 8, true)));

    AnswerScript unknown;
    Seed("status_unknown", Acks(unknown, 0, 3).Send(MakeSimAck(3, 3, 200)));

    AnswerScript wrongEcho;
    Seed("wrong_sequence", Acks(wrongEcho, 0, 2).Send(MakeSimAck(3, 2, 0)));

    AnswerScript split;
    for (std::uint16_t m = 0; m < kMessages; ++m) {
        const std::vector<std::uint8_t> ack = MakeSimAck(m, m, 0);
        split.Send(std::vector<std::uint8_t>(ack.begin(), ack.begin() + 4));
        split.Send(std::vector<std::uint8_t>(ack.begin() + 4, ack.end()));
    }
    Seed("split", split);

    AnswerScript stray;
    std::vector<std::uint8_t> greetingAndMore = MakeSimAck(0, 0, 0);
    greetingAndMore.insert(greetingAndMore.end(), {'A', 'C', 'K'});
    Seed("stray", stray.Send(greetingAndMore));

    AnswerScript early;
    std::vector<std::uint8_t> two = MakeSimAck(0, 0, 0);
    const std::vector<std::uint8_t> next = MakeSimAck(1, 1, 0);
    two.insert(two.end(), next.begin(), next.end());
    Seed("two_at_once", early.Send(two));

    AnswerScript hangUp;
    Seed("hang_up", Acks(hangUp, 0, 4).Step(lumo::fuzz::kStepClose));

    AnswerScript hangUpAfter;
    Seed("hang_up_after_finish", Acks(hangUpAfter, 0, kMessages).Step(lumo::fuzz::kStepClose));

    AnswerScript abort;
    Seed("abort", Acks(abort, 0, 3).Step(lumo::fuzz::kStepAbort));

    AnswerScript abortLate;
    Seed("abort_after_commit",
         Acks(abortLate, 0, kCommit + 1).Step(lumo::fuzz::kStepAbort).Send(MakeSimAck(7, 7, 0)));

    AnswerScript silent;
    Seed("silent", Acks(silent, 0, 2).Wait(31000));

    AnswerScript noGreeting;
    Seed("no_greeting", noGreeting.Wait(31000));
}
