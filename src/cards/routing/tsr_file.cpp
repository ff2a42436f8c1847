#include "cards/routing/tsr_file.h"

#include "core/byte_reader.h"
#include "core/byte_writer.h"

namespace nexo {
namespace {

constexpr Byte kHeaderMark = 0x55;
constexpr std::string_view kLineEnd = "\r\n";

// What a file carries of one output, in the order of the file.
struct TsrOutput {
    SiConfigRecord siConfig;
    RepetitionRateRecord repetitionRates;
    PerInput<ServiceFilterRecord> serviceFilter;
    PerInput<PidFilterRecord> pidFilter;
    PerInput<ServiceRemapRecord> serviceRemap;
    PerInput<PidRemapRecord> pidRemap;
    PerInput<CaSystemIdSelectRecord> caSystemIds;
    PerInput<OperatorIdListRecord> operatorIds;
};

// An output's own input comes first: B, A, C, D for output B. So a file taken to another output passes
// that output's input where it passed its own.
constexpr int InputOfBlock(int output, int block) {
    constexpr std::array<int, kStreamInputCount> kOthers = {1, 0, 2, 3};
    return output == 0 ? block : kOthers[block];
}

template <typename Visit>
void ForEachSection(TsrOutput& data, Visit visit) {
    visit("[SI-Config]", std::span(&data.siConfig, 1));
    visit("[Repetition]", std::span(&data.repetitionRates, 1));
    visit("[Service-Filter]", std::span(data.serviceFilter));
    visit("[PID-Filter]", std::span(data.pidFilter));
    visit("[Service-Remap]", std::span(data.serviceRemap));
    visit("[PID-Remap]", std::span(data.pidRemap));
    visit("[CA_ID_Select]", std::span(data.caSystemIds));
    visit("[OP_ID_List]", std::span(data.operatorIds));
}

std::unique_ptr<TsrOutput> TakeOutput(const CardStreamRecord& stream, int output) {
    auto data = std::make_unique<TsrOutput>();
    data->siConfig = stream.siConfig[output];
    data->repetitionRates = stream.repetitionRates[output];
    for (int block = 0; block < kStreamInputCount; ++block) {
        const int input = InputOfBlock(output, block);
        data->serviceFilter[block] = stream.serviceFilter[output][input];
        data->pidFilter[block] = stream.pidFilter[output][input];
        data->serviceRemap[block] = stream.serviceRemap[output][input];
        data->pidRemap[block] = stream.pidRemap[output][input];
        data->caSystemIds[block] = stream.caSystemIds[output][input];
        data->operatorIds[block] = stream.operatorIds[output][input];
    }
    return data;
}

void PutOutput(const TsrOutput& data, CardStreamRecord& stream, int output) {
    stream.siConfig[output] = data.siConfig;
    stream.repetitionRates[output] = data.repetitionRates;
    for (int block = 0; block < kStreamInputCount; ++block) {
        const int input = InputOfBlock(output, block);
        stream.serviceFilter[output][input] = data.serviceFilter[block];
        stream.pidFilter[output][input] = data.pidFilter[block];
        stream.serviceRemap[output][input] = data.serviceRemap[block];
        stream.pidRemap[output][input] = data.pidRemap[block];
        stream.caSystemIds[output][input] = data.caSystemIds[block];
        stream.operatorIds[output][input] = data.operatorIds[block];
    }
}

// Stands behind the heading and the line end after it.
bool SeekFileSection(ByteReader& in, std::string_view heading) {
    const std::string_view rest = AsChars(in.Rest());
    const std::size_t found = rest.find(heading);
    if (found == std::string_view::npos)
        return false;
    in.Skip(found + heading.size() + kLineEnd.size());
    return in.Ok();
}

// The file names inputs A and B as its own output saw them: its own input, and the other of the two.
void RenumberInput(Flags<TableSource>& source, TableSource field, int output) {
    const int input = source.Field(field);
    if (input == 1 || input == 2)
        source.SetField(field, output + 1);
}

void RenumberInputs(SiConfigRecord& si, int output) {
    for (Flags<TableSource>* whole : {&si.pat.source, &si.bat.source}) {
        if (const int input = whole->Field(TableSource::Input); input == 1 || input == 2)
            whole->SetRaw(static_cast<std::uint16_t>(output + 1));
    }
    for (Flags<TableSource>* eitOther : {&si.eitOtherPf.source, &si.eitOtherSchedule.source})
        RenumberInput(*eitOther, TableSource::PriorityInput, output);
    for (Flags<TableSource>* source :
         {&si.cat.source, &si.sdtActual.source, &si.sdtOther.source, &si.eitActualPf.source,
          &si.eitOtherPf.source, &si.timeSource, &si.eitActualSchedule.source, &si.eitOtherSchedule.source})
        RenumberInput(*source, TableSource::Input, output);
}

bool IsOn(const Flags<SiSwitch>& switches, SiSwitch buffering, SiSwitch processing) {
    return switches.Has(buffering) && switches.Has(processing);
}

// The NIT switches and the NIT words of `from` go into `to`. The rest of the switch word stays, but only
// its low byte: bits 8 to 15 name no switch and are cleared.
void CopyNitSettings(const SiConfigRecord& from, SiConfigRecord& to) {
    constexpr std::uint16_t kNitSwitches = static_cast<std::uint16_t>(SiSwitch::NitProcessing) |
                                           static_cast<std::uint16_t>(SiSwitch::NitBuffering);
    constexpr std::uint16_t kOtherSwitches = 0x00FF & ~kNitSwitches;
    to.switches.SetRaw(static_cast<std::uint16_t>((to.switches.Raw() & kOtherSwitches) |
                                                  (from.switches.Raw() & kNitSwitches)));
    to.nit = from.nit;
}

// A global source, or a cable NIT that the head-end makes, is the card's own business, not the file's.
// Without a cable NIT in force, output A's NIT settings are the card's: a file loaded into A hands them to
// B, C and D, and one loaded into any other output takes them from A. (The Quad-R, whose rule leaves C and
// D the file's, loads only into A and B, where the two rules agree.)
void KeepWhatIsInForce(const SiConfigRecord& before, CardStreamRecord& stream, int output) {
    SiConfigRecord& si = stream.siConfig[output];
    if (IsOn(before.switches, SiSwitch::SiBuffering, SiSwitch::SiProcessing) &&
        before.sdtOther.source.Has(TableSource::Global))
        si.sdtOther.source = before.sdtOther.source;
    if (IsOn(before.switches, SiSwitch::EitBuffering, SiSwitch::EitProcessing)) {
        if (before.eitOtherPf.source.Has(TableSource::Global))
            si.eitOtherPf.source = before.eitOtherPf.source;
        if (before.eitOtherSchedule.source.Has(TableSource::Global))
            si.eitOtherSchedule.source = before.eitOtherSchedule.source;
    }
    // Only a source word that is exactly static or dynamic names a cable NIT: a word with an input in its
    // low bits too, or both bits, is no source that the TSR pages offer.
    const std::uint16_t nitSource = before.nit.source.Raw();
    const bool cableNit = nitSource == static_cast<std::uint16_t>(TableSource::StaticNit) ||
                          nitSource == static_cast<std::uint16_t>(TableSource::DynamicNit);
    if (IsOn(before.switches, SiSwitch::NitBuffering, SiSwitch::NitProcessing) && cableNit) {
        CopyNitSettings(before, si);
        return;
    }
    if (output != 0) {
        CopyNitSettings(stream.siConfig[0], si);
        return;
    }
    for (int other = 1; other < kStreamOutputCount; ++other)
        CopyNitSettings(si, stream.siConfig[other]);
}

}  // namespace

Bytes EncodeTsrFile(const CardStreamRecord& stream, int output) {
    const std::unique_ptr<TsrOutput> data = TakeOutput(stream, output);
    ByteWriter file;
    file.Line("[Header]").U8(output).U8(kHeaderMark);
    ForEachSection(*data, [&](std::string_view heading, auto blocks) {
        file.Text(kLineEnd).Line(heading);
        for (const auto& block : blocks)
            file.Append(BytesOf(block));
    });
    file.Text(kLineEnd).Text("[END]");
    return file.Take();
}

bool DecodeTsrFile(ByteView file, CardStreamRecord& stream, int output) {
    ByteReader in(file);
    if (!SeekFileSection(in, "[Header]"))
        return false;
    in.Skip(2);  // the output written from, and a mark

    // A missing section leaves its records as they are, and the search for the next one goes on from
    // where the last one ended.
    const std::unique_ptr<TsrOutput> data = TakeOutput(stream, output);
    bool cutShort = !in.Ok();
    bool siConfigRead = false;
    ForEachSection(*data, [&](std::string_view heading, auto blocks) {
        if (cutShort || !SeekFileSection(in, heading))
            return;
        // Mend: a file that ends inside a section would leave records half overwritten, so it is refused
        // whole rather than read as far as it reaches.
        if (in.Remaining() < blocks.size_bytes()) {
            cutShort = true;
            return;
        }
        for (auto& block : blocks)
            in.ReadInto(block);
        siConfigRead = siConfigRead || heading == "[SI-Config]";
    });
    if (cutShort || !in.Ok())
        return false;

    const SiConfigRecord before = stream.siConfig[output];
    if (siConfigRead)
        RenumberInputs(data->siConfig, output);
    PutOutput(*data, stream, output);
    KeepWhatIsInForce(before, stream, output);
    return true;
}

}  // namespace nexo
