// The RDS data of the cards with two FM channels, which the audio twin and the DVB converters lay out
// differently.
#include "core/exchange/groups/group_table.h"
#include "core/project/fm_views.h"

namespace nexo::groups {
namespace {

constexpr CardTypeSet IsAudioTwinWithRds{81};
constexpr Byte kFirstRdsHardware = 0x40;

constexpr std::size_t kNameLength = 8;
constexpr Byte kConverterControl = 0x03;
constexpr Byte kConverterControlWithName = 0x07;

RdsCodes& Codes(const Call& call) {
    return call.As<TwinRdsView>().Codes(call.channel);
}

RdsName& Name(const Call& call) {
    return call.As<TwinRdsView>().Name(call.channel);
}

bool IsAudioTwin(const Call& call) {
    return IsAudioTwinWithRds(call.Type()) && call.Info().firmwareMajor >= kFirstRdsHardware;
}

bool HasPiCode(const Call& call) {
    if (Codes(call).piCode != 0)
        return true;
    const QString channel = call.channel == Channel::A ? "A" : "B";
    call.link.prompter.Warn(QString("PI-Code for RDS-Data of channel %1 is not valid!").arg(channel),
                            "Attention!");
    return false;
}

void RequestAudioTwin(const Call& call, ByteWriter& out) {
    AppendRdsCodes(out, Codes(call));
    for (const Byte character : BytesOf(Name(call)).first(kNameLength))
        out.U8(character != 0 && character < ' ' ? ' ' : character);
}

void StoreAudioTwin(const Call& call, const Reply& reply) {
    Codes(call) = RdsCodesAt(reply, 0);
    CopyInto(Name(call), reply.Slice(sizeof(RdsCodes), kNameLength));
}

bool IsConverter(const Call& call) {
    return IsDvbFmTwinCard(call.Type());
}

void RequestConverterRead(const Call&, ByteWriter& out) {
    out.Zeros(2);
}

void RequestConverter(const Call& call, ByteWriter& out) {
    out.U8(Name(call).IsEmpty() ? kConverterControl : kConverterControlWithName).U8(0);
    out.Append(WithoutControls(BytesOf(Name(call)), kNameLength));
    AppendRdsCodes(out, Codes(call));
}

void StoreConverter(const Call& call, const Reply& reply) {
    constexpr std::size_t kNameAt = 2;
    CopyInto(Name(call), WithoutControls(reply.From(kNameAt), kNameLength));
    Codes(call) = RdsCodesAt(reply, kNameAt + kNameLength);
}

using enum ParameterGroup;
constexpr Row kRows[] = {
    {.group = ReadRds, .codes = {0xB0, 0xB1}, .applies = IsAudioTwin, .store = StoreAudioTwin},
    {.group = WriteRds,
     .codes = {0xB2, 0xB3},
     .applies = IsAudioTwin,
     .accepts = HasPiCode,
     .request = RequestAudioTwin},
    {.group = ReadRds,
     .codes = {0x26, 0xA6},
     .applies = IsConverter,
     .request = RequestConverterRead,
     .store = StoreConverter},
    {.group = WriteRds, .codes = {0x27, 0xA7}, .applies = IsConverter, .request = RequestConverter},
};

}  // namespace

std::span<const Row> RdsGroups() {
    return kRows;
}

}  // namespace nexo::groups
