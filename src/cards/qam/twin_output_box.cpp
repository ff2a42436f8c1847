#include "cards/qam/twin_output_box.h"

#include "cards/window/channel_lists.h"
#include "cards/window/value_fields.h"
#include "core/project/channel_names.h"
#include "measurement/level_adjustment.h"
#include "ui/card_combos.h"

namespace nexo {
namespace {

using namespace twin;

constexpr int kFrequencyLength = 5;
constexpr int kHighestFrequency = 9999;  // 0.1 MHz
constexpr int kEightMHz = 800;           // 10 kHz, like the grid's values
constexpr int kEightMHzClass = 3;

// From 0.1 MHz to the nearest quarter MHz, in 10 kHz. Records keep x.25 as x.2 and x.75 as x.7.
int OnQuarterRaster(int frequency) {
    constexpr int kQuarter = 25;
    return (frequency * 10 + kQuarter / 2) / kQuarter * kQuarter;
}

}  // namespace

TwinOutputBox::TwinOutputBox(Context& context, SlotId slot, Channel channel, Bindings& bindings)
    : context_(context),
      slot_(slot),
      channel_(channel),
      bindings_(bindings),
      card_(context.project.Card(slot)),
      features_(FeaturesOf(card_.cardType)) {
    setTitle(HasOutput() ? "RF-Output parameters" : "No RF-Output paramters!");
    // A shortcut key stores the pages without taking the focus from the frequency.
    bindings_.Add([] {},
                  [this] {
                      FinishFrequencyEntry();
                      return true;
                  });
    Bindings neverLoaded;
    QFormLayout* form = MakeOutputForm({context, slot, channel, HasOutput() ? bindings : neverLoaded});
    setLayout(Column({form, kStretch, Row({kStretch, MakeLevelButton()})}));

    if (HasOutput()) {
        BindOutputOptions();
        return;
    }
    for (int row = 0; row < form->rowCount(); ++row)
        static_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget())->buddy()->setEnabled(false);
    // The parameter block carries this channel's output all the same.
    bindings_.Add([] {},
                  [this] {
                      card_.flagsB.Set(ChannelFlag::SwitchedOff);
                      return true;
                  });
}

QFormLayout* TwinOutputBox::MakeOutputForm(const ChannelControls& controls) {
    QCheckBox* active = controls.Active(IsTwin4() ? "activ" : "active");
    channelName_ = controls.OutputChannel();
    frequency_ = controls.OutputFrequency();
    frequency_->setMaxLength(kFrequencyLength);
    connect(frequency_, &QLineEdit::editingFinished, this, &TwinOutputBox::FinishFrequencyEntry);
    QComboBox* symbolRate = controls.OutputSymbolRate();
    if (HasWideLists())
        FillSymbolRateCombo(symbolRate, SymbolRateSet::Usual);

    return Form({
        {"Output channel:", Panel("output", Row({channelName_, kStretch, active}))},
        {"Ouput frequency:", frequency_, "MHz"},
        {"Channel grid:", grid_ = MakeGrid(), "MHz"},
        {"RF-Filter:", rfFilter_ = MakeRfFilter()},
        {"Spectrum:", controls.Spectrum()},
        {"Symbol rate:", symbolRate, "MS/s"},
        {"Symbol rate adaptive:", adaptive_ = MakeAdaptiveSymbolRate()},
        {"Modulation:", controls.Modulation()},
    });
}

QComboBox* TwinOutputBox::MakeGrid() {
    if (features_.grid == Grid::None)
        return nullptr;
    QComboBox* combo = MakeCombo("channelGrid");
    FillChannelGridCombo(combo, context_.settings, card_.cardType);
    combo->setEnabled(channel_ == Channel::A && features_.grid != Grid::Fixed);
    return combo;
}

// One filter serves the whole card, and is set on page A.
QComboBox* TwinOutputBox::MakeRfFilter() {
    if (!features_.Has(kRfFilter))
        return nullptr;
    QComboBox* combo = MakeCombo("rfFilter", {{"No", true}, {"Yes", false}});
    if (channel_ == Channel::A)
        return bindings_.Bind(combo, card_.flagsA, ChannelFlag::RfFilterOff, Unlisted::Kept());
    combo->setEnabled(false);
    bindings_.Add([=, this] { SelectValue(combo, card_.flagsA.Has(ChannelFlag::RfFilterOff)); },
                  [] { return true; });
    return combo;
}

QComboBox* TwinOutputBox::MakeAdaptiveSymbolRate() {
    if (!features_.Has(kAdaptiveSymbolRate) ||
        !context_.settings.cardSetupFlags.Has(CardSetupFlag::AdaptiveSymbolRate))
        return nullptr;
    QComboBox* combo = MakeCombo("adaptiveSymbolRate");
    FillNoYesCombo(combo);
    return combo;
}

QPushButton* TwinOutputBox::MakeLevelButton() {
    if (!features_.Has(channel_ == Channel::A ? kLevelA : kLevelB))
        return nullptr;
    return MakeButton("level", IsTwin4() ? "Level control" : "Level",
                      [this] { OpenLevelAdjustment(context_, slot_, window()); });
}

// These share a byte with the modulation, so they are stored after it.
void TwinOutputBox::BindOutputOptions() {
    Flags<OutputField>& options = card_.As<ChannelView>()[channel_].output;
    bindings_.Add(
        [this, &options] {
            if (channel_ == Channel::B)
                frequency_->setEnabled(context_.settings.serviceMode);
            if (grid_)
                ShowGrid();
            if (adaptive_)
                SelectValue(adaptive_, options.Has(OutputField::AdaptiveSymbolRate));
        },
        [this, &options] {
            options.Clear(OutputField::Options);
            if (channel_ == Channel::A && features_.grid == Grid::Stored)
                options.SetField(OutputField::GridClass,
                                 HasWideLists() ? kEightMHzClass : grid_->currentIndex());
            options.Set(OutputField::AdaptiveSymbolRate, adaptive_ && SelectedValue<bool>(adaptive_) == true);
            return true;
        });
}

void TwinOutputBox::FinishFrequencyEntry() {
    if (!frequency_->isModified())
        return;
    frequency_->setModified(false);
    emit FrequencyEntered();
}

bool TwinOutputBox::HasOutput() const {
    return channel_ == Channel::A || !IsTwin4();
}

bool TwinOutputBox::HasWideLists() const {
    return !IsTwin4() && (features_.grid == Grid::Quarter ||
                          context_.settings.cardSetupFlags.Has(CardSetupFlag::DifferentOutputParameters));
}

void TwinOutputBox::ShowGrid() {
    if (features_.grid == Grid::Fixed) {
        SelectValue(grid_, kEightMHz);
        return;
    }
    Settings asListed = context_.settings;
    asListed.cardSetupFlags.Set(CardSetupFlag::DifferentOutputParameters, HasWideLists());
    grid_->setCurrentIndex(ClassifyChannelSpacing(context_.project, asListed, slot_));
}

// Of page B only the filter follows: showing the whole page again would drop what was typed there.
void TwinOutputBox::Follow(TwinOutputBox& outputA) {
    const auto follow = [this, &outputA] {
        if (rfFilter_)
            rfFilter_->setCurrentIndex(outputA.rfFilter_->currentIndex());
        StoreFollowedSettings(outputA);
        if (grid_) {
            grid_->setCurrentIndex(outputA.grid_->currentIndex());
            DeriveFrequency(outputA);
        }
    };
    for (const QComboBox* combo : {outputA.grid_, outputA.rfFilter_}) {
        if (combo)
            connect(combo, &QComboBox::activated, this, follow);
    }
    connect(&outputA, &TwinOutputBox::FrequencyEntered, this, follow);
    follow();

    if (features_.grid == Grid::Fixed) {
        const auto followFree = [this, &outputA] { FollowFreeChannel(outputA); };
        connect(outputA.frequency_, &QLineEdit::textEdited, this, followFree);
        bindings_.Add(followFree, [] { return true; });
        followFree();
    }
}

// The card's RF filter and, where the card is told it, the grid class, as output A shows them.
void TwinOutputBox::StoreFollowedSettings(const TwinOutputBox& outputA) {
    if (outputA.rfFilter_ && outputA.rfFilter_->currentIndex() >= 0)
        card_.flagsA.Set(ChannelFlag::RfFilterOff, SelectedValue<bool>(outputA.rfFilter_) == true);
    if (features_.grid == Grid::Stored && outputA.grid_->currentIndex() >= 0) {
        card_.As<ChannelView>()[Channel::A].output.SetField(
            OutputField::GridClass, HasWideLists() ? kEightMHzClass : outputA.grid_->currentIndex());
    }
}

// On the quarter raster output A's frequency is put on it too, and B is worked out in quarters, so that it
// lies on the raster as well: 474,0 MHz and "8,25" give 482,25, kept as 482,2. Adding a fixed 0.051 MHz to
// the spacing and rounding the sum would give 482,3, off the raster, and opening the window again would
// move channel B once more.
void TwinOutputBox::DeriveFrequency(TwinOutputBox& outputA) {
    const std::optional<int> stored = outputA.StoredFrequency();
    if (!stored || (features_.grid == Grid::Fixed && !HasWideLists()))
        return;
    const int frequencyA = HasWideLists() ? OnQuarterRaster(*stored) : *stored * 10;
    const int frequencyB = (frequencyA + SelectedValue(grid_).value_or(kEightMHz)) / 10;
    if (frequencyA / 10 != *stored)
        outputA.ShowFrequency(frequencyA / 10);
    ShowFrequency(frequencyB);
    if (frequencyB > kHighestFrequency)
        return;
    if (HasWideLists())
        card_.outputFrequencyA = Bcd4::FromInt(frequencyA / 10);
    card_.outputFrequencyB = Bcd4::FromInt(frequencyB);
    FrequencyToChannelName(context_.project, slot_, Channel::B, ChannelColumn::Centre);
}

// On a channel of the plan, output B has the channel that the overview gave it.
void TwinOutputBox::FollowFreeChannel(const TwinOutputBox& outputA) {
    const std::optional<int> stored = outputA.StoredFrequency();
    if (stored && card_.channelNameA == kFreeChannel)
        ShowFrequency(*stored + kEightMHz / 10);
}

// B follows what A's text stores, rounded or cut as A's field takes it: "85,25" is 85,3 for both.
std::optional<int> TwinOutputBox::StoredFrequency() const {
    const QString text = frequency_->text();
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<Bcd4> stored = ParseFrequency(text);
    return stored ? std::optional(stored->ToInt()) : std::nullopt;
}

void TwinOutputBox::ShowFrequency(int frequency) {
    if (frequency < 0 || frequency > kHighestFrequency)
        return;
    const Bcd4 digits = Bcd4::FromInt(frequency);
    frequency_->setText(FormatBcdFrequency(digits));
    if (features_.grid == Grid::Quarter)  // Such a card lies outside the channel plan.
        return;
    const ChannelTableEntry* entry =
        context_.project.channelPlan.FindByFrequency(digits, ChannelColumn::Centre);
    channelName_->setText(entry ? entry->altName.Text() : FromCp1252(kFreeChannel));
}

}  // namespace nexo
