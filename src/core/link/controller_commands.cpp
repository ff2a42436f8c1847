#include "core/link/controller_commands.h"

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/link/device_command.h"

namespace nexo {
namespace {

constexpr Byte kNoDevice = 0xFF;
// Stands for a zero byte in an identification code.
constexpr Byte kEscapedZero = 0xFE;

using CallNumber = FixedText<21>;

bool IsDialCharacter(Byte character) {
    return (character >= '0' && character <= '9') || character == '+';
}

CommandResult StoreCallNumber(const Reply& reply, std::size_t first, CallNumber& number) {
    if (reply.data) {
        const Bytes text = reply.From(first);
        number.SetBytes(AsChars(ByteView(text.begin(), std::ranges::find_if_not(text, IsDialCharacter))));
    }
    return reply;
}

// The zeros behind the number travel too: they wipe a longer one.
ByteView CallNumberOnBus(const CallNumber& number) {
    const ByteView field = BytesOf(number).first(CallNumber::kMaxLength);
    return {field.begin(), std::ranges::find_if(field, [](Byte c) { return c != 0 && !IsDialCharacter(c); })};
}

template <std::size_t N>
CommandResult StoreText(const Reply& reply, std::size_t first, FixedText<N>& text) {
    if (reply.data)
        text.SetBytes(AsChars(reply.From(first)));
    return reply;
}

// A text goes with its NUL, all of its field where it has none: the controller writes what it gets over the
// start of its field, so a shorter text would leave the end of a longer one behind it.
template <std::size_t N>
ByteView TextOnBus(const FixedText<N>& text) {
    const ByteView field = BytesOf(text);
    const auto end = std::ranges::find(field, Byte{0});
    return field.first(end == field.end() ? field.size() : std::distance(field.begin(), end) + 1);
}

auto& InfoTextPart(auto& controller, int part) {
    return part == 0 ? controller.infoText1 : controller.infoText2;
}

}  // namespace

CommandResult ReadControllerSettings(DeviceLink& link, ControllerSettings& settings) {
    // Cut short, the reply would zero the end of the identification code, the rings before answering and the
    // temperature limit, which the next programming would write back.
    return SendToController(link, DeviceCommand::ReadControllerSettings, {}, DataOfSize<sizeof(settings)>)
        .StoreIn(settings);
}

CommandResult WriteControllerSettings(DeviceLink& link, const ControllerSettings& settings) {
    const BusControllerType type = link.project.busController.controllerType;
    const bool takesAll = type >= BusControllerType::Kobo2 && type <= BusControllerType::Kobo4;
    return SendToController(
        link, DeviceCommand::WriteControllerSettings,
        BytesOf(settings).first(takesAll ? sizeof(settings) : offsetof(ControllerSettings, simPin)));
}

CommandResult ModemIdentify(DeviceLink& link, std::string_view identCode) {
    Bytes code = ByteWriter().Padded(AsBytes(identCode), sizeof(ControllerSettings::identCode)).Take();
    std::ranges::replace(code, kEscapedZero, Byte{0});
    return SendToController(link, DeviceCommand::ModemIdentify, code);
}

CommandResult ReadControllerStatus(DeviceLink& link) {
    return SendToController(link, DeviceCommand::ReadControllerStatus);
}

CommandResult ReadSwitchingPattern(DeviceLink& link, int index, BusControllerRecord& controller) {
    const Reply reply = SendToController(link, DeviceCommand::ReadSwitchingPattern, index, {},
                                         DataOfSize<kAfterIndex + sizeof(SwitchingPattern)>);
    if (!reply.data)
        return reply;
    const Byte number = reply.At(0);
    if (number >= controller.switchingPattern.size())
        return RejectInvalidData(link);

    const Bytes entries = reply.Slice(kAfterIndex, sizeof(SwitchingPattern));
    ByteReader reader(entries);
    for (SwitchingPatternEntry& entry : controller.switchingPattern[number])
        entry = {reader.U8(), reader.Read<Flags<PatternCard>>(), reader.Be16()};
    return reply;
}

CommandResult WriteSwitchingPattern(DeviceLink& link, int index, const BusControllerRecord& controller) {
    ByteWriter entries;
    for (const SwitchingPatternEntry& entry : controller.switchingPattern[index])
        entries.U8(entry.unit).Write(entry.card).Be16(entry.minutes);
    return SendToController(link, DeviceCommand::WriteSwitchingPattern, index, entries.View());
}

// The reply says which number it carries.
CommandResult ReadSmsNumber(DeviceLink& link, int index, BusControllerRecord& controller) {
    const Reply reply = SendToController(link, DeviceCommand::ReadSmsNumber, index);
    if (!reply.data)
        return reply;
    const Byte number = reply.At(0);
    if (number >= controller.smsNumber.size())
        return RejectInvalidData(link);
    return StoreCallNumber(reply, kAfterIndex, controller.smsNumber[number]);
}

CommandResult WriteSmsNumber(DeviceLink& link, int index, const BusControllerRecord& controller) {
    return SendToController(link, DeviceCommand::WriteSmsNumber, index,
                            CallNumberOnBus(controller.smsNumber[index]));
}

CommandResult ReadEmailServiceNumber(DeviceLink& link, BusControllerRecord& controller) {
    return StoreCallNumber(SendToController(link, DeviceCommand::ReadEmailServiceNumber), 0,
                           controller.emailServiceNumber);
}

CommandResult WriteEmailServiceNumber(DeviceLink& link, const BusControllerRecord& controller) {
    return SendToController(link, DeviceCommand::WriteEmailServiceNumber,
                            CallNumberOnBus(controller.emailServiceNumber));
}

CommandResult ReadEmailAddress(DeviceLink& link, int index, BusControllerRecord& controller) {
    return StoreText(SendToController(link, DeviceCommand::ReadEmailAddress, index), kAfterIndex,
                     controller.emailAddress[index]);
}

CommandResult WriteEmailAddress(DeviceLink& link, int index, const BusControllerRecord& controller) {
    return SendToController(link, DeviceCommand::WriteEmailAddress, index,
                            TextOnBus(controller.emailAddress[index]));
}

CommandResult ReadInfoText(DeviceLink& link, BusControllerRecord& controller) {
    return StoreText(SendToController(link, DeviceCommand::ReadInfoText), 0, controller.infoText1);
}

CommandResult WriteInfoText(DeviceLink& link, const BusControllerRecord& controller) {
    return SendToController(link, DeviceCommand::WriteInfoText, TextOnBus(controller.infoText1));
}

CommandResult ReadInfoTextPart(DeviceLink& link, int part, BusControllerRecord& controller) {
    return StoreText(SendToController(link, DeviceCommand::ReadInfoTextPart, part), kAfterIndex,
                     InfoTextPart(controller, part));
}

CommandResult WriteInfoTextPart(DeviceLink& link, int part, const BusControllerRecord& controller) {
    const auto& text = InfoTextPart(controller, part);
    return SendToController(link, DeviceCommand::WriteInfoTextPart, part,
                            BytesOf(text).first(text.kMaxLength));
}

CommandResult WriteUnitBusAddresses(DeviceLink& link) {
    const ProjectData& project = link.project;
    Bytes addresses(kMaxUnits, kNoDevice);
    for (int unit = 0; unit < project.UnitCount(); ++unit) {
        if (!project.baseUnits[unit].IsExternal())
            addresses[unit] = project.AddressOf(unit);
    }
    return SendToController(link, DeviceCommand::WriteUnitBusAddresses, addresses);
}

CommandResult WriteSplitterBusAddresses(DeviceLink& link) {
    Bytes addresses(kMaxSplitters, kNoDevice);
    for (int splitter = 0; splitter < link.project.SplitterCount(); ++splitter)
        addresses[splitter] = link.project.satIfSplitters[splitter].busAddress;
    return SendToController(link, DeviceCommand::WriteSplitterBusAddresses, addresses);
}

CommandResult WriteUnitCardTypes(DeviceLink& link, int unit) {
    std::array<CardTypeCode, kSlotsPerUnit> types{};
    for (const SlotId slot : link.project.SlotsOf(unit))
        types[slot.slot] = link.project.TypeOf(slot);
    return SendDeviceCommand(link, {DeviceCommand::WriteUnitCardTypes,
                                    kControllerAddress,
                                    ByteWriter().U8(unit).Append(types).Take(),
                                    {unit, 0}});
}

}  // namespace nexo
