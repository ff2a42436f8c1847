#include "cards/fm/quad_fm_output_page.h"

#include <QGridLayout>

#include "cards/fm/quad_fm_view.h"
#include "cards/routing/ts_page_helpers.h"
#include "cards/window/input_status_line.h"
#include "cards/window/value_fields.h"
#include "core/project/number_text.h"
#include "ui/card_combos.h"
#include "ui/label.h"

namespace nexo {
namespace {

constexpr int kFrequencyLength = 6;  // "108,00"
constexpr Byte kModeBitsKept = 0x04;
constexpr Byte kOptionsRdsOnly = 0x01;

}  // namespace

Karte_Quad_FMC_Output::Karte_Quad_FMC_Output(Context& context, SlotId slot, QuadFmOutputTools tools)
    : CardPage(context, slot), tools_(std::move(tools)) {
    auto* grid = new QGridLayout;
    for (int output = 0; output < kQuadFmChannels; ++output)
        grid->addWidget(MakeOutputGroup(output), output / 2, output % 2);
    QPushButton* clockSource =
        tools_.clockSource ? MakeButton("clockSource", "RDS clock time source", tools_.clockSource) : nullptr;
    QPushButton* level = tools_.level ? MakeButton("level", "Level", tools_.level) : nullptr;
    setLayout(Column({grid, Row({clockSource, level, kStretch}), kStretch}));
}

QGroupBox* Karte_Quad_FMC_Output::MakeOutputGroup(int output) {
    const QString number = QString::number(output + 1);
    Output& controls = outputs_[output];
    controls.program = MakeEdit("outputProgram" + number, ProgramName::kMaxLength);
    controls.program->setEnabled(false);
    controls.frequency = {MakeEdit("outputFrequency" + number, kFrequencyLength),
                          FrequencyText(FrequencyForm::Fm)};
    controls.audioMode = MakeCombo("audioMode" + number);
    FillAudioModeCombo(controls.audioMode, card_.cardType);
    SelectValue(controls.audioMode, 1);  // Auto
    controls.audioHub = MakeCombo("audioHub" + number);
    FillLevelCombo(controls.audioHub, card_.cardType, true);
    SelectValue(controls.audioHub, 0);
    controls.rds = MakeCheckBox("rds" + number, "RDS");
    controls.active = MakeCheckBox("active" + number, "active");
    controls.status = new CLabel;
    controls.status->setObjectName("outputStatus" + number);
    QPushButton* rdsData = tools_.rdsData ? MakeButton("rdsData" + number, "RDS-Data",
                                                       [this, output] { tools_.rdsData(output); })
                                          : nullptr;
    return Group(
        "Output " + number,
        Column({
            Form({
                {"Program:", controls.program},
                {"Output frequency:", controls.frequency.control(), "MHz"},
                {"Audio-Mode:", Panel("mode" + number, Row({controls.audioMode, kStretch, controls.rds}))},
                {"Audio-Hub:", Panel("hub" + number, Row({controls.audioHub, kStretch, controls.active}))},
                {"Status:", controls.status},
            }),
            Row({kStretch, rdsData}),
        }));
}

void Karte_Quad_FMC_Output::Load() {
    const FmView& fm = card_.As<FmView>();
    for (int output = 0; output < kQuadFmChannels; ++output) {
        Output& controls = outputs_[output];
        const FmProgramFields row = FmProgramAt(card_, output);
        controls.program->setText(QuadFmShownName(card_, output).Text());
        controls.frequency.Show(row.outputFrequency);
        Unlisted::Kept().Select(controls.audioMode, row.flags.Field(FmProgramFlag::AudioMode));
        SelectValue(controls.audioHub, FmProgram::HubToTenths(row.hub));
        controls.active->setChecked(!row.flags.Has(FmProgramFlag::SwitchedOff));
        controls.rds->setChecked(fm.options[output].flags.Has(FmOption::Rds));
    }
    CardPage::Load();
}

// Every output is stored as shown. Every frequency is checked before anything is stored; one that its text
// can't show is kept until the user types in it.
bool Karte_Quad_FMC_Output::StoreRules() {
    std::array<Bcd4, kQuadFmChannels> frequencies{};
    for (int output = 0; output < kQuadFmChannels; ++output) {
        const std::optional<Bcd4> typed =
            outputs_[output].frequency.Take(context_.prompter, FmProgramAt(card_, output).outputFrequency);
        if (!typed)
            return false;
        frequencies[output] = *typed;
    }

    FmView& fm = card_.As<FmView>();
    for (int output = 0; output < kQuadFmChannels; ++output) {
        const Output& controls = outputs_[output];
        const FmProgramFields shown = FmProgramAt(card_, output);
        FmProgram& row = fm.programs[output];

        Flags<FmProgramFlag> flags;
        flags.SetRaw(row.flags.Raw() & kModeBitsKept);
        // An audio mode of 2 or 3 has no item and no other display: it shows none, and is kept.
        flags.SetField(FmProgramFlag::AudioMode,
                       Unlisted::Stored(controls.audioMode, shown.flags.Field(FmProgramFlag::AudioMode)));
        flags.Set(FmProgramFlag::SwitchedOff, !controls.active->isChecked());
        const std::optional<int> hubLevel = SelectedValue(controls.audioHub);
        const Byte hub = hubLevel ? FmProgram::TenthsToHub(*hubLevel) : shown.hub;
        row = {flags, hub, frequencies[output]};

        // The box stands for the whole byte.
        fm.options[output].flags.SetRaw(controls.rds->isChecked() ? kOptionsRdsOnly : 0);
    }

    for (const Channel channel : kBothChannels) {
        const FmProgram& row = fm.programs[IndexOf(channel)];
        fm.MirrorOf(channel) = {row.flags, row.hub};
        card_[channel].outputFrequency = row.outputFrequency;
        card_[channel].flags.Clear(ChannelFlag::SwitchedOff);
    }
    return true;
}

void Karte_Quad_FMC_Output::ShowPrograms(const std::array<QString, 4>& names) {
    for (int output = 0; output < kQuadFmChannels; ++output)
        outputs_[output].program->setText(names[output]);
}

void Karte_Quad_FMC_Output::ShowStatus() {
    const SlotStatus& status = context_.project.Status(slot_);
    for (int output = 0; output < kQuadFmChannels; ++output) {
        if (status.statusRead[output])
            ShowInputStatusLine(outputs_[output].status, context_.project, slot_,
                                status.channelStatus[output], 0);
    }
}

}  // namespace nexo
