#include "cards/qam/av_encoder_page.h"

#include "cards/window/channel_controls.h"
#include "cards/window/cofdm_lists.h"
#include "cards/window/value_fields.h"
#include "core/project/stream_channels.h"

namespace nexo {
namespace {

// In kbit/s.
constexpr int kLowestSystemBitRate = 1000;
constexpr int kHighestSystemBitRate = 15000;
constexpr int kSystemBitRateStep = 500;
constexpr std::array kAudioBitRates{64, 96, 112, 128, 160, 192, 224, 256, 320, 384};
constexpr int kDefaultAudioBitRate = 128;
constexpr int kDefaultAsiRate = 10000;

constexpr int kAudioHubRange = 16;  // dB either way
constexpr Byte kHardwareFault = 0x01;

// The encoder's audio flags and the ASI output's word are written whole from the page: a bit that the card
// reported and that no control shows does not go back to it.
template <typename Flag>
void KeepOnly(Flags<Flag>& flags, std::initializer_list<Flag> shown) {
    Flags<Flag> kept;
    for (const Flag flag : shown)
        kept.Set(flag, flags.Has(flag));
    flags = kept;
}

Choice BitRateChoice(int rate) {
    return {QString("%1 kbps").arg(rate), rate};
}

Choices SystemBitRates() {
    Choices choices;
    for (int rate = kLowestSystemBitRate; rate <= kHighestSystemBitRate; rate += kSystemBitRateStep)
        choices.push_back(BitRateChoice(rate));
    return choices;
}

Choices AudioBitRates() {
    Choices choices;
    std::ranges::transform(kAudioBitRates, std::back_inserter(choices), BitRateChoice);
    return choices;
}

Choices AudioHubs() {
    Choices choices;
    for (int hub = -kAudioHubRange; hub <= kAudioHubRange; ++hub)
        choices.emplace_back(QString::asprintf(hub > 0 ? "+%d.0 dB" : "%d.0 dB", hub), hub);
    return choices;
}

}  // namespace

AvEncoderPage::AvEncoderPage(Context& context, SlotId slot, Action showErrorInfo)
    : CardPage(context, slot),
      stream_(context.project.Stream(slot)),
      encoder_(stream_.encoder),
      // A switch of the base takes in what was typed at once, so that it stays when the window is then left
      // with Escape.
      ids_(context.project.hexDisplay, bindings_,
           {.switchStores = true, .switchStored = [this] { CopyIds(); }}),
      errorInfo_(status_->AddErrorInfoButton("Error Info", std::move(showErrorInfo))) {
    // The groups are stored in the order in which they are made, and a refused value stops the store: the
    // encoder, the service and the RF output go first, so that a refused ASI rate, checked last, keeps what
    // was typed there.
    QGroupBox* encoder = MakeEncoderGroup();
    QGroupBox* service = MakeServiceGroup();
    QGroupBox* rf = MakeRfGroup();
    QGroupBox* asi = MakeAsiGroup();
    setLayout(Column({
        Row({Column({encoder, asi}), service, rf}),
        status_,
    }));
}

void AvEncoderPage::Load() {
    ApplyDefaults();
    CopyIds();
    CardPage::Load();
    UpdateEncoderControls();
}

void AvEncoderPage::ShowStatus() {
    const SlotStatus& status = context_.project.Status(slot_);
    if (status_->ShowChannel(context_.project, slot_, 0))
        errorInfo_->setVisible((status.tsAuxState[0] | status.tsOutputState[0]) & kHardwareFault);
}

QGroupBox* AvEncoderPage::MakeEncoderGroup() {
    // Choosing an input stores the page at once (a refusal is told and ends that store), so the choice and
    // what was typed before it stay when the window is then left with Escape.
    videoInput_ = MakeCombo("videoInput", Numbered({"YPbPr", "CVBS", "HDMI"}), [this] {
        std::ignore = Store();
        UpdateEncoderControls();
    });
    audioHub_ = MakeCombo("audioHub", AudioHubs());
    // A rate between the steps shows the step below it; an input, rate or hub beyond the lists shows no
    // item and is kept. Stored from a list without a selection, item -1 would give the system bit rate
    // (-1 + 2) x 500 = 500, which the next show takes for a card never set and writes every default over.
    // The input and the hub would become -1 and -17 the same way.
    FieldAccess<int> systemBitRate{
        [this] { return encoder_.systemBitRate / kSystemBitRateStep * kSystemBitRateStep; },
        [this](const int& rate) { encoder_.systemBitRate = rate; }};
    QGroupBox* group = Group(
        "Encoder parameter",
        Form({
            {"Input:", bindings_.Bind(videoInput_, encoder_.videoInput, Unlisted::Kept())},
            {"System-Bitrate:",
             bindings_.Bind(MakeCombo("systemBitRate", SystemBitRates()), systemBitRate, Unlisted::Kept())},
            {"Audio-Bitrate:", bindings_.Bind(MakeCombo("audioBitRate", AudioBitRates()),
                                              encoder_.audioBitRate, Unlisted::Shows(kDefaultAudioBitRate))},
            {"Audio-Mode:", bindings_.Bind(MakeCombo("audioMode", Numbered({"mono", "stereo"})),
                                           encoder_.flags, EncoderFlag::Stereo, Unlisted::Kept())},
            {"Audio-Hub:", bindings_.Bind(audioHub_, encoder_.audioHub, Unlisted::Kept())},
        }));
    AddStoreRule([this] {
        KeepOnly(encoder_.flags, {EncoderFlag::Stereo, EncoderFlag::ScaleToSd});
        encoder_.flags.Set(EncoderFlag::Configured);
    });
    return group;
}

QGroupBox* AvEncoderPage::MakeServiceGroup() {
    constexpr int kNameLength = decltype(encoder_.serviceName)::kMaxLength;
    constexpr int kIdDigits = 5;
    constexpr int kPidDigits = 4;
    QLineEdit* serviceName = bindings_.Bind(MakeEdit("serviceName", kNameLength), encoder_.serviceName);
    QLineEdit* providerName = bindings_.Bind(MakeEdit("providerName", kNameLength), encoder_.providerName);
    // To the overview and the lists, the card looks like one that receives a packet of one service.
    AddStoreRule([this] {
        card_.programNameA.SetBytes(encoder_.serviceName.View());
        card_.streamNamesA = {card_.programNameA};
    });
    QGroupBox* group =
        Group("Service parameter", Form({
                                       {"Service name:", serviceName},
                                       {"Provider name:", providerName},
                                       {"TS-ID:", ids_.Add("tsId", kIdDigits, stream_.idOverride[0].tsId)},
                                       {"ON-ID:", ids_.Add("onId", kIdDigits, stream_.idOverride[0].onId)},
                                       {"Service-ID:", ids_.Add("serviceId", kIdDigits, encoder_.serviceId)},
                                       {"PMT-PID:", ids_.Add("pmtPid", kPidDigits, encoder_.pmtPid)},
                                       {"Video-PID:", ids_.Add("videoPid", kPidDigits, encoder_.videoPid)},
                                       {"Audio-PID:", ids_.Add("audioPid", kPidDigits, encoder_.audioPid)},
                                       {"PCR-PID:", ids_.Add("pcrPid", kPidDigits, encoder_.pcrPid)},
                                   }));
    return group;
}

QGroupBox* AvEncoderPage::MakeRfGroup() {
    const ChannelControls controls(context_, slot_, Channel::A, bindings_);
    QFormLayout* form = Form({
        {"Output channel:", controls.OutputChannel()},
        {"Frequency:", controls.OutputFrequency(), "MHz"},
        {"RF-Output:", controls.Active("active")},
    });
    const bool cofdm = HasCofdmOutput(card_.cardType);
    if (cofdm) {
        controls.ClearFlagsExcept({});
        AddCofdmRows(form);
    } else {
        controls.ClearFlagsExcept({ChannelFlag::SpectrumInverted});
        AddFormRow(form, {"Spectrum:", controls.Spectrum()});
        AddFormRow(form, {"Symbol rate:", controls.OutputSymbolRate(), "MS/s"});
        AddFormRow(form, {"Modulation:", controls.Modulation()});
    }
    AddStoreRule([this] { card_.flagsA.Set(ChannelFlag::RfFilterOff); });
    return Group(cofdm ? "RF-Output parameter (2K-Mode)" : "RF-Output parameter", form);
}

void AvEncoderPage::AddCofdmRows(QFormLayout* form) {
    const CofdmLists lists = MakeCofdmLists();
    BindCofdmLists(bindings_, card_[Channel::A], lists);
    AddFormRow(form, {"Bandwidth:", lists.bandwidth, "MHz"});
    AddFormRow(form, {"Guard interval:", lists.guardInterval});
    AddFormRow(form, {"FEC:", lists.codeRate});
    AddFormRow(form, {"Modulation:", lists.modulation});
}

QGroupBox* AvEncoderPage::MakeAsiGroup() {
    OutputControlRecord& asi = stream_.output[0];
    QLineEdit* dataRate = MakeEdit("asiDataRate", 7);
    const ShownValue<std::int32_t, QLineEdit> shownRate(dataRate, AsiRateText(0));
    // "auto" leaves the rate as it is.
    bindings_.Add([shownRate, &asi] { shownRate.Show(asi.dataRate); },
                  [this, shownRate, &asi] {
                      if (LeavesAsiRate(shownRate.control()->text()))
                          return true;
                      const std::optional<std::int32_t> rate =
                          shownRate.Take(context_.prompter, asi.dataRate);
                      if (rate)
                          asi.dataRate = *rate;
                      return rate.has_value();
                  });
    // The word is renewed only once the rate is taken, and whole.
    QCheckBox* active = bindings_.Bind(MakeCheckBox("asiActive", "active"), asi.flags, OutputFlag::Active);
    QComboBox* tsFormat = bindings_.Bind(MakeCombo("tsFormat", Numbered({"Continuos", "Packet (burst)"})),
                                         asi.flags, OutputFlag::PacketBurst, Unlisted::Kept());
    QComboBox* packetLength = bindings_.Bind(MakeCombo("packetLength", Numbered({"188 Bytes", "204 Bytes"})),
                                             asi.flags, OutputFlag::LongPackets, Unlisted::Kept());
    AddStoreRule([&asi] {
        KeepOnly(asi.flags, {OutputFlag::Active, OutputFlag::PacketBurst, OutputFlag::LongPackets});
    });
    return Group("ASI-Output parameter", Form({
                                             {"ASI-Output:", active},
                                             {"Data rate:", dataRate, "Mbit/s"},
                                             {"TS-Format:", tsFormat},
                                             {"Packet length:", packetLength},
                                         }));
}

void AvEncoderPage::ApplyDefaults() {
    if (stream_.output[0].dataRate == 0)
        stream_.output[0].dataRate = kDefaultAsiRate;
    if (encoder_.systemBitRate >= kLowestSystemBitRate)
        return;

    // The encoder was never set.
    encoder_.videoInput = EncoderVideoInput::Hdmi;
    encoder_.audioHub = 0;
    encoder_.systemBitRate = 5000;
    encoder_.audioBitRate = kDefaultAudioBitRate;
    encoder_.flags.Set(EncoderFlag::Stereo);
    encoder_.flags.Clear(EncoderFlag::ScaleToSd);
    encoder_.serviceId = 0x100;
    encoder_.pmtPid = 0x101;
    encoder_.videoPid = encoder_.pcrPid = 0x102;
    encoder_.audioPid = 0x103;
    stream_.idOverride[0].tsId = slot_.UnitNumber() * 16 + slot_.slot;
    stream_.idOverride[0].onId = 16;
    card_.modulationA = {};
    card_.modulationA.SetCode(ModulationCode::Qam64);
}

// The card record keeps a copy of the output's identifiers, renewed whenever they are shown: a store leaves
// it as it was.
void AvEncoderPage::CopyIds() {
    card_.tsIdA = stream_.idOverride[0].tsId;
    card_.onIdA = stream_.idOverride[0].onId;
}

void AvEncoderPage::AddStoreRule(Action rule) {
    bindings_.Add([] {},
                  [rule = std::move(rule)] {
                      rule();
                      return true;
                  });
}

void AvEncoderPage::UpdateEncoderControls() {
    SetRowVisible(audioHub_, SelectedValue<EncoderVideoInput>(videoInput_) != EncoderVideoInput::Hdmi);
}

}  // namespace nexo
