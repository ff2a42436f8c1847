// What every card window promises, checked for every card type. A family joins with a row of kFamilies.

#include "cards/analog/analog_windows.h"
#include "cards/dvbpal/dvb_pal_windows.h"
#include "cards/fm/eight_program_window.h"
#include "cards/fm/quad_fm_view.h"
#include "cards/fm/quad_fm_window.h"
#include "cards/qam/av_encoder_window.h"
#include "cards/qam/single_qam_window.h"
#include "cards/qam/twin4_window.h"
#include "cards/qam/twin_window.h"
#include "cards/quadr/quad_r_window.h"
#include "cards/quadsf/output_rules.h"
#include "cards/quadsf/quad_sf_window.h"
#include "cards/quadtc/quad_tc_window.h"
#include "cards/router/router_window.h"
#include "cards/servfilter/servfilter_window.h"
#include "core/project/card_stream_record.h"
#include "core/project/card_views.h"
#include "simulator/table_records.h"
#include "support/ui_fixture.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr SlotId kSlot{0, 2};

template <typename Window>
std::unique_ptr<CardWindow> Make(Context& context) {
    return std::make_unique<Window>(context, kSlot);
}

void EditQamOutput(CardWindow& window) {
    Type(window, "outputFrequency", "610,0");
    Choose(window, "modulation", "16 QAM");
    Click(window, "active");
}

// The single QAM window puts a chosen modulation into the record at once: byte 43, the code in its high
// nibble.
void StoreChosenModulation(CardRecord& card) {
    card.modulationA = {};
    card.modulationA.SetCode(ModulationCode::Qam16);
}

void EditEncoder(CardWindow& window) {
    EditQamOutput(window);
    Type(window, "serviceName", "Info channel");
    Type(window, "videoPid", "600");
    Type(window, "tsId", "4711");
    Type(window, "asiDataRate", "38,5");
    Choose(window, "systemBitRate", "8500 kbps");
    Choose(window, "packetLength", "204 Bytes");
}

void EditTwin(CardWindow& window) {
    EditQamOutput(window);
    auto& pages = Find<QTabWidget>(window, "pages");
    for (int page = 1; page < pages.count(); ++page) {
        pages.setCurrentIndex(page);
        for (const char* name : {"filterPid4", "remapFrom1", "remapTo4", "outputSymbolRate"}) {
            const QWidget* control = pages.currentWidget()->findChild<QWidget*>(name);
            if (control && control->isEnabled())
                Type(window, name, QString::number(1234 + page));
        }
    }
}

// The record gets what follows from the card's type and from the grid shown, and names for unnamed inputs.
void CompleteTwin(CardRecord& card) {
    const twin::Features& features = twin::FeaturesOf(card.cardType);
    if (features.grid == twin::Grid::Stored)
        card.modulationA.SetField(ModulationField::SpacingClass, 3);
    if (!features.HasSatInput()) {
        card.programNameA.Set("TP_1_3_A");
        card.programNameB.Set("TP_1_3_B");
    }
    auto& options = card.As<TwinOptionsView>();
    options.caProcessing = {};
    for (const Channel channel : kBothChannels) {
        if (channel == Channel::A || features.layout == twin::Layout::TwoChannels)
            card.As<MtpView>()[channel].remaps.Assign(std::vector<RemapPair>(features.remapPairs));
    }
}

// A frequency typed for output A places output B at once, on the grid shown (8,00 MHz), which a card that
// is told its grid gets at once too; on the quarter raster A's frequency is put on it. Escape keeps that.
void PlaceTwinOutputB(CardRecord& card) {
    const twin::Features& features = twin::FeaturesOf(card.cardType);
    if (features.grid == twin::Grid::Stored) {
        card.modulationA.SetField(ModulationField::SpacingClass, 3);
        card.channelNameB.SetBytes("K 39");
    }
    if (features.grid == twin::Grid::Quarter)
        card.outputFrequencyA = Bcd4::FromInt(6100);
    if (features.grid == twin::Grid::Stored || features.grid == twin::Grid::Quarter)
        card.outputFrequencyB = Bcd4::FromInt(6180);
}

void SwitchOutputBOff(CardRecord& card) {
    card.flagsB.Set(ChannelFlag::SwitchedOff);
}

// An input's frequency, where the card lets it be chosen, else input B switched off; on the page in front,
// as leaving it would store it.
void EditQuadSf(CardWindow& window) {
    auto& pages = Find<QTabWidget>(window, "pages");
    const std::pair<const char*, const char*> frequencies[] = {{"satFrequencyA1", "1420"},
                                                               {"inputFrequencyA", "474,0"}};
    bool typed = false;
    for (const auto& [name, frequency] : frequencies) {
        const auto* edit = pages.currentWidget()->findChild<QLineEdit*>(name);
        if (edit && edit->isEnabled() && edit->isVisibleTo(&window)) {
            Type(window, name, frequency);
            typed = true;
        }
    }
    if (!typed)
        Click(window, "frontendActiveB");
}

// The card record names the SAT inputs that feed card inputs In1 and In2, from 0; 255 is none.
void NameCardInputsOneAndTwo(CardRecord& card, const CardStreamRecord& stream) {
    card.inputSelectA = LowByte(stream.tuning[0].source.Field(InputSourceField::SatInput) - 1);
    card.inputSelectB = LowByte(stream.tuning[1].source.Field(InputSourceField::SatInput) - 1);
}

// Cards without an RF filter keep it off, and the multi-standard cards name their unnamed inputs. An output
// whose symbol rate was never set shows 6,900 and 64 QAM, and stores them.
void CompleteQuadSf(CardRecord& card) {
    for (const Channel channel : kBothChannels) {
        const ChannelFields output = card[channel];
        if (output.outputSymbolRate.High() == 0) {
            output.outputSymbolRate = Bcd4::FromInt(6900);
            output.modulation.SetCode(ModulationCode::Qam64);
        }
    }
    if (!quadsf::HasRfFilterA(card.cardType)) {
        card.flagsA.Set(ChannelFlag::RfFilterOff);
        card.flagsB.Set(ChannelFlag::RfFilterOff);
    }
    if (quadsf::HasMultiStandardInputs(card.cardType)) {
        card.programNameA.Set("TP_1_3_A");
        card.programNameB.Set("TP_1_3_B");
    }
}

// What the SI/PSI page makes of each output, for a card without listed services: the cards without a
// service filter pass the whole stream; on the others processing switches on with the EIT, and off the
// input passes unchanged. An output carries nothing of the other inputs, and without manual insertion
// the identifiers of its own.
void TakeInQuadSfOutputs(CardTypeCode type, CardStreamRecord& stream) {
    constexpr CardTypeSet kWithoutServiceFilter{{149, 156}};
    constexpr CardTypeSet kWithTwoOutputs{{152, 156}};
    const bool wholeStream = kWithoutServiceFilter(type);
    const int outputs = kWithTwoOutputs(type) ? 2 : 4;
    for (int output = 0; output < outputs; ++output) {
        Flags<SiSwitch>& word = stream.siConfig[output].switches;
        const bool processing = wholeStream || word.Has(SiSwitch::SiProcessing);
        const bool cat = processing && word.Has(SiSwitch::CatConfiguration);
        word.SetRaw(wholeStream ? 0x11 : processing ? 0x33 : 0x00);
        word.Set(SiSwitch::CatConfiguration, cat);
        ServiceFilterRecord& services = stream.serviceFilter[output][output];
        PidFilterRecord& pids = stream.pidFilter[output][output];
        if (wholeStream)
            services.flags.Set(FilterFlag::PassUnreferencedPids);
        if (wholeStream || !processing)
            services.flags.Set(FilterFlag::Drop);
        pids.flags.Set(FilterFlag::Drop, services.flags.Has(FilterFlag::Drop));
        services.count = 0;
        stream.operatorIds[output][output].count = cat ? 1 : 0;
        for (int input = 0; input < kStreamInputCount; ++input) {
            if (input == output)
                continue;
            stream.serviceFilter[output][input].flags.Clear(FilterFlag::Drop);
            stream.serviceFilter[output][input].count = 0;
            stream.pidFilter[output][input].flags.Clear(FilterFlag::Drop);
            stream.pidFilter[output][input].count = 0;
            stream.serviceRemap[output][input].count = 0;
            stream.pidRemap[output][input].count = 0;
            stream.caSystemIds[output][input].flags.Clear(CaSelectFlag::AllSystems);
            stream.caSystemIds[output][input].count = 0;
        }
        if (stream.idOverride[output].on == 0) {
            stream.idOverride[output].tsId = stream.tuning[output].tsId;
            stream.idOverride[output].onId = stream.tuning[output].onId;
        }
    }
}

// The stream record's switches of outputs A1 and A2 follow those of the card record, and an RF filter that
// the card lacks is off. The card record names the SAT inputs that feed card inputs In1 and In2, and a cable
// tuner keeps no symbol rate or code rate.
void MirrorQuadSfOutputs(CardRecord& card, CardStreamRecord& stream) {
    for (const Channel channel : kBothChannels) {
        const bool cable = stream.mode.input[IndexOf(channel)].Standard() == InputStandardCode::DvbC;
        if (quadsf::HasMultiStandardInputs(card.cardType) && cable) {  // whose tuner takes any symbol rate
            card[channel].inputSymbolRate = {};
            card[channel].codeRate = {};
        }
    }
    if (quadsf::HasFourInputChannels(card.cardType))
        NameCardInputsOneAndTwo(card, stream);
    for (const Channel channel : kBothChannels) {
        Flags<OutputFlag>& flags = stream.output[IndexOf(channel)].flags;
        const ConstChannelFields fields = std::as_const(card)[channel];
        flags.Set(OutputFlag::Active, fields.IsOn());
        flags.Set(OutputFlag::SpectrumInverted, fields.flags.Has(ChannelFlag::SpectrumInverted));
        flags.Set(OutputFlag::RfFilter,
                  quadsf::HasRfFilterA(card.cardType) && !fields.flags.Has(ChannelFlag::RfFilterOff));
    }
    if (!quadsf::HasRfFilterB(card.cardType)) {
        for (const int output : {2, 3})
            stream.output[output].flags.Set(OutputFlag::RfFilter, false);
    }
    TakeInQuadSfOutputs(card.cardType, stream);
}

void EditConverter(CardWindow& window) {
    Click(window, "activeA");
}

void EditServiceFilter(CardWindow& window) {
    auto& pages = Find<QTabWidget>(window, "pages");
    pages.setCurrentIndex(2);
    if (window.findChild<QWidget*>("dataRateA")) {
        Type(window, "dataRateA", "38,5");
        Click(window, "streamBC");
    } else {
        Choose(window, "outputChannelA", "S 21");
        Click(window, "activeB");
    }
}

// An output that is never set gets the usual symbol rate, and one without a filter choice has none.
void CompleteServiceFilter(CardRecord& card) {
    for (const Channel channel : kBothChannels) {
        const ChannelFields output = card[channel];
        if (card.cardType == 249 || card.cardType == 250) {
            if (output.outputSymbolRate.High() == 0)
                output.outputSymbolRate = Bcd4::FromInt(6900);
        }
        if (card.cardType == 249 || card.cardType == 251)
            output.flags.Set(ChannelFlag::RfFilterOff);
    }
}

// The card as it comes processes no SI/PSI on outputs A and B, which the SI page shows as each output
// passing its own input whole: a Drop-Filter without entries for its services and for its PIDs. The ASI
// outputs C and D of type 196 carry a stream as it is, with no rate of their own.
void ServiceFilterOutputsAsShown(CardRecord& card, CardStreamRecord& stream) {
    for (const int output : {0, 1}) {
        ASSERT_EQ(stream.siConfig[output].switches.Raw(), 0x0000) << "the card as it comes";
        ASSERT_EQ(stream.serviceFilter[output][output].count, 0);
        stream.serviceFilter[output][output].flags.SetRaw(0x01);
        stream.pidFilter[output][output].flags.SetRaw(0x01);
    }
    if (card.cardType == 196) {
        for (const int output : {2, 3}) {
            ASSERT_EQ(stream.output[output].flags.Raw(), 0x0001) << "on, continuous, 188 bytes";
            stream.output[output].dataRate = 0;
        }
    }
}

// On the page in front: leaving it would store it.
void EditQuadFm(CardWindow& window) {
    Type(window, "inputFrequency3", "98,40");
    Type(window, "inputFrequency1", "88,10");
}

// Outputs 1 and 2 are kept equal in the programs and in the channels, which are never switched off as a
// whole.
void KeepQuadFmChannelsEqual(CardRecord& card) {
    FmView& fm = card.As<FmView>();
    for (const Channel channel : kBothChannels) {
        FmProgram& program = fm.programs[IndexOf(channel)];
        const FmView::Mirror& mirror = fm.MirrorOf(channel);
        program.flags.SetRaw(program.flags.Raw() & 0x04);
        program.flags.SetRaw(program.flags.Raw() | (mirror.flags.Raw() & 0x83));
        program.hub = mirror.hub;
        program.outputFrequency = card[channel].outputFrequency;
        fm.MirrorOf(channel) = {program.flags, program.hub};
        card[channel].flags.Clear(ChannelFlag::SwitchedOff);
    }
    for (int output = 2; output < kQuadFmChannels; ++output)
        fm.programs[output].flags.SetRaw(fm.programs[output].flags.Raw() & 0x87);
}

void EditRouter(CardWindow& window) {
    auto& pages = Find<QTabWidget>(window, "pages");
    pages.setCurrentIndex(0);
    Choose(window, "bypassC", "Input B");
    pages.setCurrentIndex(2);
    Choose(window, "modulationA", "16 QAM");
    Click(window, "packetD");
}

// A card with symbol rate 0 shows and stores the usual 6,900. Each output shows the sources of its SI/PSI
// tables that its processing, switched off, allows: input A for every table, and the CAT taken from an
// input. EIT other follows the source that EIT actual shows, input A once opening has stored it, with
// priority input A.
void CompleteRouter(CardRecord& card, CardStreamRecord& stream) {
    for (const Channel channel : kBothChannels) {
        if (card[channel].outputSymbolRate.High() == 0)
            card[channel].outputSymbolRate = Bcd4::FromInt(6900);
    }
    constexpr std::uint16_t kInputA = 1;
    constexpr std::uint16_t kCatFromInputA = 0x09;
    constexpr std::uint16_t kInputAWithPriorityInputA = 0x11;
    for (SiConfigRecord& output : stream.siConfig) {
        for (SiTableRoute* route : {&output.pat, &output.sdtActual, &output.sdtOther, &output.bat,
                                    &output.eitActualPf, &output.eitActualSchedule})
            route->source.SetRaw(kInputA);
        output.cat.source.SetRaw(kCatFromInputA);
        output.timeSource.SetRaw(kInputA);
        output.eitOtherPf.source.SetRaw(kInputAWithPriorityInputA);
        output.eitOtherSchedule.source.SetRaw(kInputAWithPriorityInputA);
    }
    // The offline routing shows input A of each output that routes, and its PIDs take the mode of its
    // services.
    for (int output = 0; output < kStreamOutputCount; ++output) {
        const Flags<BypassField>* bypass = output == 2 ? &stream.mode.bypassC : &stream.mode.bypassD;
        if (!stream.mode.HasOutput(output) || (output >= 2 && bypass->Field(BypassField::Input) != 0))
            continue;
        stream.pidFilter[output][0].flags.Set(FilterFlag::Drop,
                                              stream.serviceFilter[output][0].flags.Has(FilterFlag::Drop));
    }
}

// On the input page, whose settings are kept in the stream record, so that Escape has nothing of the card
// record stored yet.
void EditQuadR(CardWindow& window) {
    Find<QTabWidget>(window, "pages").setCurrentIndex(0);
    Click(window, "lockOnIdsB2");
    Type(window, "tsIdB2", "0123");
}

// For the card as it comes, with nothing set up: the output page stores 6,900 for a rate never set and the
// spacing class 3 of a second output without frequency, both outputs on with the RF filter the card has.
// The TSR pages of outputs A and B, with processing off, take every table from input A: PAT, CAT (with its
// bit 3), SDT, BAT, EIT actual and TDT sources 1, and the fixed PIDs; the NIT PID of output A is that of
// every output. The offline page gives the shown input A its filters'
// mode, the input page names the SAT inputs of In1 and In2.
void CompleteQuadR(CardRecord& card, CardStreamRecord& stream) {
    NameCardInputsOneAndTwo(card, stream);
    const bool rfFilter = card.cardType == 193;
    for (const Channel channel : kBothChannels) {
        const ChannelFields output = card[channel];
        if (output.outputSymbolRate.High() == 0)
            output.outputSymbolRate = Bcd4::FromInt(6900);
        output.flags.Set(ChannelFlag::RfFilterOff, !rfFilter);
        stream.output[IndexOf(channel)].flags.SetRaw(rfFilter ? 0x05 : 0x01);
    }
    card.modulationA.SetField(ModulationField::SpacingClass, 3);
    // EIT other takes the source that EIT actual shows, Input A once opening has stored it, with priority
    // Input A.
    constexpr std::array<std::uint16_t, 22> kFromInputA{
        0x0000, 0x0001, 0x0000, 0x0009, 0x0001, 0x0000, 0x0010, 0x0001, 0x0011, 0x0001, 0x0011,
        0x0001, 0x0011, 0x0001, 0x0012, 0x0011, 0x0012, 0x0001, 0x0001, 0x0012, 0x0011, 0x0012};
    for (int output = 0; output < 4; ++output) {
        const std::span<Byte> words = WritableBytesOf(stream.siConfig[output]);
        for (std::size_t word = 0; word < kFromInputA.size(); ++word) {
            const std::uint16_t value = output < 2 ? kFromInputA[word] : word == 6 ? 0x0010 : 0;
            words[2 * word] = LowByte(value);
            words[2 * word + 1] = HighByte(value);
        }
        stream.pidFilter[output][0].flags.Set(FilterFlag::Drop,
                                              stream.serviceFilter[output][0].flags.Has(FilterFlag::Drop));
    }
}

// On the input page, so that Escape has nothing of the page stored yet.
void EditTranscoder(CardWindow& window) {
    const std::pair<const char*, const char*> frequencies[] = {
        {"satIfFrequencyA", "1420"}, {"satIfFrequencyA1", "1420"}, {"inputFrequencyA", "474,0"}};
    const auto& pages = Find<QTabWidget>(window, "pages");
    for (const auto& [name, frequency] : frequencies) {
        const auto* edit = pages.currentWidget()->findChild<QLineEdit*>(name);
        if (edit && edit->isEnabled() && edit->isVisibleTo(&window))
            Type(window, name, frequency);
    }
}

// A cable tuner keeps no symbol rate or code rate. The stream record mirrors the switch and the filter of
// outputs A1 and A2, and the output page keeps no other bits of theirs. The four-channel cards name the
// SAT inputs of In1 and In2 in the card record. An output's decoder for which the card named no service
// shows, and so stores, any language for its audio.
void CompleteTranscoder(CardRecord& card, CardStreamRecord& stream) {
    if (IsFourInputTcCard(card.cardType))
        NameCardInputsOneAndTwo(card, stream);
    const int outputs = IsTwoOutputTcCard(card.cardType) ? 2 : kTcOutputs;
    for (TcDecoderOptionRecord& decoder : std::span(stream.transcoder.decoders).first(outputs)) {
        if (decoder.serviceId != 0)
            continue;
        for (TcAudioChoice& audio : decoder.audios)
            audio.language.SetBytes(kAnyAudioLanguage);
    }
    for (const Channel channel : kBothChannels) {
        Flags<ChannelFlag>& flags = card[channel].flags;
        flags.SetRaw(flags.Raw() & (0x10 | (HasTcRfFilter(card.cardType) ? 0x40 : 0)));
        const ConstChannelFields fields = std::as_const(card)[channel];
        Flags<OutputFlag>& word = stream.output[IndexOf(channel)].flags;
        word.SetRaw(word.Raw() & ~0x7F);
        word.Set(OutputFlag::Active, fields.IsOn());
        word.Set(OutputFlag::RfFilter,
                 HasTcRfFilter(card.cardType) && !fields.flags.Has(ChannelFlag::RfFilterOff));
        const bool cable = stream.mode.input[IndexOf(channel)].Standard() == InputStandardCode::DvbC;
        if (IsMultiStandardTcCard(card.cardType) && cable) {
            card[channel].inputSymbolRate = {};
            card[channel].codeRate = {};
        }
    }
}

void EditFm(CardWindow& window) {
    Find<QTabWidget>(window, "pages").setCurrentIndex(1);
    Type(window, "frequency1", "99,10");
    Choose(window, "audioMode2", "Auto");
    Choose(window, "hub2", "- 2,5 dB");
    Click(window, "active2");
}

// Opening gives each of the eight program rows whose name is empty stereo (flags bit 0, where the audio mode
// was mono) and a hub of 0x28, the rows beyond the card's programs included; rows 1 and 2 also in their
// mirrors at 34 and 840.
void DefaultUnnamedFmPrograms(CardRecord& card) {
    const std::span<Byte> bytes = WritableBytesOf(card);
    for (std::size_t program = 0; program < 8; ++program) {
        if (bytes[46 + 21 * program] != 0)
            continue;
        std::vector<std::size_t> rows{286 + 4 * program};
        if (program < 2)
            rows.push_back(program == 0 ? 34 : 840);
        for (const std::size_t row : rows) {
            if ((bytes[row] & 0x03) == 0)
                bytes[row] |= 0x01;
            bytes[row + 1] = 0x28;
        }
    }
}

struct Family {
    CardTypeSet types;
    std::unique_ptr<CardWindow> (*make)(Context&);
    // Changes some settings that the card keeps. The window is in service mode.
    void (*edit)(CardWindow&);
    // What closing the window is meant to do to the record of a card that was just read.
    void (*onClosing)(CardRecord&) = nullptr;
    // The window fills in defaults for a card that was never programmed.
    bool setsUpNewCards = false;
    // What closing is meant to do to the stream record, after the card record has been completed.
    void (*onClosingStream)(CardRecord&, CardStreamRecord&) = nullptr;
    // Which pages are shown and left before closing, so that their stores run unedited. A family whose
    // rows above don't yet say what all its pages store visits its first page only.
    enum class Visit { EveryPage, FirstPage } visit = Visit::EveryPage;
    // Pages from this one on store only while in front, and Read only shows them: programmed from one of
    // them, a card just read gets what that page makes of it.
    int storedOnlyInFrontAfterReading = std::numeric_limits<int>::max();
    // What the window writes into the record as soon as an edit is made, which Escape keeps.
    void (*onEditing)(CardRecord&) = nullptr;
};

const Family kFamilies[] = {
    {IsSingleQamCard - CardTypeSet{103}, Make<Karte_D_Dlg>, EditQamOutput, nullptr, false, nullptr,
     Family::Visit::EveryPage, std::numeric_limits<int>::max(), StoreChosenModulation},
    {IsTwinQamCard, Make<Karte_D_TWIN_Sheet>, EditTwin, CompleteTwin, false, nullptr,
     Family::Visit::EveryPage, std::numeric_limits<int>::max(), PlaceTwinOutputB},
    {IsTwin4Card, Make<Karte_D_Twin4_Sheet>, EditQamOutput, SwitchOutputBOff},
    {IsAvEncoderCard, Make<Karte_AV_QAM_Dlg>, EditEncoder, nullptr, true},
    {IsAnalogSingleCard, Make<Karte_A_Dlg>, EditConverter},
    {IsAnalogTwinCard, Make<Karte_A_TWIN_Sheet>, EditConverter},
    {IsAdrTwinCard, Make<Karte_ADR_Twin_Sheet>, EditConverter},
    {IsTerrestrialCard, Make<Karte_Terr_Twin_Sheet>, EditConverter},
    {IsDvbPalTwinCard, Make<Karte_DVB_PAL_Twin_Sheet>, EditConverter},
    {IsQpskPalCard, Make<Karte_QPSK_PAL>, EditConverter},
    {IsDvbtPalCard, Make<Karte_DVBT_PAL>, EditConverter},
    {IsServiceFilterCard, Make<Karte_ServFilter_Sheet>, EditServiceFilter, CompleteServiceFilter, false,
     ServiceFilterOutputsAsShown, Family::Visit::EveryPage, Karte_ServFilter_Sheet::kSiConfigPage},
    {IsQuadFmCard, Make<Karte_Quad_FMC_Sheet>, EditQuadFm, KeepQuadFmChannelsEqual},
    {IsQuadSfCard, Make<Karte_Quad_SF_Sheet>, EditQuadSf, CompleteQuadSf, false, MirrorQuadSfOutputs},
    {IsRouterCard, Make<Karte_Router_Sheet>, EditRouter, nullptr, false, CompleteRouter},
    {IsQuadRCard, Make<Karte_Quad_R_Sheet>, EditQuadR, nullptr, false, CompleteQuadR},
    {IsQuadTcCard, Make<Karte_Quad_TC_Sheet>, EditTranscoder, nullptr, false, CompleteTranscoder},
    {IsEightProgramFmCard, Make<Karte_Quarnel_Sheet>, EditFm, DefaultUnnamedFmPrograms},
};

std::vector<int> TypesWithAWindow() {
    std::vector<int> types;
    for (int type = 0; type <= 255; ++type) {
        if (std::ranges::any_of(kFamilies, [&](const Family& family) { return family.types(type); }))
            types.push_back(type);
    }
    return types;
}

// The state of every control that can hold a setting, on each page as it shows when the user brings it to the
// front: a page behind that a read shows again only while in front still shows what it showed when it was
// last left. Cards don't keep the name of their program.
QStringList SettingsShown(QWidget& window) {
    auto& pages = Find<QTabWidget>(window, "pages");
    const int inFront = pages.currentIndex();
    QWidgetList controls;
    for (int page = 0; page < pages.count(); ++page) {
        pages.setCurrentIndex(page);
        controls << pages.widget(page)->findChildren<QWidget*>();
    }
    pages.setCurrentIndex(inFront);

    QStringList shown;
    for (const QWidget* control : controls) {
        const QString name = control->objectName();
        if (name.isEmpty() || name.startsWith("programName") || control->isHidden())
            continue;
        if (const auto* button = qobject_cast<const QAbstractButton*>(control);
            button && button->isCheckable())
            shown << name + "=" + QString::number(button->isChecked());
        else if (const auto* combo = qobject_cast<const QComboBox*>(control))
            shown << name + "=" + combo->currentText();
        else if (const auto* edit = qobject_cast<const QLineEdit*>(control))
            shown << name + "=" + edit->text();
    }
    return shown;
}

class CardWindowContract : public UiFixture, public testing::WithParamInterface<int> {
protected:
    CardWindowContract() {
        settings.serviceMode = true;
        sim::Card& card = AddCard(kSlot, type);
        installed = &card;
        if (type == 81) {
            for (const int rdsGroup : {0xB2, 0xB3})  // a PI code of 0 would be refused
                card.groups.Put(rdsGroup, Hex("D301 0000 5241444F20202020"));
        }
        if (IsEightProgramFmCard(type)) {  // every program has its service, so no search is asked for
            card.inputs[0].services = {sim::Service::Radio(0x02F1, "Radio One", 0x0100)};
            for (int program = 1; program <= 8; ++program)
                card.groups.Put(0x03, {LowByte(program), 0x02, 0xF1, 0x00, 0x00});
        }
        if (HasSubCode(type))
            project.Card(kSlot).typeSubCode = '8';
        asInstalled = card;
    }

    std::unique_ptr<CardWindow> OpenAndRead() {
        std::unique_ptr<CardWindow> window = family.make(context);
        Click(*window, "read");
        return window;
    }

    void ReplaceCard(std::optional<CardTypeCode> installed) {
        sim::BaseUnit& unit = headEnd.UnitAt(project.AddressOf(kSlot.unit));
        if (installed)
            unit.Insert(kSlot.slot, *installed);
        else
            unit.Remove(kSlot.slot);
        headEnd.log.Clear();
    }

    // Anything sent to the slot besides the two ways of asking who is in it.
    int FramesBeyondIdentification() const {
        const auto count = [&](std::optional<int> command) {
            return headEnd.log.Count({.command = command, .slot = kSlot.slot});
        };
        return count({}) - count(0xE6) - count(0x00);
    }

    // The records of a card never programmed, with every input in use and passed whole by its own output,
    // output A with identifiers of its own, identifiers that read otherwise in the other base; and the
    // card as it came.
    void StartOver() {
        Zero(project.Card(kSlot));
        project.cardStreams.Clear(kSlot);
        project.Card(kSlot).cardType = type;
        if (HasSubCode(type))
            project.Card(kSlot).typeSubCode = '8';
        project.hexDisplay = false;
        CardRecord& card = project.Card(kSlot);
        card.tsIdA = 0x1234;
        card.onIdA = 0x0085;
        card.tsIdB = 0x0444;
        card.onIdB = 0x0101;
        CardStreamRecord& stream = project.Stream(kSlot);
        for (int k = 0; k < kStreamInputCount; ++k) {
            stream.inputFlags[k].Set(InputFlag::Active);
            stream.tuning[k].tsId = 0x1230 + k;
            stream.tuning[k].onId = 0x0020 + k;
            stream.idOverride[k].tsId = 0x0100 + k;
            stream.idOverride[k].onId = 0x0022;
            stream.serviceFilter[k][k].flags.Set(FilterFlag::Drop);
        }
        stream.idOverride[0].on = 1;
        *installed = asInstalled;
        link.cardAccessState = false;
        prompter.messages.clear();
    }

    // Everything that "Program card" says and sends to the slot, from the page given, with nothing edited.
    // Nothing when the page in front refuses to be left for it.
    std::optional<QStringList> ProgramFrom(int page, bool read,
                                           const std::function<void(CardWindow&)>& before = {}) {
        StartOver();
        const std::unique_ptr<CardWindow> window = family.make(context);
        if (read)
            Click(*window, "read");
        auto& pages = Find<QTabWidget>(*window, "pages");
        pages.setCurrentIndex(page);
        if (pages.currentIndex() != page)
            return std::nullopt;
        if (before)
            before(*window);
        headEnd.log.Clear();
        Click(*window, "program");
        QStringList sent = prompter.Shown();
        for (const sim::Request& request : headEnd.log.Find({.slot = kSlot.slot}))
            sent << QString::fromStdString(sim::Hex(Bytes{LowByte(request.command)}) + " " +
                                           sim::Hex(request.data));
        return sent;
    }

    int PageCount() {
        StartOver();
        return Find<QTabWidget>(*family.make(context), "pages").count();
    }

    const CardTypeCode type = GetParam();
    const Family& family =
        *std::ranges::find_if(kFamilies, [&](const Family& row) { return row.types(type); });
    sim::Card* installed = nullptr;
    sim::Card asInstalled{0, {}, 0};
};

// Every page is shown and left once, so that each page's store runs without an edit, then the first page is
// shown again.
void VisitEveryPage(CardWindow& window) {
    auto& pages = Find<QTabWidget>(window, "pages");
    for (int page = 1; page < pages.count(); ++page)
        pages.setCurrentIndex(page);
    pages.setCurrentIndex(0);
    ASSERT_EQ(pages.currentIndex(), 0) << "a page refused to be left";
}

// Visiting every page and closing writes what the pages' stores make of the record: for most pages the
// record as it was read.
TEST_P(CardWindowContract, VisitingEveryPageAndClosingStoresWhatThePagesShow) {
    if (family.setsUpNewCards)
        Click(*OpenAndRead(), "program");
    Snapshot(*OpenAndRead(), QString("card_%1").arg(type));
    ASSERT_THAT(prompter.Shown(), IsEmpty());
    CardRecord expected = project.Card(kSlot);
    if (family.onClosing)
        family.onClosing(expected);
    const auto stream = std::make_unique<CardStreamRecord>(std::as_const(project).Stream(kSlot));
    if (family.onClosingStream)
        family.onClosingStream(expected, *stream);

    const std::unique_ptr<CardWindow> window = family.make(context);
    EXPECT_EQ(window->windowTitle(), "Parameters of the 3. Plug-in card");
    if (family.visit == Family::Visit::EveryPage)
        VisitEveryPage(*window);
    Click(*window, "close");

    EXPECT_FALSE(window->isVisible());
    EXPECT_THAT(Differences(BytesOf(expected), BytesOf(project.Card(kSlot))), IsEmpty());
    EXPECT_THAT(Differences(BytesOf(*stream), BytesOf(std::as_const(project).Stream(kSlot))), IsEmpty());
}

TEST_P(CardWindowContract, WhatIsProgrammedIsReadBackIntoAFreshProject) {
    std::unique_ptr<CardWindow> window = OpenAndRead();
    const QStringList asDelivered = SettingsShown(*window);
    family.edit(*window);
    Click(*window, "program");
    window.reset();
    // As a window shows the record programmed: some windows keep showing what was typed.
    const QStringList programmed = SettingsShown(*family.make(context));
    ASSERT_THAT(prompter.Shown(), IsEmpty());
    ASSERT_NE(programmed, asDelivered);

    Zero(project.Card(kSlot));
    project.cardStreams.Clear(kSlot);
    project.Card(kSlot).cardType = type;
    EXPECT_EQ(SettingsShown(*OpenAndRead()), programmed);
}

TEST_P(CardWindowContract, EscapeDiscardsEdits) {
    const std::unique_ptr<CardWindow> window = OpenAndRead();
    CardRecord before = project.Card(kSlot);
    if (family.onEditing)
        family.onEditing(before);
    family.edit(*window);
    PressEscape(*window);

    EXPECT_FALSE(window->isVisible());
    EXPECT_THAT(Differences(BytesOf(before), BytesOf(project.Card(kSlot))), IsEmpty());
}

TEST_P(CardWindowContract, AnEmptySlotGetsNoWrite) {
    const std::unique_ptr<CardWindow> window = OpenAndRead();
    ReplaceCard(std::nullopt);
    Click(*window, "program");
    Click(*window, "read");

    EXPECT_THAT(prompter.Shown(),
                ElementsAre("The card is not addressable!", "The card is not addressable!"));
    EXPECT_EQ(FramesBeyondIdentification(), 0);
    EXPECT_EQ(project.TypeOf(kSlot), type);
}

TEST_P(CardWindowContract, ARefusedWriteIsReported) {
    const std::unique_ptr<CardWindow> window = OpenAndRead();
    family.edit(*window);
    headEnd.Inject(sim::Fault::Refuse).Status(0x81).On({.command = sim::command::kWriteParameters}).Always();
    Click(*window, "program");
    EXPECT_EQ(prompter.Count("Error during data communication!"), 1)
        << prompter.Shown().join('|').toStdString();
}

TEST_P(CardWindowContract, AWrongCardGetsNoWriteAndIsNotTakenOverUnasked) {
    const std::unique_ptr<CardWindow> window = OpenAndRead();
    ReplaceCard(type == 113 ? 112 : 113);
    Click(*window, "program");
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("The selected card type and the installed card type are not equal!"));

    // The take-over is declined. Reading first stores the names typed on the pages, which some windows
    // don't show again after programming.
    Click(*window, "read");
    const CardRecord before = project.Card(kSlot);
    Click(*window, "read");
    EXPECT_EQ(prompter.messages.size(), 3u);
    EXPECT_EQ(FramesBeyondIdentification(), 0);
    EXPECT_THAT(Differences(BytesOf(before), BytesOf(project.Card(kSlot))), IsEmpty());
}

TEST_P(CardWindowContract, TakingAnotherTypeOverAsksForItsWindow) {
    const CardTypeCode installed = type == 113 ? 112 : 113;
    ReplaceCard(installed);
    prompter.answers = {Answer::Yes};

    const CardWindowOutcome outcome = family.make(context)->Run({.readCard = true});

    EXPECT_TRUE(outcome.next && outcome.next->readCard);
    EXPECT_EQ(project.TypeOf(kSlot), installed);
}

// A card is programmed with what its window shows, whichever page is in front: as planned, and as read. A
// page that refuses to be left, such as a frequency of a card never planned, can't be left for another.
TEST_P(CardWindowContract, EveryPageProgramsTheSame) {
    const int pages = PageCount();
    for (const bool read : {false, true}) {
        std::optional<QStringList> first;
        for (int page = 0; page < (read ? std::min(pages, family.storedOnlyInFrontAfterReading) : pages);
             ++page) {
            const std::optional<QStringList> sent = ProgramFrom(page, read);
            if (!sent)
                continue;
            if (!first)
                first = sent;
            EXPECT_EQ(*sent, *first) << (read ? "read, " : "planned, ") << "page " << page;
        }
        ASSERT_TRUE(first && !first->isEmpty());
    }
}

// The number base switched on a page, wherever the page has a button for it, changes no identifier that
// the card gets.
TEST_P(CardWindowContract, ABaseSwitchOnAnyPageChangesNoIdentifier) {
    const int pages = PageCount();
    for (int page = 0; page < pages; ++page) {
        QString button;
        const std::optional<QStringList> unswitched = ProgramFrom(page, false, [&](CardWindow& window) {
            for (const QPushButton* candidate :
                 Find<QTabWidget>(window, "pages").currentWidget()->findChildren<QPushButton*>()) {
                const QString name = candidate->objectName();
                if ((name.endsWith("Base") || name.startsWith("decHex")) && candidate->isVisibleTo(&window) &&
                    candidate->isEnabled()) {
                    button = name;
                    return;
                }
            }
        });
        if (button.isEmpty())
            continue;
        EXPECT_EQ(ProgramFrom(page, false, [&](CardWindow& window) { Click(window, button); }), unswitched)
            << "page " << page << ", " << button.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Type, CardWindowContract, testing::ValuesIn(TypesWithAWindow()),
                         testing::PrintToStringParamName());

// What programming sends, byte for byte, for one card of a family: worked out from the record set up here
// and the edits made, not by our own encoders.
class ProgrammedBytes : public UiFixture {
protected:
    ProgrammedBytes() { settings.serviceMode = true; }

    std::span<Byte> Record(CardTypeCode type) {
        installed = &AddCard(kSlot, type);
        Zero(project.Card(kSlot));
        project.Card(kSlot).cardType = type;
        return WritableBytesOf(project.Card(kSlot));
    }
    void Put(std::span<Byte> record, std::size_t at, const char* hex) {
        const Bytes bytes = Hex(hex);
        std::ranges::copy(bytes, record.begin() + static_cast<std::ptrdiff_t>(at));
    }

    std::vector<Bytes> Sent(int group) const {
        std::vector<Bytes> sent;
        for (const sim::Request& request : headEnd.log.Find({.slot = kSlot.slot, .group = group}))
            sent.push_back(request.GroupData());
        return sent;
    }
    // The tables written whose first record has this tag.
    std::vector<Bytes> TablesWith(Byte tag) const {
        std::vector<Bytes> tables;
        constexpr std::size_t kFirstRecord = 4;  // after the class and the 24-bit size
        for (const Bytes& table : installed->tables.written) {
            if (table.size() > kFirstRecord && table[kFirstRecord] == tag)
                tables.push_back(table);
        }
        return tables;
    }

    sim::Card* installed = nullptr;

    // The window of a card that reports `reported`, its parameter block from the type on, read; of a card
    // only planned without one.
    std::unique_ptr<CardWindow> OpenCard(CardTypeCode type, std::unique_ptr<CardWindow> (*make)(Context&),
                                         const char* reported) {
        Record(type);
        if (reported)
            std::ranges::copy(Hex(reported), installed->parameters.begin());
        prompter.messages.clear();
        std::unique_ptr<CardWindow> window = make(context);
        if (reported)
            Click(*window, "read");
        return window;
    }
    // What programming the card sends as its parameter block, as hex.
    std::string Programmed(CardWindow& window) {
        headEnd.log.Clear();
        Click(window, "program");
        EXPECT_THAT(prompter.Shown(), IsEmpty());
        return sim::Hex(ParameterFrame());
    }

    // From the slot on: the one write of the parameter block.
    Bytes ParameterFrame() const {
        const std::vector<sim::Request> writes =
            headEnd.log.Find({.command = sim::command::kWriteParameters, .slot = kSlot.slot});
        EXPECT_EQ(writes.size(), 1u);
        return writes.empty() ? Bytes{} : writes[0].data;
    }
};

// A card programmed from whichever of its pages is in front, with nothing edited: as planned (a record with
// nothing but its type), and as read from a card that reports the block given, including settings that no
// page shows. The parameter frame is the slot, then card bytes 26 to 29, 40 to 45, 36 to 38, a zero byte
// and, on cards with a second channel, 833 to 835 and 842 to 851.
TEST_F(ProgrammedBytes, EachFamilyUneditedFromAnyPageGetsWhatItsPagesShow) {
    struct Case {
        const char* family;
        CardTypeCode type;
        std::unique_ptr<CardWindow> (*make)(Context&);
        const char* reported;  // the card's parameter block; none for a card only planned
        const char* frame;
    };
    const Case cases[] = {
        // Nothing set: SAT-IF 0, 00,00 MS/s, code rate auto, QPSK, on, input 1; this window shows the output
        // symbol rate as it stands, 0,000, and stores that.
        {"single QAM", 97, Make<Karte_D_Dlg>, nullptr, "03  61 0000 00  0000 00 00 0000  0000 00  00"},
        // SAT-IF 1236, 27,50 MS/s, 64 QAM, 6,900 MS/s, 506,0 MHz on input 3. The flags lose bit 7 and the
        // input bits of other base units; bit 3, the LNC power, follows the base unit's, which is off. A
        // code rate that the list lacks shows "auto", and goes back to the card as 0.
        {"single QAM", 97, Make<Karte_D_Dlg>, "61 3612 8B 5027 99 30 0069 6050 02 00",
         "03  61 3612 00  5027 00 30 0069  6050 02  00"},
        // Channel A's modulation byte carries the grid class 3 (8,00 MHz, channel B without frequency), and
        // channel B's frequency is A's plus 8,0 MHz: 008,0.
        {"twin QAM", 113, Make<Karte_D_TWIN_Sheet>, nullptr,
         "03  71 0000 00  0000 00 03 0069  0000 00  00  0000 00  0000 00 00 0069  8000 00 00"},
        // Outputs 8,0 MHz apart: grid class 3 in A's modulation byte, B's frequency A's plus 8,0. The
        // adaptive symbol rate (bit 3), not offered, is cleared on both. Of the flags, bits 2 and 7 are
        // cleared; channel B keeps bit 3, while channel A's is the base unit's LNC power, off.
        {"twin QAM", 113, Make<Karte_D_TWIN_Sheet>,
         "71 3612 8C 5027 34 38 0069 6050 01 00  7512 8C 5027 56 38 0069 4051 02 00",
         "03  71 3612 00  5027 34 33 0069  6050 01  00  7512 08  5027 56 30 0069  4051 02 00"},
        // Channel B is an input only: its hidden "active" box stores it switched off, and its output
        // fields, which no page shows, keep what the record holds.
        {"Twin-4", 117, Make<Karte_D_Twin4_Sheet>, nullptr,
         "03  75 0000 00  0000 00 00 0069  0000 00  00  0000 10  0000 00 00 0000  0000 00 00"},
        {"Twin-4", 117, Make<Karte_D_Twin4_Sheet>,
         "75 3612 8C 5027 34 30 0069 6050 01 00  7512 8C 5027 78 30 0069 4051 02 00",
         "03  75 3612 00  5027 34 30 0069  6050 01  00  7512 18  5027 78 30 0069  4051 02 00"},
        // The four-channel FM card carries in these places: inputs 1 and 2 (27, 28 and 40, 41), their
        // attenuations (42 and 44), output 1's mode and hub (34, 35) and frequency (36, 37); inputs 3 and 4
        // (833, 834 and 842, 843), their attenuations (844, 846), output 2's mode and hub (840, 841) and
        // frequency (848, 849). Nothing set shows 100,00 MHz everywhere, which stores 00,00; a hub byte of
        // 0 selects no level and is kept.
        {"Quad-FM", 162, Make<Karte_Quad_FMC_Sheet>, nullptr,
         "03  A2 0000 00  0000 00 00 00 00  0000 00  00  0000 00  0000 00 00 00 00  0000 00 00"},
        // Inputs at 87,50, 101,05, 108,00 and 88,10 MHz, attenuated 2,5, 5,0, 31,5 and 0 dB; output 1 at
        // 104,50 MHz in Auto, switched off, at 0 dB; output 2 at 95,30 MHz in Auto at +9 dB. Leaving the
        // output page clears bit 4 of both channels' flags; channel A's bit 3 is the base unit's LNC power.
        {"Quad-FM", 162, Make<Karte_Quad_FMC_Sheet>,
         "A2 5087 18 0501 05 0A 81 28 5004 00 00  0008 18 1088 3F 00 01 3A 3095 00 00",
         "03  A2 5087 00  0501 05 0A 81 28  5004 00  00  0008 08  1088 3F 00 01 3A  3095 00 00"},
    };
    for (const Case& c : cases) {
        for (int page = 0;; ++page) {
            SCOPED_TRACE(testing::Message()
                         << c.family << (c.reported ? ", read" : ", planned") << ", page " << page);
            const std::unique_ptr<CardWindow> window = OpenCard(c.type, c.make, c.reported);
            auto& pages = Find<QTabWidget>(*window, "pages");
            if (page >= pages.count())
                break;
            pages.setCurrentIndex(page);
            ASSERT_EQ(pages.currentIndex(), page);
            EXPECT_EQ(Programmed(*window), sim::Hex(Hex(c.frame)));
        }
    }
}

// A code that its list lacks shows the item that its window names for it, and is programmed as that item;
// where the window names none, the list shows no item and the code goes back to the card. An output symbol
// rate whose leading digits are 0 shows and programs 6,900 (bytes 00 69), but on the single QAM card, whose
// window shows every rate as it stands. The frame is laid out as in the test above.
TEST_F(ProgrammedBytes, CodesWithoutAnItemShowAndProgramWhatTheirWindowNames) {
    struct Case {
        const char* family;
        CardTypeCode type;
        std::unique_ptr<CardWindow> (*make)(Context&);
        const char* reported;
        std::vector<std::pair<const char*, const char*>> shown;  // control, text
        const char* frame;
    };
    const Case cases[] = {
        // Code rate 0x67 shows "auto", stored as 0; the rate 0,034 MS/s stays.
        {"single QAM",
         97,
         Make<Karte_D_Dlg>,
         "61 3612 8B 5027 67 30 3400 6050 02 00",
         {{"codeRate", "auto"}, {"outputSymbolRate", "0,034"}},
         "03  61 3612 00  5027 00 30 3400  6050 02  00"},
        // Channel A: code rate 0x67 shows "auto"; the rate 0x0034 shows 6,900. Channel B's modulation byte
        // 0x78 has no item: it is kept, but its low half, which this card leaves 0, is cleared.
        {"twin QAM",
         113,
         Make<Karte_D_TWIN_Sheet>,
         "71 3612 8C 5027 67 38 3400 6050 01 00  7512 8C 5027 99 78 0069 4051 02 00",
         {{"codeRate", "auto"}, {"outputSymbolRate", "6,900"}},
         "03  71 3612 00  5027 00 33 0069  6050 01  00  7512 08  5027 00 70 0069  4051 02 00"},
        {"Twin-4",
         117,
         Make<Karte_D_Twin4_Sheet>,
         "75 3612 8C 5027 67 30 3400 6050 01 00  7512 8C 5027 78 30 0069 4051 02 00",
         {{"codeRate", "auto"}, {"outputSymbolRate", "6,900"}},
         "03  75 3612 00  5027 00 30 0069  6050 01  00  7512 18  5027 78 30 0069  4051 02 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        const std::unique_ptr<CardWindow> window = OpenCard(c.type, c.make, c.reported);
        for (const auto& [control, text] : c.shown)
            EXPECT_EQ(TextOf(*window, control), text) << control;
        EXPECT_EQ(Programmed(*window), sim::Hex(Hex(c.frame)));
    }
}

// An output symbol rate of 0x0034 (bytes 34 00) on output A of a transport-stream card shows 6,900, and
// goes to the card as 6,900: in its output record (tag 69: output 1, TS-ID and ON-ID 0, a zero byte, the
// switches, frequency x 100, the rate in kBd, the modulation code and the level) as 0x1AF4, and in the
// parameter block (the slot, bytes 26 to 29, then 40 to 45) as bytes 00 69. Closing stores 6,900 too.
TEST_F(ProgrammedBytes, ARateWhoseLeadingDigitsAre0ShowsAndProgramsTheUsualRate) {
    const struct {
        const char* family;
        CardTypeCode type;
        std::unique_ptr<CardWindow> (*make)(Context&);
        const char* control;
        const char* outputRecord;
    } cases[] = {
        // Active with the RF filter on (bits 0 and 2), QPSK.
        {"Quad-R", 193, Make<Karte_Quad_R_Sheet>, "outputSymbolRateA",
         "01 0000 0000 00 05 00000000 1AF4 00 00"},
        {"router", 248, Make<Karte_Router_Sheet>, "outputSymbolRateA",
         "01 0000 0000 00 05 00000000 1AF4 00 00"},
        // A rate whose leading digits are 0 shows 64 QAM on this card as well.
        {"Quad-SF", 149, Make<Karte_Quad_SF_Sheet>, "outputSymbolRateA1",
         "01 0000 0000 00 05 00000000 1AF4 03 00"},
        // This card has no RF filter: it is stored as not used, bit 2 stays clear.
        {"service filter", 249, Make<Karte_ServFilter_Sheet>, "outputSymbolRateA",
         "01 0000 0000 00 01 00000000 1AF4 00 00"},
    };
    for (const auto& [family, type, make, control, outputRecord] : cases) {
        SCOPED_TRACE(family);
        Put(Record(type), 44, "34 00");
        // Each output passes the input of its letter, which is in use.
        CardStreamRecord& stream = project.Stream(kSlot);
        Zero(stream);
        for (int output = 0; output < kStreamOutputCount; ++output) {
            stream.serviceFilter[output][output].flags.Set(FilterFlag::Drop);
            stream.inputFlags[output].Set(InputFlag::Active);
        }
        prompter.messages.clear();
        const std::unique_ptr<CardWindow> window = make(context);
        EXPECT_EQ(TextOf(*window, control), "6,900");

        installed->tables.written.clear();
        Programmed(*window);
        const Bytes frame = ParameterFrame();
        const std::optional<Bytes> output = installed->tables.Record(sim::table_tag::kQamOutput, {0x01});
        ASSERT_TRUE(output);
        EXPECT_EQ(sim::Hex(*output), sim::Hex(Hex(outputRecord)));
        ASSERT_GE(frame.size(), 11u);
        EXPECT_EQ(sim::Hex(Bytes{frame[9], frame[10]}), "00 69");

        Click(*window, "close");
        ASSERT_THAT(prompter.Shown(), IsEmpty());
        EXPECT_FALSE(window->isVisible());
        const std::span<const Byte> record = BytesOf(project.Card(kSlot));
        EXPECT_EQ(sim::Hex(Bytes{record[44], record[45]}), "00 69");
    }
}

// Two programs, the second on tuner B. Program 1 gets "10450" (104,50 MHz) and Mono; program 2 is switched
// off at -2,5 dB.
TEST_F(ProgrammedBytes, AnEightProgramFmCard) {
    const std::span<Byte> record = Record(130);
    Put(record, 34, "02 30 50 87");               // program 1 in channel A: Auto, +4 dB, 87,50 MHz
    Put(record, 46, "4A 61 7A 7A 20 46 4D");      // "Jazz FM"
    Put(record, 67, "4B 6C 61 73 73 69 6B");      // "Klassik"
    Put(record, 286, "02 30 50 87 05 28 00 00");  // the rows: program 2 Stereo on tuner B at 0 dB
    Put(record, 395, "01 05 FB");                 // levels known: -2,5 dB and +2,5 dB
    Put(record, 622, "23 01 56 04");              // service ids 0x0123, 0x0456
    Put(record, 752, "40 05 01 D3");              // program 1: TP, PTY 10; PI D301
    Put(record, 786, "10 00");                    // program 1: clock time on
    Put(record, 840, "05 28");                    // program 2 in channel B
    Put(record, 852, "4A 41 5A 5A 20 20 20 20");  // "JAZZ    "
    Put(record, 1082, "01 00 00 00 00 01");       // RDS on for both
    Put(record, 1162, "A4");                      // synchronised, clock from program 2
    Put(record, 1432, "67 45 AB 89");             // stream words

    const std::unique_ptr<CardWindow> window = Make<Karte_Quarnel_Sheet>(context);
    Find<QTabWidget>(*window, "pages").setCurrentIndex(1);
    Type(*window, "frequency1", "10450");
    Choose(*window, "audioMode1", "Mono");
    Choose(*window, "hub2", "- 2,5 dB");
    Click(*window, "active2");
    Click(*window, "program");
    ASSERT_THAT(prompter.Shown(), IsEmpty());

    EXPECT_THAT(Sent(0x27), ElementsAre(Hex("01 10 4A415A5A20202020 0000000000000000 D301 0540"),
                                        Hex("02 00 0000000000000000 0000000000000000 0000 0000")));
    EXPECT_THAT(Sent(0x03), ElementsAre(Hex("01 0123 4567"), Hex("02 0456 89AB")));
    EXPECT_THAT(Sent(0x23), ElementsAre(Hex("01 0100000000 0000"), Hex("02 0100000000 0000")));
    EXPECT_THAT(Sent(0xA3), ElementsAre(Hex("A4")));
    EXPECT_THAT(Sent(0xA5), ElementsAre(Hex("05FB000000000000")));
    EXPECT_EQ(Sent(0x01).size(), 0u) << "two programs need no rows 3 to 8";
    // Slot 3; card bytes 26 to 29; 40 to 45 with 34 and 35 (program 1's mode and hub) in the last two
    // places; 36 to 38 (program 1's frequency); 0; 833 to 835; 842 to 851, with 846 in the place of 845 and
    // program 2's mode and hub (840, 841) in the places of 846 and 847.
    EXPECT_EQ(ParameterFrame(),
              Hex("03  82 0000 00  0000 00 00 00 30  5004 00  00  0000 00  0000 00 00 85 23 "
                  "0000 00 00"));
}

// A new single QAM card put out at 610,0 MHz in 16 QAM, switched off. Its window shows the symbol rate
// as it stands, 0,000 MS/s, and stores that.
TEST_F(ProgrammedBytes, ASingleQamCard) {
    Record(97);
    const std::unique_ptr<CardWindow> window = Make<Karte_D_Dlg>(context);
    EditQamOutput(*window);
    Click(*window, "program");
    ASSERT_THAT(prompter.Shown(), IsEmpty());

    // Slot 3; card bytes 26 to 29 (the type, SAT-IF 0, output off); 40 to 45 (input rate 0, code rate auto,
    // 16 QAM, 0,000 MS/s); 36 to 38 (610,0 MHz, input 1); 0.
    EXPECT_EQ(ParameterFrame(), Hex("03  61 0000 10  0000 00 10 0000  0061 00  00"));
}

// A new AV encoder, its ASI output set to TS-ID 4711 at 38,5 Mbit/s in 204-byte packets. The output's
// table carries output 1, TS-ID, the ON-ID it was given (16), the flags word's high and low byte (active,
// continuous, 204 bytes) and the rate in kbit/s.
TEST_F(ProgrammedBytes, AnAvEncoder) {
    Record(110);
    const std::unique_ptr<CardWindow> window = Make<Karte_AV_QAM_Dlg>(context);
    Type(*window, "tsId", "4711");
    Type(*window, "asiDataRate", "38,5");
    Choose(*window, "packetLength", "204 Bytes");
    ASSERT_FALSE(Find<QCheckBox>(*window, "asiActive").isChecked());
    Click(*window, "asiActive");
    Click(*window, "program");
    ASSERT_THAT(prompter.Shown(), IsEmpty());

    EXPECT_THAT(TablesWith(70), ElementsAre(Hex("03 00000D  46 0B  01 1267 0010 00 05 00009664")));
}

}  // namespace
}  // namespace nexo
