/*
 * Translates a status byte into the code, message and advice for a card window. A device error is
 * settled first, without regard to the card type; other nonzero bytes go to DescribeCondition,
 * where the type decides which bits count and what they mean. Null pointers in a Finding become
 * the keep flags at the end. Separately, a slot can be moved to the type it was identified as,
 * once the user agrees.
 */
#include "core/project/card_status_text.h"

#include "core/project/card_stream_record.h"
#include "core/project/card_types.h"

namespace nexo {
namespace {

enum class Condition : Byte {
    NoChannelFilter = 0x01,
    NoInputSignal = kNoInputSignal,
    Output = 0x04,
    WrongStream = 0x08,
    DeviceError = 0xF0,
};
constexpr Byte kHardwareConfiguration = 0x80;
constexpr Byte kLastAnalogCondition = 4;

constexpr CardTypeSet HasAnalogStatus{77, 80, {82, 85}, 87, 88, 91, 92, 109, 160, 161};
constexpr CardTypeSet AnalogReportsInput{80, 85, 87};
constexpr CardTypeSet AnalogReportsFilter{77, 87, 161};
constexpr CardTypeSet ReportsOnlyDeviceErrors{81};
constexpr CardTypeSet ReportsConditions{{96, 255}};
constexpr CardTypeSet ReportsScrambling{{104, 108}, {128, 132}, {209, 231}};
constexpr CardTypeSet ReportsFilter{108, 121, 122, 144, 148,        149, 153, 155, 156, 161, 192, 193, 199,
                                    201, 203, 205, 209, {211, 213}, 216, 224, 225, 242, 247, 248, 250, 252};
constexpr CardTypeSet ReportsWrongStream{154, 155, {192, 196}, {248, 252}};

// Null where the window keeps the text it showed.
struct Finding {
    const char* message = nullptr;
    const char* advice = nullptr;
};

constexpr Finding kHardwareError{"Hardware Error!", "There is a device error!"};
constexpr Finding kNoSignal{"No Input-Signal!", "Please check the parameters and the Inputs!"};
constexpr Finding kNoFilter{"Channel filter not installed!",
                            "Please disable the channel filter or install a channel filter!"};

// The same status bit has three meanings. Scrambling is tested first, so a 104 gives "Scrambled
// Signal!".
const char* OutputMessage(CardTypeCode type) {
    if (ReportsScrambling(type))
        return "Scrambled Signal!";
    return IsQuadTcCard(type) ? "Decoder error!" : "Output symbol rate too low!";
}

Finding DescribeCondition(CardTypeCode type, Flags<Condition> status, bool isDvbT2) {
    // The types from 77 to 92 lie outside ReportsConditions and end with an empty Finding if
    // nothing in this block matches. The 109, 160 and 161 go on to the later tests, so a status of
    // 4 on a 109 still yields the output message.
    if (HasAnalogStatus(type)) {
        if (status.Raw() > kLastAnalogCondition)
            return kHardwareError;
        if (AnalogReportsInput(type) && status.Has(Condition::NoInputSignal))
            return kNoSignal;
        if (AnalogReportsFilter(type) && status.Has(Condition::NoChannelFilter))
            return kNoFilter;
    }
    // A status of 0 never gets here, so whatever is left counts as an error on this card.
    if (ReportsOnlyDeviceErrors(type))
        return kHardwareError;
    if (!ReportsConditions(type))
        return {};
    // The first match wins: a missing input signal hides the conditions below it, and an output
    // error hides the filter and stream ones.
    if (status.Has(Condition::NoInputSignal))
        return kNoSignal;
    if (status.Has(Condition::Output))
        return {OutputMessage(type), "Please check the output parameters!"};
    if (status.Has(Condition::NoChannelFilter) && ReportsFilter(type))
        return kNoFilter;
    if (status.Has(Condition::WrongStream) && ReportsWrongStream(type))
        return {isDvbT2 ? "PLP-ID is inactive!" : "Locked on wrong TS!"};
    return {};
}

// Only inputs A and B can have a multi-standard tuner.
bool IsDvbT2Input(const ModeBlock& mode, int input) {
    // The bound is tested first, so a higher input number answers false instead of reading past
    // the array.
    return input < std::ssize(mode.input) && mode.input[input].Standard() == InputStandardCode::DvbT2;
}

}  // namespace

CardStatusTexts DescribeCardErrorFlags(const ProjectData& project, SlotId slot, Byte status,
                                       Byte hardwareFlags, int input) {
    Flags<Condition> conditions;
    conditions.SetRaw(status);

    // The advice is empty, not null, so a status of 0 leaves keepsAdvice false and the old advice
    // doesn't stay beside "OK".
    Finding finding{"OK", ""};
    if (conditions.Has(Condition::DeviceError)) {
        finding = kHardwareError;
        // Replaces the message alone: status 0xF0 with hardware flags 0x80 reads "Hardware
        // configuration!" beside the advice of kHardwareError.
        if (hardwareFlags & kHardwareConfiguration)
            finding.message = "Hardware configuration!";
    } else if (status != 0) {
        const bool isDvbT2 = IsDvbT2Input(project.Stream(slot).mode, input);
        finding = DescribeCondition(project.TypeOf(slot), conditions, isDvbT2);
    }
    return {.errorCode = QString::asprintf("%.2X", status),
            .message = finding.message,
            .advice = finding.advice,
            .keepsMessage = finding.message == nullptr,
            .keepsAdvice = finding.advice == nullptr};
}

bool AskTakeOverIdentifiedType(Prompter& prompter, ProjectData& project, SlotId slot) {
    const CardTypeCode identified = project.SlotInfo(slot).cardType;
    if (!prompter.AskYesNo("The selected card type and the installed\ncard type are not equal!\n\nContinue?",
                           QString("Card type %1 identified!").arg(CardTypeName(identified))))
        return false;
    CardRecord& card = project.Card(slot);
    // Going through SetType rather than assigning cardType also clears parametersRead when the
    // type differs, so levels of the former card aren't taken for those of the new one.
    card.SetType(identified, card.typeSubCode);
    return true;
}

}  // namespace nexo
