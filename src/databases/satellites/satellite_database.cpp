/*
 * Converts a satellite database to and from a file of separated fields, one record a line, in an
 * analogue, a DVB-S and a DVB-S2 section. AnalogFields and DigitalFields state each line layout
 * once, and FieldReader and FieldWriter offer the same calls, so reading and writing keep the same
 * order of fields. Parsing works on bytes alone and reports a state; ReadSatelliteFile and
 * WriteSatelliteFile add the file access and the warnings.
 */
#include "databases/satellites/satellite_database.h"

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "platform/safe_file.h"

namespace nexo {
namespace {

constexpr std::string_view kIdentification = "SAT-Datei Tarlo";
constexpr std::string_view kOlderIdentification = "SAT-Datei KENN1";
constexpr char kSeparator = '#';
constexpr std::string_view kTextEnds = "#\r\n";

struct Section {
    std::string_view heading;
    std::string_view kind;  // leads each of its lines
};

constexpr Section kAnalogSection{"***Analoge Programme***", "A"};
constexpr Section kDvbSSection{"***Digitale Programme***", "D"};
constexpr Section kDvbS2Section{"***DVB-S2 Transponder***", "2"};

// Separators and line ends at fixed places are skipped unseen.
class FieldReader : public ByteReader {
public:
    using ByteReader::ByteReader;

    bool NextIs(std::string_view text) const { return AsChars(Rest()).starts_with(text); }

    bool Accept(std::string_view text) {
        const bool found = NextIs(text);
        if (found)
            Skip(text.size());
        return found;
    }

    // Takes a lone "\n" as one byte and anything else as two, as for "\r\n". Skipping no more than
    // what remains lets the last line go without an end.
    void LineEnd() {
        if (!Accept("\n"))
            Skip(std::min<std::size_t>(2, Remaining()));
    }

    template <typename Code>
    void CodeField(Code& code) {
        Skip(1);
        code = static_cast<Code>(U8());
    }

    // Takes a fixed width without looking for a separator; FieldWriter pads shorter texts so that
    // the next field starts in its place.
    void FiveByteField(FixedText<6>& text) {
        Skip(1);
        text.SetBytes(AsChars(Take(text.kMaxLength)));
    }

    template <std::size_t N>
    void TextField(FixedText<N>& text) {
        Skip(1);
        // With no separator or line end ahead, find_first_of gives npos and the text runs to the
        // end of the contents. A length of N is already too long: a FixedText<5> takes four
        // characters, and five fail the reader.
        const std::size_t length = std::min(AsChars(Rest()).find_first_of(kTextEnds), Remaining());
        if (length >= N)
            Fail();
        text.SetBytes(AsChars(Take(length)));
    }
};

class FieldWriter : public ByteWriter {
public:
    template <typename Code>
    void CodeField(Code code) {
        U8(kSeparator).U8(static_cast<Byte>(code));
    }
    void FiveByteField(const FixedText<6>& text) {
        U8(kSeparator).Padded(AsBytes(text.View()), text.kMaxLength);
    }
    void TextField(const auto& text) { U8(kSeparator).Text(text.View()); }
};

// The two line layouts, for a reader and a writer alike.
void AnalogFields(auto& line, auto& program) {
    line.TextField(program.name);
    line.CodeField(program.band);
    line.FiveByteField(program.frequency);
    for (auto& carrier : program.sound.carriers)
        line.FiveByteField(carrier);
    line.CodeField(program.sound.audioMode);
    line.CodeField(program.sound.bandwidth);
    line.CodeField(program.sound.deemphasis);
}

// Leaves out the stream names, since a line may end before them when read; ReadFields and
// WritePackets handle them after this call.
void DigitalFields(auto& line, auto& packet) {
    line.TextField(packet.name);
    line.CodeField(packet.band);
    line.FiveByteField(packet.frequency);
    line.TextField(packet.tsId);
    line.TextField(packet.onId);
    line.FiveByteField(packet.symbolRate);
    line.TextField(packet.viterbiRate);
}

void ReadFields(FieldReader& file, SatAnalogProgramRecord& program) {
    AnalogFields(file, program);
}

void ReadFields(FieldReader& file, SatDigitalPacketRecord& packet) {
    DigitalFields(file, packet);
    for (ProgramName& name : packet.streamNames) {
        // A line may end after any number of names, and the rest stay as they were. Without this
        // test TextField would skip the first byte of the line end as if it were a separator.
        if (!file.NextIs("\r") && !file.NextIs("\n"))
            file.TextField(name);
    }
}

// False when the heading is not next. A record without a name can't be listed or chosen, and is left out.
template <typename Program>
bool ReadSection(FieldReader& file, const Section& section, std::vector<Program>& programs,
                 const Program& blank = {}) {
    if (!file.Accept(section.heading))
        return false;
    file.LineEnd();
    // Ends at the first line that doesn't start with the section's mark, such as the next heading.
    // The blank record carries what the line layout doesn't hold, which is how packets of the last
    // section get dvbS2.
    while (file.Accept(section.kind)) {
        Program program = blank;
        ReadFields(file, program);
        file.LineEnd();
        if (file.Ok() && !program.name.IsEmpty())
            programs.push_back(program);
    }
    return true;
}

// Called once for each standard over the same vector, so a database with mixed packets comes back
// from its file with the DVB-S packets ahead of the DVB-S2 ones.
void WritePackets(FieldWriter& file, const SatelliteDatabase& database, bool dvbS2) {
    const Section& section = dvbS2 ? kDvbS2Section : kDvbSSection;
    file.Line(section.heading);
    for (const SatDigitalPacketRecord& packet : database.digital) {
        if (packet.dvbS2 != dvbS2)
            continue;
        file.Text(section.kind);
        DigitalFields(file, packet);
        for (const ProgramName& name : packet.streamNames)
            file.TextField(name);
        file.Line();
    }
}

}  // namespace

ParsedSatelliteFile ParseSatelliteFile(ByteView contents) {
    using State = ParsedSatelliteFile::State;
    // The state starts as Invalid, so the early returns report that, with the records read so far
    // still in the database. The first two headings must be present even over empty sections.
    ParsedSatelliteFile parsed;
    FieldReader file(contents);
    if (!file.Accept(kIdentification) && !file.Accept(kOlderIdentification))
        return parsed;
    file.LineEnd();
    if (!ReadSection(file, kAnalogSection, parsed.database.analog) ||
        !ReadSection(file, kDvbSSection, parsed.database.digital))
        return parsed;
    // Older files don't have this section.
    ReadSection(file, kDvbS2Section, parsed.database.digital, {.dvbS2 = true});

    if (file.Ok()) {
        // Leftover bytes count only if they hold a separator: blank lines at the end still give
        // Complete, but a record behind an unknown line gives UnreadRecords.
        const bool recordsLeft = AsChars(file.Rest()).find(kSeparator) != std::string_view::npos;
        parsed.state = recordsLeft ? State::UnreadRecords : State::Complete;
    }
    return parsed;
}

Bytes FormatSatelliteFile(const SatelliteDatabase& database) {
    FieldWriter file;
    file.Line(kIdentification).Line(kAnalogSection.heading);
    for (const SatAnalogProgramRecord& program : database.analog) {
        file.Text(kAnalogSection.kind);
        AnalogFields(file, program);
        file.Line();
    }
    WritePackets(file, database, false);
    WritePackets(file, database, true);
    return file.Take();
}

bool FitsSatelliteFile(const QString& text) {
    return ToCp1252(text).find_first_of(kTextEnds) == std::string::npos;
}

std::optional<SatelliteDatabase> ReadSatelliteFile(Prompter& prompter, const QString& path) {
    QString why;
    const std::optional<Bytes> contents = ReadWholeFile(path, kLargestFile, &why);
    if (!contents) {
        prompter.Warn(WithFileReason("Unable to open file!", path, why), kFileErrorCaption);
        return std::nullopt;
    }
    ParsedSatelliteFile parsed = ParseSatelliteFile(*contents);
    if (parsed.state != ParsedSatelliteFile::State::Complete) {
        prompter.Warn(kInvalidSatFileText, kFileErrorCaption);
        return std::nullopt;
    }
    // The database is a member of a local, so without std::move it would be copied.
    return std::move(parsed.database);
}

bool WriteSatelliteFile(Prompter& prompter, const QString& path, const SatelliteDatabase& database) {
    const WriteResult written = WriteWholeFile(path, FormatSatelliteFile(database));
    if (!written)
        prompter.Warn(written.Explain("Unable to open file!\n\n" + path), kFileErrorCaption);
    return written.Ok();
}

}  // namespace nexo
