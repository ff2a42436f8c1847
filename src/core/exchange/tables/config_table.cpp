#include "core/exchange/tables/config_table.h"

#include <bit>

#include "core/exchange/tables/codecs.h"

namespace nexo {
namespace {

enum class Travels { BothWays, ToCard, FromCard };

// What the request for a record holds.
enum class Request { Impossible, Nothing, Part, Value, PartAndValue, ValueAndOptions };

enum class Form {
    Plain,
    MayBeEmpty,    // other records without data are skipped
    EachInput,     // written four times
    LengthIsShort  // declares two bytes less than it has, so only its content tells where it ends
};

struct TagRow {
    TableTag tag;
    codec::Codec* transfer;
    Request request;
    Travels travels = Travels::BothWays;
    Form form = Form::Plain;
};

constexpr TagRow kTags[] = {
    {TableTag::CardStatus, codec::CardStatus, Request::Nothing, Travels::FromCard},
    {TableTag::Logbook, codec::Logbook, Request::Nothing, Travels::BothWays, Form::MayBeEmpty},
    {TableTag::ModeBlock, codec::Mode, Request::Nothing, Travels::BothWays, Form::MayBeEmpty},
    {TableTag::Restart, codec::Restart, Request::Impossible, Travels::ToCard},
    {TableTag::MtpMode, codec::MtpMode, Request::Impossible, Travels::ToCard},
    {TableTag::ProjectServiceFilters, codec::ProjectFilters, Request::Impossible, Travels::ToCard},
    {TableTag::EndOfConfiguration, codec::EndOfConfiguration, Request::Impossible, Travels::ToCard},
    {TableTag::InputSources, codec::InputSources, Request::Nothing},
    {TableTag::Network, codec::Network, Request::Nothing},
    {TableTag::ServiceInfo, codec::ServiceInfo, Request::ValueAndOptions, Travels::FromCard},
    {TableTag::PidInfo, codec::PidInfo, Request::Value, Travels::FromCard},
    {TableTag::SignalQuality, codec::SignalQuality, Request::Value, Travels::FromCard},
    {TableTag::DataRates, codec::DataRates, Request::Value},
    {TableTag::RfOutput, codec::RfOutput, Request::Part},
    {TableTag::AsiOutput, codec::AsiOutput, Request::Part},
    {TableTag::RepetitionRates, codec::RepetitionRates, Request::Part},
    {TableTag::SatelliteInput, codec::SatelliteInput, Request::Value},
    {TableTag::CableInput, codec::CableInput, Request::Value},
    {TableTag::TerrestrialInput, codec::TerrestrialInput, Request::Value},
    {TableTag::AsiInput, codec::AsiInput, Request::Value},
    {TableTag::SiConfig, codec::SiConfig, Request::Part},
    {TableTag::CofdmOutput, codec::CofdmOutput, Request::Part},
    {TableTag::ExtensionNames, codec::ExtensionNames, Request::Impossible, Travels::BothWays,
     Form::LengthIsShort},
    {TableTag::TranscoderOutput, codec::TranscoderOutput, Request::Part},
    // Tag 80 carries the part number, as the table readers and the encoder's own sequence take it: the
    // encoder has one output, part 1, and the write requests' "value" would put the caller's extra value,
    // 0, where the card looks for the output.
    {TableTag::Encoder, codec::Encoder, Request::Part},
    {TableTag::ExtendedSignalQuality, codec::ExtendedSignalQuality, Request::Value, Travels::FromCard},
    {TableTag::ServiceFilter, codec::ServiceFilter, Request::PartAndValue, Travels::BothWays,
     Form::EachInput},
    {TableTag::PidFilter, codec::PidFilter, Request::PartAndValue, Travels::BothWays, Form::EachInput},
    {TableTag::PidRemap, codec::PidRemap, Request::PartAndValue, Travels::BothWays, Form::EachInput},
    {TableTag::ServiceRemap, codec::ServiceRemap, Request::PartAndValue, Travels::BothWays, Form::EachInput},
    {TableTag::CaSystemIds, codec::CaSystemIds, Request::PartAndValue, Travels::BothWays, Form::EachInput},
    {TableTag::OperatorIds, codec::OperatorIds, Request::PartAndValue, Travels::BothWays, Form::EachInput},
    {TableTag::CamRouting, codec::CamRouting, Request::PartAndValue},
    {TableTag::CamServices, codec::CamServices, Request::PartAndValue, Travels::FromCard},
    {TableTag::DataRateLimit, codec::DataRateLimit, Request::Part},
    {TableTag::PidRemapsInForce, codec::PidRemapsInForce, Request::PartAndValue, Travels::FromCard},
};

constexpr Byte kLongLengthForm = 0x80;
constexpr std::size_t kLengthShortfall = 2;

const TagRow* FindTag(TableTag tag) {
    const TagRow* row = std::ranges::find(kTags, tag, &TagRow::tag);
    return row != std::end(kTags) ? row : nullptr;
}

Bytes WithHead(TableClass tableClass, ByteView records) {
    return ByteWriter().U8(static_cast<Byte>(tableClass)).Be24(records.size()).Append(records).Take();
}

void AppendRecord(ByteWriter& records, const TagRow& row, ByteView value) {
    const std::size_t declared = value.size() - (row.form == Form::LengthIsShort ? kLengthShortfall : 0);
    records.U8(static_cast<Byte>(row.tag)).Append(EncodeBerLength(declared)).Append(value);
}

void BuildRecord(ByteWriter& records, const TagRow& row, TableItem item, const codec::Target& target) {
    ByteWriter value;
    RecordIo io(value, item);
    row.transfer(io, target);
    AppendRecord(records, row, value.View());
}

Byte ServiceInfoOptions(const LiveReadings& live) {
    Flags<StreamInfoFlag> options;
    options.Set(StreamInfoFlag::Ecms);
    options.Set(StreamInfoFlag::Emms);
    options.Set(StreamInfoFlag::Languages, live.extendedServiceInfo);
    options.Set(StreamInfoFlag::ServiceTypes, live.extendedServiceInfo);
    return options.Raw();
}

Bytes RequestValue(Request request, TableItem item, const LiveReadings& live) {
    switch (request) {
    case Request::Part: return {item.part};
    case Request::Value: return {item.value};
    case Request::PartAndValue: return {item.part, item.value};
    case Request::ValueAndOptions: return {item.value, ServiceInfoOptions(live)};
    default: return {};
    }
}

std::size_t ReadBerLength(ByteReader& in) {
    const Byte first = in.U8();
    if (first < kLongLengthForm)
        return first;
    const ByteView digits = in.Take(first - kLongLengthForm);
    std::size_t length = 0;
    for (const Byte digit : digits) {
        length = length << 8 | digit;
        if (length > in.Remaining())
            in.Fail();
    }
    return length;
}

struct RecordHead {
    Byte tag;
    const TagRow* row;  // none when the record is skipped
    std::size_t length;
};

// Reads up to the value, and skips the record when it holds nothing for us.
RecordHead ReadRecordHead(ByteReader& records, const codec::Target& target) {
    const Byte tag = records.U8();
    const TagRow* row = FindTag(static_cast<TableTag>(tag));
    const std::size_t length = ReadBerLength(records);
    target.stream.flags.Set(StreamRecordFlag::TableParsed);

    const bool hasData = length > 1 || (length == 0 && row && row->form == Form::MayBeEmpty);
    if (!row || row->travels == Travels::ToCard || !hasData) {
        records.Skip(length);
        return {tag, nullptr, length};
    }
    return {tag, row, length};
}

// Stores one record's value, or skips it. An output record whose level was stored is noted with its output.
void ParseRecord(ByteReader& records, const codec::Target& target, ParsedTable& parsed) {
    const auto [tag, row, length] = ReadRecordHead(records, target);
    if (!row)
        return;
    if (row->form == Form::LengthIsShort) {
        RecordIo io(records);
        row->transfer(io, target);
        return;
    }
    ByteReader value = records.Sub(length);
    const Byte part = value.Rest().empty() ? 0 : value.Rest().front();
    RecordIo io(value);
    row->transfer(io, target);
    if (!value.Ok())
        records.Fail();
    else if (CarriesOutputLevel(row->tag))
        parsed.outputLevels.push_back({row->tag, part});
}

std::optional<ParsedTable> ParseRecords(ByteView table, const codec::Target& target) {
    ByteReader in(table);
    in.Skip(1);
    ByteReader records = in.Sub(in.Be24());
    ParsedTable parsed;
    while (!records.AtEnd())
        ParseRecord(records, target, parsed);
    return in.Ok() && records.Ok() ? std::optional(parsed) : std::nullopt;
}

}  // namespace

std::optional<std::size_t> ConfigTableSize(ByteView head) {
    ByteReader in(head);
    in.Skip(1);
    const std::size_t size = kTableHeadSize + in.Be24();
    return in.Ok() ? std::optional(size) : std::nullopt;
}

Bytes EncodeBerLength(std::size_t length) {
    if (length < kLongLengthForm)
        return {LowByte(length)};
    const int width = (std::bit_width(length) + 7) / 8;
    ByteWriter out;
    out.U8(kLongLengthForm + width);
    for (int i = width; i-- > 0;)
        out.U8(length >> 8 * i);
    return out.Take();
}

Bytes BuildTableRequest(const LiveReadings& live, TableClass tableClass, TableItem item) {
    ByteWriter records;
    if (const TagRow* row = FindTag(item.tag); row && row->request != Request::Impossible)
        AppendRecord(records, *row, RequestValue(row->request, item, live));
    return WithHead(tableClass, records.View());
}

Bytes BuildConfigTable(ProjectData& project, LiveReadings& live, SlotId slot, TableClass tableClass,
                       std::span<const TableItem> items) {
    const codec::Target target{project, live, slot};
    ByteWriter records;
    for (TableItem item : items) {
        const TagRow* row = FindTag(item.tag);
        if (!row || row->travels == Travels::FromCard)
            continue;
        if (row->form != Form::EachInput) {
            BuildRecord(records, *row, item, target);
            continue;
        }
        for (item.value = 1; item.value <= kStreamInputCount; ++item.value)
            BuildRecord(records, *row, item, target);
    }
    return WithHead(tableClass, records.View());
}

void ParseStoredConfigTable(ProjectData& project, LiveReadings& live, SlotId slot, ByteView table,
                            const TrialRecords& trial, std::vector<std::string>& leftOut) {
    const codec::Target target{project, live, slot};
    trial.card.cardType = target.card.cardType;
    const codec::Target tried{trial.project,           trial.live, slot,
                              OutputScope::Everything, trial.card, trial.stream};

    ByteReader in(table);
    in.Skip(1);
    ByteReader records = in.Sub(in.Be24());
    while (!records.AtEnd()) {
        const auto [tag, row, length] = ReadRecordHead(records, target);
        const auto name = [tag] { return "tag " + std::to_string(tag); };
        // Only its contents tell where such a record ends, so one that can't be read ends the walk too.
        const bool endsByContents = row && row->form == Form::LengthIsShort;
        ByteReader value = row && !endsByContents ? records.Sub(length) : records;
        if (!records.Ok()) {
            leftOut.push_back(name() + ": runs past the end of the table");
            return;
        }
        if (!row)
            continue;
        ByteReader trialValue = value;
        RecordIo trialIo(trialValue);
        row->transfer(trialIo, tried);
        if (!trialValue.Ok()) {
            if (!endsByContents) {
                leftOut.push_back(name() + trialIo.Fault());
                continue;
            }
            leftOut.push_back(name() + trialIo.Fault() + ", and the rest of the table behind it");
            return;
        }
        RecordIo io(value);
        row->transfer(io, target);
        for (const std::string& notTaken : io.NotTaken())
            leftOut.push_back(name() + ' ' + notTaken);
        if (endsByContents)
            records = value;
    }
}

std::optional<ParsedTable> ParseConfigTable(ProjectData& project, LiveReadings& live, SlotId slot,
                                            ByteView table, OutputScope scope) {
    // Whether a table is well formed doesn't depend on what the records hold, so blank ones can find out.
    const auto blankProject = std::make_unique<ProjectData>();
    const auto blankLive = std::make_unique<LiveReadings>();
    if (!ParseRecords(table, {*blankProject, *blankLive, slot, scope}))
        return std::nullopt;
    return ParseRecords(table, {project, live, slot, scope});
}

}  // namespace nexo
