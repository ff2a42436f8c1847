#include "cards/common/converter_page.h"

#include "cards/window/channel_controls.h"
#include "cards/window/channel_lists.h"
#include "cards/window/value_fields.h"
#include "core/project/channel_names.h"
#include "core/project/output_channels.h"
#include "core/project/stream_settings.h"
#include "databases/satellites/program_tuning.h"

namespace nexo {
namespace {

constexpr CardTypeSet MeasuresSignal =
    CardTypeSet{104} | IsDvbtPalCard | (IsDvbPalTwinCard - CardTypeSet{91, 92});
constexpr CardTypeSet HasAsiInput{216};

template <typename Widget>
Widget* Suffixed(Widget* widget, const QString& suffix) {
    widget->setObjectName(widget->objectName() + suffix);
    return widget;
}

}  // namespace

// Where the record keeps one output.
struct ConverterPage::Output {
    static Output Of(CardRecord& card, Channel channel, bool second) {
        const bool isA = channel == Channel::A;
        const QString letter = isA ? "A" : "B";
        if (!second) {
            const ChannelFields fields = card[channel];
            return {isA ? OutputPort::A : OutputPort::B,
                    channel,
                    false,
                    letter,
                    fields.programName,
                    fields.flags,
                    fields.outputFrequency};
        }
        QuadAvView::SecondOutput& fields = card.As<QuadAvView>()[channel];
        return {isA ? OutputPort::SecondA : OutputPort::SecondB,
                channel,
                true,
                letter + "2",
                card[channel].streamNames.front(),
                fields.flags,
                fields.outputFrequency};
    }

    OutputPort port;
    Channel channel;
    bool second;
    QString letter;
    ProgramName& name;
    Flags<ChannelFlag>& flags;
    Bcd4& frequency;
};

ConverterPage::ConverterPage(Context& context, SlotId slot, ConverterTools tools)
    : CardPage(context, slot), tools_(std::move(tools)) {
    auto* columns = new QHBoxLayout(this);
    for (const Channel channel : std::span(kBothChannels).first(HasChannelB(card_.cardType) ? 2 : 1)) {
        QVBoxLayout* column = Column({MakeOutputGroup(Output::Of(card_, channel, false))});
        if (IsQuadAvModulator(card_.cardType))
            column->addWidget(MakeOutputGroup(Output::Of(card_, channel, true)));
        column->addWidget(status_.emplace_back(new CardStatusBox), 1);
        column->addStrut(fontMetrics().averageCharWidth() * 48);
        columns->addLayout(column, 1);
    }
}

void ConverterPage::ShowStatus() {
    for (int channel = 0; channel < std::ssize(status_); ++channel)
        status_[channel]->ShowChannel(context_.project, slot_, channel);
}

QGroupBox* ConverterPage::MakeOutputGroup(const Output& output) {
    QFormLayout* form = Form({});
    AddInputRows(form, output);
    AddOutputRows(form, output);
    AddToolRow(form, output);
    return Group("Channel " + output.letter, form);
}

void ConverterPage::AddToolRow(QFormLayout* form, const Output& output) {
    std::vector<LayoutItem> buttons;
    const Channel channel = output.channel;
    if (MeasuresSignal(card_.cardType)) {
        buttons.push_back(MakeButton("signalQuality" + output.letter, "Check signal quality",
                                     [this, channel] { tools_.checkSignal(channel); }));
    }
    if (HasRdsChannels(card_.cardType) && !output.second) {
        buttons.push_back(
            MakeButton("rds" + output.letter, "RDS-Data", [this, channel] { tools_.rdsData(channel); }));
    }
    if (!buttons.empty()) {
        buttons.push_back(kStretch);
        form->addRow("", Row(buttons));
    }
}

void ConverterPage::AddInputRows(QFormLayout* form, const Output& output) {
    const ChannelControls controls(context_, slot_, output.channel, bindings_);
    if (!output.second && HasProgramChoice(context_.project, slot_, output.channel)) {
        const auto input = [this, channel = output.channel] {
            const BaseUnitRecord& unit = context_.project.baseUnits[slot_.unit];
            return SatInputNames(unit.unitType, card_.cardType).value(unit.SatInputOf(slot_.slot, channel));
        };
        const auto frequency = [this, channel = output.channel] {
            return GetCardBcdText(card_[channel].inputFrequency) + " MHz";
        };
        AddFormRow(form, {"Program:", Suffixed(controls.ProgramNameLabel(), output.letter)});
        AddFormRow(form, {"Input:", bindings_.AddLabel(MakeValueLabel("input" + output.letter), input)});
        AddFormRow(form, {"SAT-IF frequency:",
                          bindings_.AddLabel(MakeValueLabel("inputFrequency" + output.letter), frequency)});
    } else {
        AddFormRow(form, {"Program:",
                          bindings_.Bind(MakeEdit("programName" + output.letter, ProgramName::kMaxLength),
                                         output.name)});
        if (HasAsiInput(card_.cardType))
            AddFormRow(form, {"Input:", MakeValueLabel("input" + output.letter, "ASI")});
        else if (!output.second)
            AddFormRow(form, {"Input frequency:", Suffixed(controls.InputFrequency(), output.letter), "MHz"});
    }
    if (OutputAt(context_.project, slot_, output.port).serviceName)
        AddFormRow(form, {"Service:", MakeShown("service" + output.letter, output.port,
                                                [](const SlotOutput& shown) { return shown.Name(); })});
}

void ConverterPage::AddOutputRows(QFormLayout* form, const Output& output) {
    QCheckBox* active = bindings_.Bind(MakeCheckBox("active" + output.letter, "active"), output.flags,
                                       ChannelFlag::SwitchedOff, true);
    if (HasAsiOutput(card_.cardType))
        return AddFormRow(form, {"ASI-Output:", active});

    const FrequencyForm notation = HasFmOutput(card_.cardType) ? FrequencyForm::Fm : FrequencyForm::Tv;
    const FieldAccess<Bcd4> field{
        [=] { return output.frequency; },
        [=, this](const Bcd4& value) {
            const Bcd4 before = output.frequency;
            output.frequency = value;
            // The channel shown follows a new frequency; an unchanged one keeps the name the page shows.
            if (notation == FrequencyForm::Tv && value != before) {
                const int index = IndexOf(output.channel) + (output.second ? kFirstExtensionChannel : 0);
                FrequencyToChannelName(context_.project, slot_, index, NamingColumn(card_, output.channel));
            }
        }};
    QLineEdit* frequency = bindings_.Bind(MakeEdit("outputFrequency" + output.letter, 6), field,
                                          FrequencyText(notation), context_.prompter);
    // A channel of the plan has its frequency; the overview is the place to choose another.
    const auto enableFrequency = [=, this] {
        const QString channel = OutputAt(context_.project, slot_, output.port).channelName;
        frequency->setEnabled(notation == FrequencyForm::Fm || channel.isEmpty() ||
                              channel == FromCp1252(kFreeChannel));
    };
    bindings_.Add(enableFrequency, [] { return true; });

    AddFormRow(form,
               {"Output channel:", MakeShown("outputChannel" + output.letter, output.port,
                                             [](const SlotOutput& shown) { return shown.channelName; })});
    AddFormRow(form, {"Frequency:", frequency, "MHz"});
    AddFormRow(form, {"RF-Output:", active});
}

QLabel* ConverterPage::MakeShown(const QString& name, OutputPort port, QString (*text)(const SlotOutput&)) {
    return bindings_.AddLabel(MakeValueLabel(name),
                              [=, this] { return text(OutputAt(context_.project, slot_, port)); });
}

}  // namespace nexo
