// What a device sends back to the change-sending engine: the input is a script of the device's
// side of the conversation (answerscript.h), played against the engine on a loopback
// connection while it sends a device with every kind of message pending.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "answerdevice.h"
#include "comm/lumprogressinfo.h"
#include "comm/sendengine.h"
#include "model/lumdevice.h"
#include "model/lumsettings.h"

namespace {

using namespace lumo;

// A device with a change in every message, so that each reply the script makes up can meet
// each message.
std::unique_ptr<CLUMDevice> MakeDevice(std::uint32_t address)
{
    auto device = std::make_unique<CLUMDevice>();
    device->SetIPAddress(address);
    device->SetType(0);
    device->SetChannelCount(16);
    device->SetPortCount(1);
    CLoginEntry* login = device->GetLogin();
    login->SetUser("admin", false);
    login->SetPassword("secret", false);
    device->SetDescription("fuzzed", true);
    device->GetChannel(2)->SetInputGain(-3, true);
    device->GetAuthEntry(1)->SetUser("operator", true);
    device->SetSysName("lumo", true);
    return device;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::AnswerDevice peer(CSendEngine::kDevicePort);
    static const std::unique_ptr<CLUMDevice> device = MakeDevice(peer.Address());
    static const CLumSettings settings;

    CLUMProgressInfo progress;
    CSendEngine engine(&progress, settings);
    fuzz::EngineUnderTest subject{
        .engine = engine,
        .progress = progress,
        .start =
            [&] {
                if (engine.SetDevice(device.get(), 0))
                    engine.PostCommand(EngineCommand(kEngineStart));
                engine.Resume(); // the worker's answer to the command event
            },
        .abort = fuzz::StopAsTheDialogDoes(engine),
        .ownPace =
            [&] {
                const SendEngineState state = engine.GetState();
                return state == kSendStarting || state == kSendConnecting ||
                       state == kSendSending || state == kSendActivating;
            },
    };
    peer.Play(subject, std::span<const std::uint8_t>(data, size));
    return 0;
}
