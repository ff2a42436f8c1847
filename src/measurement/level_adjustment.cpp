#include "measurement/level_adjustment.h"

#include "core/exchange/groups/level_groups.h"
#include "core/exchange/tables/table_sequences.h"
#include "core/exchange/tables/table_transfer.h"
#include "core/link/card_commands.h"
#include "core/project/stream_channels.h"
#include "measurement/rf_offset.h"
#include "measurement/twin_levels_view.h"
#include "ui/double_click.h"

namespace nexo {
namespace {

constexpr CardTypeSet HasGainByFirmware{211, 216, {224, 227}, 231};
constexpr Byte kFirstFirmwareWithGain = 0x23;

// These apply new levels only when they are programmed.
constexpr CardTypeSet NeedsParametersAfterLevels{77, 87, 88, 109, 160, 161};

// The other cards with T levels keep no levels of their own in these bytes: their lists start at the
// lowest level, and store what they show.
constexpr CardTypeSet ShowsStoredTLevels{87};

constexpr LevelScale kIfScale{0, -100, 5, 5};
constexpr LevelScale kTiltScale{-20, 20, -1, -1};
constexpr int kRowsPerColumn = 2;

Choices TLevelChoices() {
    constexpr int kRange = 64;
    Choices choices;
    for (int level = -kRange; level <= kRange; ++level)
        choices.emplace_back(QString::asprintf("%+03d", level), level + kRange);
    return choices;
}

Byte& OutputLevel(ProjectData& project, SlotId slot, int output) {
    CardRecord& card = project.Card(slot);
    return IsStreamCard(card.cardType) ? StreamOutput(card, project.Stream(slot), output).level
                                       : card.As<TwinLevelsView>().channel.at(output).level;
}

// The records in which the card keeps its outputs, each with its level. The COFDM encoder keeps its output
// in its COFDM output record, as its reads and its programming have it. Given the QAM output record, as the
// other encoder and the transmodulators are, it would answer with a record whose bytes this window took for
// its bandwidth, constellation and level, and a level written there would never reach the output.
std::vector<TableItem> OutputRecords(const LevelLayout& layout, CardTypeCode type) {
    std::vector<TableItem> items;
    for (int output = 0; output < layout.levels.size(); ++output)
        items.push_back(OutputLevelRecord(type, output));
    return items;
}

// The levels count as the card's only once every output's record has come.
bool ReadOutputRecords(DeviceLink& link, SlotId slot, const std::vector<TableItem>& items) {
    TableExchange tables(link, slot);
    return std::ranges::all_of(
        items, [&](TableItem item) { return tables.Read(TableClass::Configuration, item).Ok(); });
}

}  // namespace

Pegelanpassung::Pegelanpassung(Context& context, SlotId slot, QWidget* parent)
    : LevelDialog(context, slot,
                  IsStreamCard(context.project.TypeOf(slot)) ? WriteLock::AfterEachWrite : WriteLock::None,
                  parent),
      layout_(LevelLayoutOf(type_)) {
    for (int output = 0; output < layout_.levels.size(); ++output) {
        Byte& level = OutputLevel(context.project, slot, output);
        levels_.push_back({layout_.levels[output],
                           MakeLevelList(QString("level%1").arg(output + 1), layout_.scale, level)});
    }
    Body().addWidget(LevelGroup("RF-Level", levels_, kRowsPerColumn));
    if (layout_.fine != FineAdjustment::None)
        Body().addLayout(Row({MakeFineGroup(Channel::A), MakeFineGroup(Channel::B)}));
    if (layout_.fine == FineAdjustment::RfOffset)
        BindRfOffsets();
    ShowLevels();
}

QGroupBox* Pegelanpassung::MakeFineGroup(Channel channel) {
    const QChar letter('A' + IndexOf(channel));
    const QString title = QString("Channel ") + letter;
    auto& [first, second] = Card().As<TwinLevelsView>().channel[IndexOf(channel)].fine;

    if (layout_.fine == FineAdjustment::RfOffset) {
        QLineEdit* offset = offsets_[IndexOf(channel)] =
            MakeEdit(QString("offset") + letter, kRfOffsetLength);
        return Group(title + "  (Calibration)", Form({{"RF-Offset:", offset, "kHz"}}));
    }
    if (layout_.fine == FineAdjustment::IfLevel)
        return Group(title,
                     Form({{"IF-Level:", MakeLevelList(QString("ifLevel") + letter, kIfScale, first)}}));

    const auto list = [&](const QString& name, Byte& level) {
        QComboBox* combo = MakeCombo(name + letter, TLevelChoices());
        if (ShowsStoredTLevels(type_))
            return bindings_.Bind(combo, level);
        return bindings_.Bind(
            combo,
            FieldAccess<int>{[] { return 0; }, [&level](const int& chosen) { level = LowByte(chosen); }},
            Unlisted::Kept());
    };
    return Group(title,
                 Form({{"T1-Level:", list("t1Level", first)}, {"T2-Level:", list("t2Level", second)}}));
}

void Pegelanpassung::BindRfOffsets() {
    const auto load = [this] {
        for (const Channel channel : kBothChannels)
            offsets_[IndexOf(channel)]->setText(FormatRfOffset(Card(), channel));
    };
    const auto store = [this] {
        return StoreRfOffsets(Card(), context_.prompter, offsets_[0]->text(), offsets_[1]->text());
    };
    bindings_.Add(load, store);
}

bool Pegelanpassung::ReadLevels() {
    return IsStreamCard(type_) ? ReadOutputRecords(context_.link, slot_, OutputRecords(layout_, type_))
                               : ReadLevelGroup();
}

bool Pegelanpassung::ReadLevelGroup() {
    DeviceLink& link = context_.link;
    if (ReadCardParameters(link, slot_).Failed())
        return false;
    if (HasGainByFirmware(type_)) {
        if (ReadCardIdentity(link, slot_).Failed())
            return false;
        FillLevelsForFirmware();
    }
    return ReadCardGroupA4(link, slot_);
}

// Only a firmware that knows them offers the levels above 0 dB. The list is filled before the levels are
// read, and keeps the entry it showed wherever the new list has it: a read that breaks off then leaves it.
void Pegelanpassung::FillLevelsForFirmware() {
    LevelScale scale = layout_.scale;
    if (context_.project.SlotInfo(slot_).firmwareMinor < kFirstFirmwareWithGain)
        scale.top = 0;
    auto* list = static_cast<QComboBox*>(levels_.front().field);
    const QVariant shown = list->currentData();
    Fill(list, scale.Entries());
    list->setCurrentIndex(list->findData(shown));
}

bool Pegelanpassung::WriteLevels() {
    DeviceLink& link = context_.link;
    if (IsStreamCard(type_))
        return TableExchange(link, slot_).Write(TableClass::OutputLevels, OutputRecords(layout_, type_)).Ok();
    return WriteCardGroupA5(link, slot_) &&
           (!NeedsParametersAfterLevels(type_) || WriteCardParameters(link, slot_).Ok());
}

Pegel_Tilt::Pegel_Tilt(Context& context, SlotId slot, QWidget* parent)
    : LevelDialog(context, slot, WriteLock::AfterEachWrite, parent), layout_(LevelLayoutOf(type_)) {
    std::vector<FormRow> levels;
    std::vector<FormRow> tilts;
    for (int output = 0; output < layout_.tilts.size(); ++output) {
        const QString number = QString::number(output + 1);
        Byte& level = OutputLevel(context.project, slot, output);
        levels.push_back({layout_.levels[output], MakeLevelList("level" + number, layout_.scale, level)});
        tilts.push_back(
            {layout_.tilts[output], MakeLevelList("tilt" + number, kTiltScale, OutputTilt(Card(), output))});
    }
    QGroupBox* levelGroup = LevelGroup("RF-Level", levels, kRowsPerColumn);
    QGroupBox* tiltGroup = LevelGroup("Tilt", tilts, kRowsPerColumn);
    Body().addLayout(Column({levelGroup, tiltGroup}));
    tiltGroup->hide();
    OnDoubleClick(levelGroup->findChild<QLabel*>(), [=] { tiltGroup->setVisible(tiltGroup->isHidden()); });
    ShowLevels();
}

bool Pegel_Tilt::ReadLevels() {
    return ReadOutputRecords(context_.link, slot_, OutputRecords(layout_, type_));
}

bool Pegel_Tilt::WriteLevels() {
    TableExchange tables(context_.link, slot_);
    return std::ranges::all_of(OutputRecords(layout_, type_), [&](TableItem item) {
        return tables.Write(TableClass::OutputLevels, item).Ok();
    });
}

void OpenLevelAdjustment(Context& context, SlotId slot, QWidget* parent) {
    if (HasTiltWindow(context.project.TypeOf(slot)))
        Pegel_Tilt(context, slot, parent).exec();
    else
        Pegelanpassung(context, slot, parent).exec();
}

}  // namespace nexo
