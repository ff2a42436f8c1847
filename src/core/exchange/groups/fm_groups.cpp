#include "core/exchange/groups/fm_groups.h"

#include "core/exchange/groups/group_frame.h"

namespace nexo {
namespace {

enum Code : Byte {
    kReadFurtherPrograms = 0x00,
    kWriteFurtherPrograms = 0x01,
    kWriteService = 0x03,
    kReadService = 0x04,
    kReadOptions = 0x22,
    kWriteOptions = 0x23,
    kReadRds = 0x26,
    kWriteRds = 0x27,
    kReadClockSource = 0xA2,
    kWriteClockSource = 0xA3,
};

constexpr Byte kFirstStreamWordFirmware = 0x16;
constexpr Byte kFirstRdsPidFirmware = 0x18;
constexpr Byte kFirstClockSourceFirmware = 0x18;

constexpr std::size_t kRdsTextLength = 16;

FmView& Fm(DeviceLink& link, SlotId slot) {
    return link.project.Card(slot).As<FmView>();
}

bool HasFirmware(const DeviceLink& link, SlotId slot, Byte minor) {
    return link.project.SlotInfo(slot).firmwareMinor >= minor;
}

bool IsConverter(const DeviceLink& link, SlotId slot) {
    return IsQuadFmCard(link.project.TypeOf(slot));
}

// Requests and replies begin with the program's number, from 1.
bool ReadEachProgram(DeviceLink& link, SlotId slot, Progress& progress, Code code,
                     const std::function<void(int, const Reply&)>& store) {
    for (int program = 0; program < FmProgramCount(link.project.TypeOf(slot)); ++program) {
        progress.Step();
        const Bytes request{LowByte(program + 1)};
        if (!groups::Read(link, slot, code, request, [&](const Reply& reply) { store(program, reply); }))
            return false;
    }
    return true;
}

bool WriteEachProgram(DeviceLink& link, SlotId slot, Progress& progress, Code code,
                      const std::function<void(int, ByteWriter&)>& append) {
    for (int program = 0; program < FmProgramCount(link.project.TypeOf(slot)); ++program) {
        progress.Step();
        ByteWriter out;
        append(program, out.U8(program + 1));
        if (!groups::Write(link, slot, code, out.View()))
            return false;
    }
    return true;
}

bool HasFurtherPrograms(const DeviceLink& link, SlotId slot) {
    return FmProgramCount(link.project.TypeOf(slot)) > kFmProgramsInParameterBlock;
}

std::span<Byte> FurtherPrograms(FmView& fm) {
    return WritableBytesOf(fm.programs).subspan(kFmProgramsInParameterBlock * sizeof(FmProgram));
}

bool HasClockSource(const DeviceLink& link, SlotId slot) {
    return IsConverter(link, slot) || HasFirmware(link, slot, kFirstClockSourceFirmware);
}

}  // namespace

bool ReadProgramNames(DeviceLink& link, SlotId slot, Progress& progress) {
    FmView& fm = Fm(link, slot);
    return ReadEachProgram(link, slot, progress, kReadService, [&](int program, const Reply& reply) {
        constexpr std::size_t kNameAt = 6;
        const auto [serviceId, streamWord] = reply.As<std::array<Be16, 2>>(1);
        fm.serviceIds[program] = Le16(serviceId);
        fm.streamWords[program] = Le16(streamWord);
        if (const Bytes name = reply.From(kNameAt); !name.empty())
            fm.names[program].SetBytes(AsChars(name));
        if (IsConverter(link, slot) && program < kFmProgramsInParameterBlock)
            link.project.Card(slot)[kBothChannels[program]].programName = fm.names[program];
    });
}

bool WriteProgramNames(DeviceLink& link, SlotId slot, Progress& progress) {
    const FmView& fm = Fm(link, slot);
    return WriteEachProgram(link, slot, progress, kWriteService, [&](int program, ByteWriter& out) {
        out.Be16(fm.serviceIds[program]);
        if (IsConverter(link, slot) || HasFirmware(link, slot, kFirstStreamWordFirmware))
            out.Be16(fm.streamWords[program]);
        if (IsConverter(link, slot))
            out.U8(0).Text(fm.names[program].View());
    });
}

bool ReadProgramGroup22(DeviceLink& link, SlotId slot, Progress& progress) {
    FmView& fm = Fm(link, slot);
    const bool hasRdsPid = HasFirmware(link, slot, kFirstRdsPidFirmware);
    return ReadEachProgram(link, slot, progress, kReadOptions, [&](int program, const Reply& reply) {
        fm.options[program] = reply.As<FmProgramOptions>(1);
        fm.rdsPids[program] = hasRdsPid ? reply.As<Be16>(1 + sizeof(FmProgramOptions)) : Be16();
    });
}

bool WriteProgramGroup23(DeviceLink& link, SlotId slot, Progress& progress) {
    const FmView& fm = Fm(link, slot);
    return WriteEachProgram(link, slot, progress, kWriteOptions, [&](int program, ByteWriter& out) {
        out.Write(fm.options[program]);
        if (HasFirmware(link, slot, kFirstRdsPidFirmware))
            out.Write(fm.rdsPids[program]);
    });
}

bool ReadProgramGroup26(DeviceLink& link, SlotId slot, Progress& progress) {
    FmView& fm = Fm(link, slot);
    return ReadEachProgram(link, slot, progress, kReadRds, [&](int program, const Reply& reply) {
        constexpr std::size_t kTextAt = 2;
        fm.rdsSources[program].SetRaw(reply.At(1));
        CopyInto(fm.rdsNames[program], groups::WithoutControls(reply.From(kTextAt), kRdsTextLength));
        fm.rdsCodes[program] = groups::RdsCodesAt(reply, kTextAt + kRdsTextLength);
    });
}

bool WriteProgramGroup27(DeviceLink& link, SlotId slot, Progress& progress) {
    const FmView& fm = Fm(link, slot);
    return WriteEachProgram(link, slot, progress, kWriteRds, [&](int program, ByteWriter& out) {
        out.U8(fm.rdsSources[program].Raw());
        out.Append(groups::WithoutControls(BytesOf(fm.rdsNames[program]), kRdsTextLength));
        groups::AppendRdsCodes(out, fm.rdsCodes[program]);
    });
}

bool ReadFmCardGroup00(DeviceLink& link, SlotId slot) {
    if (!HasFurtherPrograms(link, slot))
        return true;
    const std::span<Byte> programs = FurtherPrograms(Fm(link, slot));
    return groups::Read(link, slot, kReadFurtherPrograms, {}, [&](const Reply& reply) {
        std::ranges::copy(reply.Slice(0, programs.size()), programs.begin());
    });
}

bool WriteFmCardGroup01(DeviceLink& link, SlotId slot) {
    return !HasFurtherPrograms(link, slot) ||
           groups::Write(link, slot, kWriteFurtherPrograms, FurtherPrograms(Fm(link, slot)));
}

bool ReadCardGroupA2(DeviceLink& link, SlotId slot, Progress& progress) {
    if (!HasClockSource(link, slot))
        return true;
    progress.Step();
    // The answer carries the card's clock too; taken with it, the time shown is this card's and not that of
    // the last card whose clock was read.
    return groups::Read(link, slot, kReadClockSource, {}, [&](const Reply& reply) {
        CopyInto(Fm(link, slot).clockSource, *reply.data);
        groups::StoreCardTime(link, reply);
    });
}

bool WriteCardGroupA3(DeviceLink& link, SlotId slot, Progress& progress) {
    if (!HasClockSource(link, slot))
        return true;
    progress.Step();
    return groups::Write(link, slot, kWriteClockSource, BytesOf(Fm(link, slot).clockSource));
}

}  // namespace nexo
