#include "cards/common/four_channel_input_page.h"

#include "cards/routing/input_filters.h"
#include "cards/routing/ts_page_helpers.h"
#include "cards/window/card_input_lists.h"
#include "cards/window/form_grid.h"
#include "cards/window/input_status_line.h"
#include "cards/window/value_fields.h"
#include "core/project/stream_channels.h"
#include "measurement/signal_quality_dialogs.h"
#include "ui/card_combos.h"
#include "ui/dialog_prompter.h"
#include "ui/label.h"

namespace nexo {
namespace {

constexpr Byte kInputStatusMask = 0xF2;
constexpr int kCardInputs = kCardInputCount;
constexpr int kOpen = kOpenCardInput;

QString ChannelLabel(int channel) {
    return QString("%1%2").arg(QChar(channel < 2 ? 'A' : 'B')).arg(channel % 2 + 1);
}

template <typename Channel>
std::array<QWidget*, 3> IdControls(const Channel& shown) {
    return {shown.tsId, shown.onId, shown.idBase};
}

// What SelectProgramPacketName shows for a stored name that the list lacks.
bool IsUnknownMark(const QString& text) {
    return text.size() > 1 && text.startsWith('?') && text.endsWith('?');
}

}  // namespace

Karte_Quad_TC_Input_4::Karte_Quad_TC_Input_4(Context& context, SlotId slot,
                                             const FourChannelInputStyle& style)
    : CardPage(context, slot),
      style_(style),
      // Where the channels lock onto their identifiers, a switch of the base takes in what was typed.
      ids_(context.project.hexDisplay, bindings_,
           {.decimalDigits = 4, .switchStores = style.lockOnIds, .switchStored = [this] {
                CopyOutputIds();
            }}) {
    std::vector<LayoutItem> cardInputs;
    for (int k = 0; k < kCardInputs; ++k) {
        cardInputs_[k] = MakeCombo(QString("cardInput%1").arg(k + 1), {}, [this] { ChangeCardInput(); });
        auto* label = new TextLabel(QString("In%1:").arg(k + 1));
        label->setBuddy(cardInputs_[k]);
        cardInputs.insert(cardInputs.end(), {label, cardInputs_[k]});
    }
    cardInputs.push_back(kStretch);
    FillCardInputs();

    std::vector<LayoutItem> groups;
    for (int channel = 0; channel < kStreamInputCount; ++channel)
        groups.push_back(MakeChannel(channel));
    QHBoxLayout* channels = Row(groups);
    bindings_.Add([] {},
                  [this] {
                      CopyOutputIds();
                      return true;
                  });
    FillProgramPacketCombos();
    std::vector<LayoutItem> column{Group("Selection of the card inputs", Row(cardInputs)), channels};
    if (style_.lockOnIds) {
        errorInfo_ = MakeButton("errorInfo", "Error info",
                                [this] { ShowCardErrorInfo(context_, slot_, ErrorInfoPair::Frontend); });
        errorInfo_->hide();
        column.push_back(Row({kStretch, errorInfo_}));
    }
    column.push_back(kStretch);
    setLayout(Column(column));
}

void Karte_Quad_TC_Input_4::FillCardInputs() {
    const std::array<Choices, kCardInputs> choices =
        CardInputChoices(context_.project.baseUnits[slot_.unit], RepeatedSharedInputs::Skipped);
    CardStreamRecord& stream = context_.project.Stream(slot_);
    // A card input whose SAT input is no longer listed shows no item, and is stored as "open". The word is
    // written whole, as the list shows only the SAT input: bits above it go.
    for (int k = 0; k < kCardInputs; ++k) {
        QComboBox* combo = cardInputs_[k];
        Fill(combo, choices[k]);
        Flags<InputSourceField>& source = stream.tuning[k].source;
        bindings_.Add([combo, &source] { SelectValue(combo, source.Field(InputSourceField::SatInput)); },
                      [combo, &source] {
                          source.SetRaw(static_cast<std::uint16_t>(SelectedValue(combo).value_or(kOpen)));
                          return true;
                      });
    }
    bindings_.Add(
        [] {},
        [this, &stream] {
            // The card record keeps the SAT inputs of In1 and In2 from 0, and 255 for an open one.
            card_.inputSelectA = LowByte(stream.tuning[0].source.Field(InputSourceField::SatInput) - 1);
            card_.inputSelectB = LowByte(stream.tuning[1].source.Field(InputSourceField::SatInput) - 1);
            return true;
        });
}

// The outputs of the extension channels carry the identifiers of their inputs.
void Karte_Quad_TC_Input_4::CopyOutputIds() {
    CardStreamRecord& stream = context_.project.Stream(slot_);
    for (int channel = 0; channel < kStreamInputCount; ++channel) {
        if (!IsExtensionChannel(channel))
            continue;
        OutputIdOverrideRecord& override = stream.idOverride[channel];
        const InputTuningRecord& tuning = stream.tuning[channel];
        if (override.tsId != tuning.tsId || override.onId != tuning.onId) {
            override.tsId = tuning.tsId;
            override.onId = tuning.onId;
        }
    }
}

QWidget* Karte_Quad_TC_Input_4::MakeChannel(int channel) {
    CardStreamRecord& stream = context_.project.Stream(slot_);
    const StreamInputFields fields = StreamInput(card_, stream, channel);
    Flags<InputFlag>& inputFlags = stream.inputFlags[channel];
    const QString suffix = ChannelLabel(channel);
    Channel4& shown = channels_[channel];

    shown.packet =
        MakeCombo("programPacket" + suffix, {}, [this, channel] { ApplyProgramPacketSelection(channel); });
    bindings_.Add(
        [&shown, fields] {
            SelectProgramPacketName(shown.packet, fields.name.Text(), UnknownPacketPlace::End);
        },
        [&shown, fields] {
            StoreProgramPacketName(shown.packet, fields.name);
            return true;
        });
    shown.frequency = bindings_.Bind(MakeEdit("satIfFrequency" + suffix, 4), fields.frequency,
                                     SatIfFrequencyText(), context_.prompter);
    shown.symbolRate = bindings_.Bind(MakeEdit("symbolRate" + suffix, 5), fields.symbolRate,
                                      InputSymbolRateText(), context_.prompter);
    QComboBox* viterbi = MakeCombo("viterbiRate" + suffix);
    FillViterbiRateCombo(viterbi, true);
    viterbi->setEnabled(false);
    bindings_.Add([viterbi] { viterbi->setCurrentIndex(0); },
                  [this, channel] {
                      // The card finds the code rate itself; A1 keeps it in channel A, the others in B.
                      CodeRateCode& rate = channel == 0 ? card_.codeRateA : card_.codeRateB;
                      if (rate != CodeRateCode::Auto)
                          rate = CodeRateCode::Auto;
                      return true;
                  });
    shown.input = MakeCombo("input" + suffix, Numbered({"In1", "In2", "In3", "In4"}));
    if (HasFourSatInputs(context_.project.baseUnits[slot_.unit].unitType))
        Fill(shown.input, Numbered({"X", "Y", "Extern 1", "Extern 2"}));
    shown.searchMode = MakeCombo("searchMode" + suffix);
    FillSearchModeCombo(shown.searchMode);
    shown.active = MakeCheckBox("frontendActive" + suffix, "Frontend active",
                                [this, channel] { ConfirmDeleteInputPidFilters(channel); });
    bindings_.Add(
        [&shown, &inputFlags] {
            Unlisted::Kept().Select(shown.input, inputFlags.Field(InputFlag::CardInput));
            Unlisted::Kept().Select(shown.searchMode, inputFlags.Field(InputFlag::SearchMode));
            shown.active->setChecked(inputFlags.Has(InputFlag::Active));
            if (shown.lock)
                shown.lock->setChecked(inputFlags.Has(InputFlag::Lock));
        },
        [&shown, &inputFlags] {
            Flags<InputFlag> stored;
            // A search mode of 3 has no item and no other display: it shows none, and is kept. Stored as the
            // 0 of an empty list, it would send the card searching in "auto" mode that nobody chose.
            stored.SetField(InputFlag::CardInput,
                            Unlisted::Stored(shown.input, inputFlags.Field(InputFlag::CardInput)));
            stored.SetField(InputFlag::SearchMode,
                            Unlisted::Stored(shown.searchMode, inputFlags.Field(InputFlag::SearchMode)));
            stored.Set(InputFlag::Active, shown.active->isChecked());
            stored.Set(InputFlag::Lock, shown.lock && shown.lock->isChecked());
            if (stored != inputFlags)
                inputFlags = stored;
            return true;
        });
    const IdEdits::Pair ids = ids_.AddPair({"tsId" + suffix, "onId" + suffix}, "tsId" + suffix + "Base",
                                           IdEdits::kAnyLength, fields.tsId, fields.onId);
    shown.tsId = ids.first;
    shown.onId = ids.second;
    shown.idBase = ids.base;
    for (QWidget* control : IdControls(shown))
        control->setEnabled(false);
    if (style_.lockOnIds)
        shown.lock = MakeCheckBox("lockOnIds" + suffix, "Lock on TS-/ ON-ID");
    shown.quality = MakeButton("checkSignalQuality" + suffix, "Check signal quality", [this, channel] {
        BitfehlermessungDlg measurement(context_, slot_, channel, window());
        RunModal(measurement);
        ShowStatus();
    });
    shown.status = MakeStatusLine("inputStatus" + suffix);

    // The packet's name and the status line take the group's width, below their labels.
    const auto wide = [](const QString& label, QWidget* field) {
        QFormLayout* row = Form({{label, field}});
        row->setRowWrapPolicy(QFormLayout::WrapAllRows);
        return row;
    };
    const std::vector<FormRow> rows{{"SAT-Freq.:", shown.frequency, "MHz"},
                                    {"Input:", shown.input},
                                    {"Search mode:", shown.searchMode},
                                    {"Symbol rate:", shown.symbolRate, "MS/s"},
                                    {"Viterbi rate:", viterbi},
                                    {"TS-ID:", shown.tsId},
                                    {"ON-ID:", shown.onId}};
    QGridLayout* form = FormGrid(rows);
    form->addWidget(shown.idBase, int(rows.size()) - 2, 2, 2, 1);
    return Group(QString("Input %1").arg(QChar('A' + channel)),
                 Column({shown.active, wide("Program packet:", shown.packet), form, shown.lock,
                         wide("Status:", shown.status), shown.quality, kStretch}));
}

void Karte_Quad_TC_Input_4::Load() {
    CardPage::Load();
    EnableChannels();
}

void Karte_Quad_TC_Input_4::EnableChannels() {
    for (const Channel4& shown : channels_) {
        const bool on = shown.active->isChecked();
        for (QWidget* control :
             {static_cast<QWidget*>(shown.packet), static_cast<QWidget*>(shown.frequency),
              static_cast<QWidget*>(shown.input), static_cast<QWidget*>(shown.searchMode),
              static_cast<QWidget*>(shown.symbolRate), static_cast<QWidget*>(shown.quality)})
            control->setEnabled(on);
        if (shown.lock) {
            for (QWidget* control : IdControls(shown))
                control->setEnabled(on);
            shown.lock->setEnabled(on);
        }
    }
}

void Karte_Quad_TC_Input_4::ShowStatus() {
    const SlotStatus& status = context_.project.Status(slot_);
    for (int channel = 0; channel < kStreamInputCount; ++channel) {
        if (!style_.statusCode) {
            ShowChannelStatusLine(*channels_[channel].status, context_.project, slot_, channel,
                                  kInputStatusMask);
        } else if (const std::optional<Byte> code = style_.statusCode(status, channel)) {
            ShowInputStatusLine(channels_[channel].status, context_.project, slot_, *code, 0);
        }
    }
    if (errorInfo_)
        errorInfo_->setVisible(style_.hasErrorInfo && style_.hasErrorInfo(status));
}

void Karte_Quad_TC_Input_4::ChangeCardInput() {
    if (!Store())
        return;
    FillProgramPacketCombos();
    Load();
}

// Every channel offers the packets of all four card inputs.
void Karte_Quad_TC_Input_4::FillProgramPacketCombos() {
    const QStringList names =
        DeliveredProgramPackets(context_.project.satPrograms[slot_.unit],
                                FeedingSatInputs(std::as_const(context_.project).Stream(slot_)));
    for (const Channel4& shown : channels_) {
        shown.packet->clear();
        shown.packet->addItems(names);
        shown.packet->setCurrentIndex(-1);
    }
}

void Karte_Quad_TC_Input_4::ApplyProgramPacketSelection(int channel) {
    Channel4& shown = channels_[channel];
    const QString text = shown.packet->currentText();
    if (shown.packet->currentIndex() < 0 || IsUnknownMark(text))
        return;
    const std::array<int, 4> connected = FeedingSatInputs(std::as_const(context_.project).Stream(slot_));
    const SatProgramEntryRecord* entry =
        FindDeliveredProgramPacket(context_.project.satPrograms[slot_.unit], connected, text);
    if (!entry)
        return;
    // The highest card input wins when several carry the same SAT input.
    int cardInput = 0;
    for (int k = kCardInputs - 1; k > 0; --k) {
        if (connected[k] == entry->input) {
            cardInput = k;
            break;
        }
    }
    CardStreamRecord& stream = context_.project.Stream(slot_);
    const StreamInputFields fields = StreamInput(card_, stream, channel);
    shown.frequency->setText(QString::number(entry->ifFrequency));
    SelectValue(shown.input, cardInput);
    SelectValue(shown.searchMode, entry->kind == SatProgramKind::DvbS2 ? 2 : 1);
    shown.symbolRate->setText(ProgramPacketSymbolRate(*entry));
    StreamProgramNames(card_, stream, channel) = entry->streamNames;
    // The packet's stream names go to the record at once, and its identifiers with them: left to the page's
    // store, a store that is refused or never comes would keep the new packet's names beside the old one's
    // identifiers, which name another transport stream.
    ids_.Set(fields.tsId, entry->tsId);
    ids_.Set(fields.onId, entry->onId);
}

// Switching a channel's frontend off may delete what the routing takes from it.
void Karte_Quad_TC_Input_4::ConfirmDeleteInputPidFilters(int channel) {
    Channel4& shown = channels_[channel];
    if (!::nexo::ConfirmDeleteInputPidFilters(context_.prompter, context_.project.Stream(slot_), channel,
                                              shown.active->isChecked())) {
        shown.active->setChecked(true);
        return;
    }
    if (Store())
        Load();
}

}  // namespace nexo
