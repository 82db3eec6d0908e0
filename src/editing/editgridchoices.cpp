/*
 * Builds the drop-list labels of the grid's cells and turns a typed key or a spin step into a new
 * value. A key is handled in two stages: PickEditGridKey maps the character to a value and its
 * text without knowing the channel, and FindEditGridChoice can then tell whether that text is
 * among the choices of a given column. This works only while the picked texts are spelled exactly
 * as the list builders spell them. The functions keep no state and change neither device nor
 * channel.
 */
#include "editing/editgridchoices.h"

#include "editing/editgridformat.h"
#include "model/devicetypes.h"
#include "model/lumchannel.h"
#include "model/lumdevice.h"
#include "model/textutil.h"
#include "platform/numtext.h"
#include "res/stringids.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

constexpr int kMsPerPacketDigit = 10;

} // namespace

std::string BuildEditGridChoices(std::uint32_t attributeId, const CLUMDevice& device,
                                 const CLUMChannel& channel)
{
    switch (attributeId) {
    case IDS_DESTINATION_TYPE:
        return BuildDeviceTypeList(device.GetType(), device.IsLocalMode() == 0);
    case IDS_DESTINATION_CHANNEL:
        // The numbers follow the channel's destination type, so a new type calls for a new list,
        // just as a new codec does for the packet times below.
        return BuildNumberList(channel.GetDestType());
    case IDS_CODING_ALGORITHM:
        return BuildCodecList();
    case IDS_AUDIO_PACKET:
        return BuildPacketTimeList(channel.GetCodecId());
    case IDS_KEYPANEL_POLLING_ID:
        return BuildLevelList();
    case IDS_KEYPANEL_POLLING_BAUD_RATE:
        return BuildRateList();
    default:
        return std::string();
    }
}

std::vector<std::string> EditGridChoiceNames(const std::string& label)
{
    // SplitPairs fills both lists, but only the names are needed here. They keep the label's item
    // order, on which FindEditGridChoice relies for its position.
    std::vector<std::string> names;
    std::vector<std::string> values;
    SplitPairs(label, names, values);
    return names;
}

int FindEditGridChoice(std::uint32_t attributeId, const CLUMDevice& device,
                       const CLUMChannel& channel, const std::string& text)
{
    // Uses the same builder as the drop-list cells and builds the label anew on each call, so the
    // position fits the channel's present type and codec.
    return FindStringInList(EditGridChoiceNames(BuildEditGridChoices(attributeId, device, channel)),
                            text);
}

EditGridKeyPick PickEditGridKey(std::uint32_t attributeId, unsigned ch)
{
    using Pick = EditGridKeyPick;
    const bool digit = ch >= '0' && ch <= '9';
    // Has a meaning only when digit is true.
    const int d = static_cast<int>(ch) - '0';
    // Lets letter keys work in either case: 'I' becomes 'i', while digits and other characters
    // pass unchanged.
    const unsigned lower = (ch >= 'A' && ch <= 'Z') ? ch + ('a' - 'A') : ch;
    switch (attributeId) {
    case IDS_DESTINATION_TYPE: {
        // The -1 never gets out, because an unmatched key returns from the default branch before
        // the cast below.
        int type = -1;
        switch (lower) {
        case '8':
            type = 0;
            break;
        case '1':
            type = 1;
            break;
        case 'i':
            type = 2;
            break;
        case 'c':
            type = 3;
            break;
        case '6':
            type = 4;
            break;
        default:
            return {};
        }
        return {Pick::kDestType, type, FormatDestType(static_cast<unsigned>(type))};
    }
    case IDS_DESTINATION_CHANNEL:
        // The 0 is only a filler here: the kind alone says that each column takes its own channel.
        if (lower == 'd')
            return {Pick::kOwnChannel, 0, std::string(LoadStr(IDS_DEFAULT))};
        // Keys count from 1 and values from 0, so '1' gives channel 0 with the text for channel 1.
        // '0' picks nothing.
        if (digit && d >= 1)
            return {Pick::kDestChannel, d - 1, FormatDestChannel(static_cast<unsigned>(d - 1))};
        return {};
    case IDS_CODING_ALGORITHM: {
        std::uint32_t codec = 0;
        switch (lower) {
        case 'u':
            codec = IDS_G_711;
            break;
        case 'a':
            codec = IDS_G_711A;
            break;
        case '9':
            codec = IDS_G_729A;
            break;
        case '6':
            codec = IDS_G_723_1_6_3K;
            break;
        case '5':
            codec = IDS_G_723_1_5_3K;
            break;
        default:
            return {};
        }
        // The string id serves both as the value and as the source of the text to look for.
        return {Pick::kCodec, static_cast<int>(codec), std::string(LoadStr(codec))};
    }
    case IDS_AUDIO_PACKET:
        if (!digit)
            return {};
        // The digit is the tens of the time: '3' gives 30 and "30 ms". Whether the codec offers
        // that time is not checked here.
        return {Pick::kPacketTime, d * kMsPerPacketDigit,
                FormatUInt(static_cast<unsigned>(d * kMsPerPacketDigit)) + " ms"};
    case IDS_VAD_THRESHOLD:
        // The key is the tens digit of the threshold as shown, which FormatVADThreshold puts 40
        // below the stored value: '3' stores 10 and shows -30 dBm, '6' stores -20 and shows -60
        // dBm. The text stays empty, as this row has no drop-list to search.
        switch (lower) {
        case '3':
            return {Pick::kVADThreshold, 10, {}};
        case '4':
            return {Pick::kVADThreshold, 0, {}};
        case '5':
            return {Pick::kVADThreshold, -10, {}};
        case '6':
            return {Pick::kVADThreshold, -20, {}};
        case 'a':
            return {Pick::kVADThreshold, CLUMChannel::kAdaptiveVADThreshold, {}};
        default:
            return {};
        }
    case IDS_KEYPANEL_POLLING_ID:
        if (ch == '-')
            return {Pick::kPollingID, 0, "-"};
        if (digit) {
            // 0 picks the highest id, as it follows 9 on the keyboard.
            const unsigned id = d == 0 ? kMaxKeypanelPollingID : static_cast<unsigned>(d);
            return {Pick::kPollingID, static_cast<int>(id), FormatUInt(id)};
        }
        return {};
    case IDS_KEYPANEL_POLLING_BAUD_RATE:
        // A rate is picked by its first digit.
        for (const std::uint32_t rate : KeypanelPollingRates) {
            const std::string text = FormatUInt(rate);
            // If two rates began with the same digit, the earlier one in the table would win.
            if (ch == static_cast<unsigned char>(text.front()))
                return {Pick::kPollingBaud, static_cast<int>(rate), text};
        }
        return {};
    default:
        return {};
    }
}

std::optional<std::int16_t> StepVADThreshold(std::int16_t value, bool up)
{
    // Adaptive acts as the step just below the minimum. It is a marker and not a level, so it has
    // to be recognised before any comparison or arithmetic.
    const bool adaptive = value == CLUMChannel::kAdaptiveVADThreshold;
    if (up) {
        if (adaptive)
            return static_cast<std::int16_t>(CLUMChannel::kMinVADThreshold);
        if (value >= CLUMChannel::kMaxVADThreshold)
            return std::nullopt;
        return static_cast<std::int16_t>(value + 1);
    }
    if (adaptive)
        return std::nullopt;
    // Stepping down from the minimum gives adaptive, and the next step down is refused.
    if (value <= CLUMChannel::kMinVADThreshold)
        return CLUMChannel::kAdaptiveVADThreshold;
    return static_cast<std::int16_t>(value - 1);
}

std::optional<std::int8_t> StepGain(std::int8_t value, bool up)
{
    // The limit is tested before stepping, so a value at or beyond it is refused. Gains have no
    // special value below their minimum. The optional is spelled out because both branches need a
    // common type.
    if (up)
        return value >= CLUMChannel::kMaxGain ? std::nullopt
                                              : std::optional<std::int8_t>(value + 1);
    return value <= CLUMChannel::kMinGain ? std::nullopt : std::optional<std::int8_t>(value - 1);
}

} // namespace lumo
