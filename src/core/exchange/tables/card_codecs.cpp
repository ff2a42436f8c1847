// The records that concern the card as a whole.
#include "core/exchange/output_services.h"
#include "core/exchange/service_filters.h"
#include "core/exchange/tables/codecs.h"
#include "core/exchange/tables/table_sequences.h"

namespace nexo::codec {
namespace {

// The bits as they travel in the table; the project keeps the same two switches under NitFlag.
enum class NetworkSwitch : Byte { ReplaceId = 0x01, ReplaceName = 0x02 };

void AppendOutputServices(ByteWriter& out, const Target& target) {
    std::span services = BuildOutputServiceList(target.project);
    // Without a static NIT the list is emptied, so the count byte is still written, as 0.
    if (!UsesStaticNit(target.project.projectData))
        services = {};
    out.U8(services.size());
    // These cards get the count alone, without the entries.
    if (HasBasicTables(target.card.cardType))
        return;
    for (const OutputServiceEntry& service : services)
        AppendNitTransportEntry(out, service);
}

}  // namespace

void Mode(RecordIo& io, const Target& target) {
    ModeBlock& mode = target.stream.mode;
    if (io.Reading()) {
        // An empty record is taken as the default mode and not as an error.
        mode = io.In().AtEnd() ? ModeBlock{} : io.In().Read<ModeBlock>();
        return;
    }
    // Works on the project's own record, not on a copy: writing the table also clears the standard
    // of inputs that are not multi-standard.
    for (InputModeByte& input : mode.input) {
        if (input.Mode() != InputMode::MultiStandard)
            input.SetStandard({});
    }
    io.Out().Write(mode);
}

void InputSources(RecordIo& io, const Target& target) {
    constexpr int kLargestSatInput = 0x1F;
    for (int input = 1; InputTuningRecord & tuning : target.stream.tuning) {
        // When writing, the held value goes out and is stored back unchanged. When reading, a byte
        // can bring up to 255: 31 is stored directly, while 32 passes through Within first,
        // together with the value held before.
        const int held = tuning.source.Field(InputSourceField::SatInput);
        int satInput = held;
        io.Bytes8(satInput);
        if (satInput > kLargestSatInput)
            io.Within(satInput, held, kLargestSatInput, "input " + std::to_string(input) + " / SAT input");
        ++input;
        tuning.source.SetField(InputSourceField::SatInput, satInput);
    }
}

void Network(RecordIo& io, const Target& target) {
    ProjectDataRecord& network = target.project.projectData;
    Flags<NetworkSwitch> switches;
    switches.Set(NetworkSwitch::ReplaceId, network.nitFlags.Has(NitFlag::ReplaceNetworkId));
    switches.Set(NetworkSwitch::ReplaceName, network.nitFlags.Has(NitFlag::ReplaceNetworkName));
    io.Bytes8(switches);
    // Runs in both directions. After writing it changes nothing; after reading 0x02 it clears the
    // id switch and sets the name switch. Other NIT flags stay as they are.
    network.nitFlags.Set(NitFlag::ReplaceNetworkId, switches.Has(NetworkSwitch::ReplaceId));
    network.nitFlags.Set(NitFlag::ReplaceNetworkName, switches.Has(NetworkSwitch::ReplaceName));
    io.Words(network.networkId);
    io.Text(network.networkName);
    if (io.Writing())
        AppendOutputServices(io.Out(), target);
}

void ProjectFilters(RecordIo& io, const Target& target) {
    // Takes the list without a limit and cuts it below, with no warning. Each filter takes six
    // bytes, high byte first, and no count precedes them, so three filters make 18 bytes.
    const ProjectServiceFilterList filters = ProjectServiceFilters(target.project, target.slot);
    for (const ProjectServiceFilterEntry& filter : FirstEntries(filters, kMaxProjectServiceFilters))
        io.Out().Be16(filter.tsId).Be16(filter.onId).Be16(filter.serviceId);
}

void EndOfConfiguration(RecordIo& io, const Target& target) {
    io.Out().U8(target.project.AddressOf(target.slot.unit)).U8(target.slot.SlotNumber());
}

// The record has no content, so there is nothing to write or read.
void Restart(RecordIo&, const Target&) {}

void MtpMode(RecordIo& io, const Target&) {
    io.Out().U8(io.Item().part);
}

void Encoder(RecordIo& io, const Target& target) {
    constexpr Byte kOnlyOutput = 1;
    AvEncoderRecord& encoder = target.stream.encoder;
    // Clears what the record held, so that fields the table doesn't carry are zero after reading.
    if (io.Reading())
        Zero(encoder);
    // From here on the order of the calls is the layout of the table, for reading and writing
    // alike, so a field can't be moved in one direction only.
    io.Fixed(kOnlyOutput);
    io.Words(encoder.flags);
    io.Bytes8(encoder.videoInput, encoder.audioHub);
    io.Words(encoder.systemBitRate, encoder.audioBitRate, encoder.pmtPid, encoder.videoPid, encoder.audioPid,
             encoder.pcrPid, encoder.serviceId);
    io.Text(encoder.providerName);
    io.Text(encoder.serviceName);
}

}  // namespace nexo::codec
