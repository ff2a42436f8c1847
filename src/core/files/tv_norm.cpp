#include "core/files/tv_norm.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <charconv>
#include <cstdio>

#include "core/byte_writer.h"
#include "core/files/sections.h"
#include "core/project/number_text.h"
#include "platform/safe_file.h"

namespace nexo {
namespace {

constexpr auto kNormFileName = "NORM_TV.CFG";
constexpr auto kNormHeading = "[TV_Norm]";
constexpr std::size_t kNormFieldWidth = 21;
constexpr std::size_t kChannelFieldWidth = 6;
constexpr int kHighestFrequency = 9999;  // what four BCD digits hold

// The text times ten, written with "%4.0f", which rounds: "49,75" is 498 and "59,26" 593. Only a whole
// number that fits four digits is taken.
std::optional<int> ParseFrequency(const QString& megahertz) {
    if (!ParseDecimal(megahertz, 1))
        return std::nullopt;
    QString number = megahertz.trimmed().replace(',', '.');
    if (number.startsWith('+'))
        number.remove(0, 1);
    const std::string text = number.toStdString();
    double value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc())
        return std::nullopt;
    std::array<char, 32> written{};
    std::snprintf(written.data(), written.size(), "%4.0f", value * 10);
    const int tenths = QString(written.data()).trimmed().toInt();
    return tenths >= 0 && tenths <= kHighestFrequency ? std::optional(tenths) : std::nullopt;
}

// A spacing value is read as far as it is a number, in 0.1 MHz with further decimals cut: "7,0" and "7x" are
// 70, a field without a number 0.
int ParseSpacing(const QString& megahertz) {
    static const QRegularExpression kLeadingNumber(R"(^\s*[+-]?(?:[0-9]+[,.]?[0-9]*|[,.][0-9]+))");
    return ParseDecimal(kLeadingNumber.match(megahertz).captured(0), 1).value_or(0);
}

ChannelSpacing ReadSpacing(ByteReader file, const ChannelSpacing& without) {
    if (!SeekFileSection(file, "[Channel-Spacing]"))
        return without;

    const auto field = [&](std::size_t width) {
        if (AsChars(file.Rest()).starts_with('\n'))  // The values may stand on lines of their own.
            file.Skip(1);
        return ParseSpacing(FromCp1252(ReadCfgField(file, width)));
    };
    const int lowerStep = field(5), threshold = field(6), upperStep = field(5);
    return ChannelSpacing{lowerStep, threshold, upperStep};
}

// One line: name#frequency#alternative name#frequency. A column without a channel has dashes for a name.
std::optional<ChannelTableEntry> ParseChannel(const std::string& line) {
    ByteReader fields(AsBytes(line));
    ChannelTableEntry entry;
    for (auto* field : {&entry.name, &entry.frequency1Text, &entry.altName, &entry.frequency2Text})
        field->SetBytes(ReadCfgField(fields, kChannelFieldWidth));

    const auto frequency = [](const auto& name, const auto& text) {
        const std::optional<int> value = ParseFrequency(text.Text());
        return name.View().starts_with('-') ? value.value_or(0) : value;
    };
    const auto first = frequency(entry.name, entry.frequency1Text);
    const auto second = frequency(entry.altName, entry.frequency2Text);
    if (!first || !second)
        return std::nullopt;
    entry.frequency1Bcd = Bcd4::FromInt(*first);
    entry.frequency2Bcd = Bcd4::FromInt(*second);
    return entry;
}

}  // namespace

QString ReadTvNormConfig(const DataFolder& folder, const QString& current) {
    const std::optional<Bytes> bytes = ReadWholeFile(folder.Path(kNormFileName));
    if (!bytes)
        return kDefaultTvNorm;
    ByteReader file(*bytes);
    if (!SeekFileSection(file, kNormHeading))
        return current;
    const QString name = FromCp1252(ReadCfgField(file, kNormFieldWidth)).left(kNormFieldWidth - 1);
    // The name becomes the name of the raster file: one such as "../x" or "/etc/x" would have the plan read
    // from outside the data folder.
    return IsPlainFileName(name) ? name : kDefaultTvNorm;
}

WriteResult WriteTvNormConfig(const DataFolder& folder, const QString& tvNormName) {
    const QString path = folder.Path(kNormFileName);
    const WriteResult written =
        WriteWholeFile(path, ByteWriter().Line(kNormHeading).Line(ToCp1252(tvNormName)).View());
    return written ? written : WriteResult::Failed(path + ": " + written.Reason());
}

std::optional<ChannelPlan> ReadChannelRaster(ByteView contents, const ChannelSpacing& withoutSpacing) {
    ByteReader file(contents);
    const ChannelSpacing spacing = ReadSpacing(file, withoutSpacing);
    if (!SeekFileSection(file, "[RF-Channels]"))
        return std::nullopt;

    // A record that can't be read ends the plan, in the place of its end record: the channels before it are
    // kept, and none of its bytes become a frequency. Read as they stand, a frequency without a number would
    // be 0 and one of 1000 MHz or more would lose its last digit, and either would be the output frequency
    // that a card is programmed with.
    ChannelPlan plan{.channelSpacing = spacing};
    bool ended = false;
    // Each line is read whole: cut at a buffer's length, the rest of a long line would be read as a record of
    // its own.
    while (const std::optional<std::string> line = ReadTextLine(file)) {
        if (line->empty())
            continue;
        const std::optional<ChannelTableEntry> entry = ParseChannel(*line);
        ended = !entry;
        if (ended)
            break;
        plan.channelTable.push_back(*entry);
        if (plan.ChannelCount() > ChannelPlan::kMaxChannels)
            break;
    }
    if (!ended && !plan.channelTable.empty())
        plan.channelTable.pop_back();  // The last record only marks the end.
    if (plan.channelTable.empty())
        return std::nullopt;
    return plan;
}

// An imported project reads its raster from the import folder, where it was fetched together with the
// project: read from the program folder, it would be planned on this PC's raster, whose channels may lie at
// other frequencies than those of the head-end it came from.
QString RasterPath(const DataFolder& folder, const ProjectData& project) {
    if (!IsPlainFileName(project.tvNormName))
        return {};
    const QString name = project.tvNormName + kRasterSuffix;
    const QString imported = PathIgnoringCase(folder.Path(DataFolder::kImportFolder), name);
    return project.importedProjectActive && QFileInfo::exists(imported) ? imported : folder.Path(name);
}

// A norm without a raster file, or with one without channels, gets the built-in plan again. Keeping the table
// of the raster read before under the built-in count of 101 would list that raster's channels, and channels
// behind its end, with frequencies of neither plan. The built-in plan brings its own spacing, 70/3000/80 with
// its B/G table: a spacing goes with the table it serves, and the last raster's would space these channels.
void LoadTvNormAndRaster(const DataFolder& folder, ProjectData& project) {
    const Bytes bytes = ReadWholeFile(RasterPath(folder, project)).value_or(Bytes());
    // A raster without its spacing keeps the spacing in use, unless the norm has a spacing of its own.
    const ChannelSpacing withoutSpacing =
        project.tvNormName == kDefaultTvNorm ? ChannelSpacing() : project.channelPlan.channelSpacing;
    project.channelPlan = ReadChannelRaster(bytes, withoutSpacing).value_or(ChannelPlan::BuiltIn());
}

}  // namespace nexo
