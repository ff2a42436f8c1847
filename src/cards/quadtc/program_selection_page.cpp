/*
 * Lets the user pick a service, two sounds, a subtitle and a CAM slot for each output from what
 * the card reports about its inputs. A read fills the live stream information, from which listed_
 * and the service lists are built in the same order, so that a position in a list is the key to a
 * service. ShowSelection carries the decoder records into the lists, and StoreOutput carries the
 * lists back. Changing a service refills the lists that depend on it and may move the CAM slot.
 * Card traffic started here runs inside Exchange, which reports failures.
 */
#include "cards/quadtc/program_selection_page.h"

#include "cards/quadtc/decoder_options_dialog.h"
#include "cards/quadtc/program_rules.h"
#include "cards/window/input_status_line.h"
#include "core/exchange/bus_speed.h"
#include "core/exchange/card_checks.h"
#include "core/exchange/card_steps.h"
#include "core/exchange/sequences/card_sequence.h"
#include "core/exchange/xml/xml_transfer.h"
#include "core/link/card_commands.h"
#include "core/project/card_status_text.h"
#include "core/project/live_readings.h"
#include "ui/busy_guard.h"
#include "ui/dialog_prompter.h"
#include "ui/label.h"

namespace nexo {
namespace {

using enum TcDecoderFlag;

// The masks apply to the same status byte for different ends: this one picks the bits that are put
// into words, leaving out bits 0, 1 and 3, while the bold mask leaves out bit 1 alone.
constexpr Byte kOutputStatusMask = 0xF4;
constexpr Byte kBoldStatusMask = 0xFD;
constexpr Byte kDecoderError = 0x04;
constexpr int kHighestPlainCode = 15;

// This text is item 0 of each subtitle list, and StoreSubtitle knows it by that position, not by
// its wording.
constexpr auto kNoSubtitle = "keine / no";
constexpr std::array<const char*, 3> kCamChoices{"none", "Slot A", "Slot B"};

// A read with two inputs ends after this, with four only at the end of the whole time.
constexpr Milliseconds kTwoInputTime{12000};
constexpr Milliseconds kReadTime{15000};
// A pass over the inputs is followed by three of these pauses. The time limits are looked at only
// between passes, so a slow transfer can carry a read beyond them.
constexpr Milliseconds kPassPause{1000};

QChar InputLetter(int input) {
    return QChar('A' + input);
}

}  // namespace

Karte_Quad_TC_ProgSelect::Karte_Quad_TC_ProgSelect(Context& context, SlotId slot, Progress& progress)
    : CardPage(context, slot),
      type_(card_.cardType),
      progress_(progress),
      stream_(context.project.Stream(slot)),
      changeHint_(new CLabel("Please use 'Program card' for updating the card parameters!")),
      scrambledNote_(new TextLabel("# = The service is scrambled on provider side.")),
      refreshCam_(MakeButton("refreshCamState", "Refresh CAM-State", [this] { RefreshCamState(); })) {
    // The live readings are shared through the context. Whatever an earlier read left there is
    // dropped, so that the page starts without services and stores nothing from the lists until
    // its own read has brought some.
    context.live.tcStreamInfo = {};
    changeHint_->setObjectName("changeHint");
    changeHint_->SetFontBold(true);
    changeHint_->SetTextColor(Qt::red);
    changeHint_->hide();
    scrambledNote_->setObjectName("scrambledNote");

    std::array<QGroupBox*, 4> groups{};
    for (int output = 0; output < OutputCount(); ++output)
        groups[output] = MakeOutput(output);
    // Both displays are built for every card type, even where they stay hidden, because
    // ShowCamState and ResetCamDisplay go through cams_ without testing the type or the pointers.
    for (int slot = 0; slot < std::ssize(cams_); ++slot)
        cams_[slot] = MakeCamDisplay(slot);
    const bool withCams = IsTwoOutputTcCard(type_);
    QPushButton* read =
        MakeButton("readStreamInfo", "&Read stream info", [this] { ReadStreamInformation(); });
    setLayout(Column({
        Row({groups[0], groups[1]}),
        Row({groups[2], groups[3]}),
        withCams ? Row({cams_[0].group, cams_[1].group, Column({kStretch, refreshCam_})}) : nullptr,
        Row({Column({changeHint_, scrambledNote_}), kStretch, read}),
        kStretch,
    }));
    if (!withCams) {
        // Kept out of the layout, but owned by the page all the same.
        for (const CamDisplay& cam : cams_) {
            cam.group->setParent(this);
            cam.group->hide();
        }
        refreshCam_->setParent(this);
        refreshCam_->hide();
    }
}

// On four-output cards the outputs 0 to 3 are A1, A2, B1 and B2: output 2 gives 2 / 2 = 1 for the
// letter B, and 2 % 2 + 1 = 1 for the digit.
QString Karte_Quad_TC_ProgSelect::OutputName(int output) const {
    if (IsTwoOutputTcCard(type_))
        return InputLetter(output);
    return QString("%1%2").arg(InputLetter(output / 2)).arg(output % 2 + 1);
}

QGroupBox* Karte_Quad_TC_ProgSelect::MakeOutput(int output) {
    Output& shown = outputs_[output];
    const QString suffix = QString::number(output);
    shown.service = MakeCombo("service" + suffix, {}, [this, output] { ChangeService(output); });
    shown.audio[0] = MakeCombo("firstAudio" + suffix, {}, [this, output] { ChangeFirstAudio(output); });
    shown.audio[1] = MakeCombo("secondAudio" + suffix, {}, [this, output] { ChangeSecondAudio(output); });
    shown.subtitle = MakeCombo("subtitle" + suffix, {}, [this, output] {
        ShowChangeHint();
        // The subtitle goes into the decoder record at once, while the choices in the other lists
        // wait there until StoreRules.
        StoreSubtitle(output);
    });
    for (QComboBox* combo : {shown.service, shown.audio[0], shown.audio[1], shown.subtitle}) {
        combo->setMinimumContentsLength(20);
        // The lists stay closed until EnableLists runs at the end of a read, since before that
        // they offer at most what is already stored.
        combo->setEnabled(false);
    }
    // Outputs A1 and A2 of the four-output cards keep their slot in a hidden list, for the cards that have
    // a common interface after all.
    if (output < 2) {
        // From output 2 on the pointer stays null, so code that goes through all outputs has to
        // test it before use.
        shown.cam =
            MakeCombo("cam" + suffix,
                      {{kCamChoices[0], kNoCam}, {kCamChoices[1], kCamSlotA}, {kCamChoices[2], kCamSlotB}},
                      [this, output] { ChangeCam(output); });
        shown.cam->setEnabled(false);
    }
    QPushButton* options =
        MakeButton("options" + suffix, "Options", [this, output] { OpenDecoderOptions(output); });
    shown.errorInfo =
        MakeButton("errorInfo" + suffix, "Error info", [this, output] { ReportDecoderErrors(output); });
    shown.errorInfo->hide();
    shown.status = MakeStatusLine("outputStatus" + suffix);
    shown.manual = new CLabel("Manuel program selection active! (see options)");
    shown.manual->setObjectName("manualSelection" + suffix);
    shown.manual->SetFontBold(true);
    shown.manual->hide();

    QFormLayout* form = Form({
        {"Service:", shown.service},
        {"1. Audio:", shown.audio[0]},
        {"2. Audio:", shown.audio[1]},
        {"Subtitle:", shown.subtitle},
        {"CAM:", shown.cam},
        {"Status:", Panel("statusRow" + suffix, Row({shown.status, kStretch, shown.errorInfo}))},
    });
    shown.group =
        Group("Output " + OutputName(output), Column({form, Row({shown.manual, kStretch, options})}));
    // Only the row is hidden. The list still takes the stored slot in ShowSelection and gives it
    // back in StoreOutput, so the value survives on these cards.
    if (shown.cam && !IsTwoOutputTcCard(type_))
        SetRowVisible(shown.cam, false);
    return shown.group;
}

Karte_Quad_TC_ProgSelect::CamDisplay Karte_Quad_TC_ProgSelect::MakeCamDisplay(int slot) {
    const QString letter = InputLetter(slot);
    // The module label stands where the other two lamps have a fixed text. ShowCamState replaces
    // its first text with the module's name, "Installed" or "No CAM".
    CamDisplay cam{nullptr, new Lamp("Installation"), new Lamp("Initialization"), new Lamp("Decryption"),
                   MakeValueLabel("camModule" + letter, "Installation")};
    cam.installation->setObjectName("camInstallation" + letter);
    cam.initialization->setObjectName("camInitialization" + letter);
    cam.decryption->setObjectName("camDecryption" + letter);
    auto* grid = new QGridLayout;
    grid->addWidget(cam.installation, 0, 0);
    grid->addWidget(cam.module, 0, 1);
    grid->addWidget(cam.initialization, 1, 0);
    grid->addWidget(new TextLabel("Initialization"), 1, 1);
    grid->addWidget(cam.decryption, 2, 0);
    grid->addWidget(new TextLabel("Decryption"), 2, 1);
    grid->setColumnStretch(1, 1);
    cam.group = Group(QString("CAM-State (Slot %1)").arg(letter), grid);
    return cam;
}

// Keeps the program marked busy for the whole exchange and for the report of a failure. The status
// of an earlier exchange is cleared first, so that it isn't still in the link when ReportRefusal
// is given it. False need not mean a link error: ReadServices also returns it when no input is
// active or when the user answers no.
bool Karte_Quad_TC_ProgSelect::Exchange(const std::function<bool()>& exchange) {
    const BusyGuard guard(context_.busy);
    context_.link.unreportedStatus.reset();
    const bool done = exchange();
    if (!done)
        ReportRefusal(context_.link, slot_);
    return done;
}

bool Karte_Quad_TC_ProgSelect::InputUsed(int input) const {
    return stream_.inputFlags[input].Has(InputFlag::Active);
}

// One service on one input is enough. This looks at the live readings each time, whereas
// streamInformation_ is set only after a read that succeeded, so the two can differ after a failed
// one.
bool Karte_Quad_TC_ProgSelect::HasStreamInformation() const {
    const auto& info = context_.live.tcStreamInfo;
    return std::ranges::any_of(std::views::iota(0, InputCount()),
                               [&](int input) { return !info[input].services.empty(); });
}

// Gives null when nothing is selected and also while the list shows just the stored service:
// listed_ is empty then, so position 0 is already out of range. The pointer leads into the live
// readings and must not be kept across a read, which replaces them.
const TcStreamServiceEntry* Karte_Quad_TC_ProgSelect::ServiceAt(int output) const {
    const int position = outputs_[output].service->currentIndex();
    if (position < 0 || position >= std::ssize(listed_) || listed_[position].entry < 0)
        return nullptr;
    const Listed& listed = listed_[position];
    return &context_.live.tcStreamInfo[listed.input].services[listed.entry];
}

void Karte_Quad_TC_ProgSelect::Load() {
    ShowLayout();
    ShowManualSelection();
    for (int output = 0; output < OutputCount(); ++output) {
        QComboBox* second = outputs_[output].audio[1];
        // Whether the second sound is in use depends on the output's record, which the output page
        // changes through the audio mode. It is therefore worked out again at each load, and the
        // list can be closed here as well as opened.
        if (second->count() > 0)
            second->setEnabled(stream_.transcoder.outputs[output].UsesSecondAudio() && streamInformation_);
        ShowSelection(output);
    }
    ShowStatus();
}

void Karte_Quad_TC_ProgSelect::ShowLayout() {
    // The note explains the "#" mark, so it has a use only once there are services in the lists.
    scrambledNote_->setVisible(IsTwoOutputTcCard(type_) && streamInformation_);
}

void Karte_Quad_TC_ProgSelect::ShowManualSelection() {
    for (int output = 0; output < OutputCount(); ++output)
        outputs_[output].manual->setVisible(Decoder(output).flags.Has(PidMode));
}

// The services of every input, in the card's order; scrambled ones marked.
void Karte_Quad_TC_ProgSelect::FillServiceLists() {
    // listed_ and the texts must grow together, entry for entry, since the other methods use a
    // list's current index as an index into listed_.
    listed_.clear();
    QStringList texts;
    for (int input = 0; input < InputCount(); ++input) {
        const auto& services = context_.live.tcStreamInfo[input].services;
        for (int entry = 0; entry < std::ssize(services); ++entry) {
            listed_.push_back({input, entry});
            // A scrambled service "News" on the second input reads "[B]# News", a clear one "[B]
            // News".
            texts << QString("[%1]%2 %3")
                         .arg(InputLetter(input))
                         .arg(services[entry].scrambled ? "#" : "")
                         .arg(services[entry].name.Text());
        }
    }
    for (int output = 0; output < OutputCount(); ++output) {
        outputs_[output].service->clear();
        outputs_[output].service->addItems(texts);
    }
}

void Karte_Quad_TC_ProgSelect::EnableLists() {
    for (int output = 0; output < OutputCount(); ++output) {
        const Output& shown = outputs_[output];
        for (QComboBox* combo : {shown.service, shown.audio[0], shown.subtitle, shown.cam}) {
            if (combo)
                combo->setEnabled(true);
        }
        // This only opens the second list. Closing it after a change of the audio mode is left to
        // Load.
        if (stream_.transcoder.outputs[output].UsesSecondAudio())
            shown.audio[1]->setEnabled(true);
    }
}

void Karte_Quad_TC_ProgSelect::ShowSelection(int output) {
    Output& shown = outputs_[output];
    const TcDecoderOptionRecord& decoder = Decoder(output);
    // The stored input counts from 1, so the listed input 0 matches a stored 1. Input and service
    // id must both agree, because the same id may turn up on more than one input.
    const int storedInput = decoder.flags.Field(InputSelection);
    const auto hit = std::ranges::find_if(listed_, [&](const Listed& listed) {
        return listed.entry >= 0 && listed.input + 1 == storedInput &&
               context_.live.tcStreamInfo[listed.input].services[listed.entry].serviceId == decoder.serviceId;
    });
    if (hit != listed_.end()) {
        shown.service->setCurrentIndex(static_cast<int>(hit - listed_.begin()));
    } else if (decoder.serviceId != 0 && !HasStreamInformation()) {
        // Before the card was asked, the stored service stands alone, marked with its input's hexadecimal
        // digit: input 1 is A, and an input 0 is 9.
        shown.service->clear();
        shown.service->addItem(QString("[%1] %2").arg(QString::number(storedInput + 9, 16).toUpper(),
                                                      decoder.serviceName.Text()));
        shown.service->setCurrentIndex(0);
    } else {
        // No service yet, or the card no longer has the stored one: the first takes its place, with any
        // languages.
        shown.service->setCurrentIndex(shown.service->count() > 0 ? 0 : -1);
        // This changes the record itself, so merely loading the page can reset the stored
        // languages. The service id and name stay as they were until StoreOutput writes the
        // service now shown.
        ForgetLanguages(Decoder(output));
    }
    // The service must be selected by now: both fill methods find their languages through the
    // current index of the service list.
    FillAudioLists(output);
    FillSubtitleList(output, true);
    if (shown.cam)
        Unlisted::Kept().Select(shown.cam, decoder.flags.Field(CamSelection));
}

void Karte_Quad_TC_ProgSelect::ForgetLanguages(TcDecoderOptionRecord& decoder) {
    for (TcAudioChoice& audio : decoder.audios)
        audio.language.SetBytes(kAnyAudioLanguage);
    decoder.subtitleLanguage.SetBytes(kAnyAudioLanguage);
    decoder.flags.Set(Subtitles, false);
}

// StoreOutput takes such a text apart again, so the form has to stay three letters, a space and
// the type in brackets. "deu (ac3)" gives back "deu" and "ac3"; a plain "deu" is too short to name
// a type, and the stored type is then cleared.
QString Karte_Quad_TC_ProgSelect::AudioText(const FixedText<4>& language, const FixedText<4>& type) const {
    if (IsTwoOutputTcCard(type_) && !type.IsEmpty())
        return QString("%1 (%2)").arg(language.Text(), type.Text());
    return language.Text();
}

void Karte_Quad_TC_ProgSelect::FillAudioLists(int output) {
    const Output& shown = outputs_[output];
    const TcStreamServiceEntry* service = ServiceAt(output);
    const TcDecoderOptionRecord& decoder = Decoder(output);
    for (int audio = 0; audio < 2; ++audio) {
        QComboBox* combo = shown.audio[audio];
        combo->clear();
        if (service) {
            for (const TcStreamAudio& stream : service->audios)
                combo->addItem(AudioText(stream.language, stream.type));
        }
        const QString stored = AudioText(decoder.audios[audio].language, decoder.audios[audio].type);
        // Before any successful read the stored sound is offered alone, so that the user sees what
        // is set. After one, an empty list means that the service has no sounds, and it stays
        // empty.
        if (combo->count() == 0 && !streamInformation_)
            combo->addItem(stored);
        const int item = combo->findText(stored, Qt::MatchFixedString);
        // A stored sound that the service lacks gives way to the first one. An empty list gets no
        // selection, which StoreOutput records as kNoAudioLanguage.
        combo->setCurrentIndex(item >= 0 ? item : (combo->count() > 0 ? 0 : -1));
    }
}

// ShowSelection passes true for offerStored, so that a stored subtitle can be seen even when no
// service offers any. ChangeService passes false, because the stored language belonged to the
// service chosen before.
void Karte_Quad_TC_ProgSelect::FillSubtitleList(int output, bool offerStored) {
    QComboBox* combo = outputs_[output].subtitle;
    const TcDecoderOptionRecord& decoder = Decoder(output);
    combo->clear();
    combo->addItem(kNoSubtitle);
    if (const TcStreamServiceEntry* service = ServiceAt(output)) {
        for (const FixedText<4>& language : service->subtitleLanguages)
            combo->addItem(language.Text());
    }
    const QString stored = decoder.subtitleLanguage.Text();
    if (offerStored && combo->count() == 1 && decoder.flags.Has(Subtitles))
        combo->addItem(stored);
    const int item = stored.isEmpty() ? -1 : combo->findText(stored, Qt::MatchFixedString);
    // Position 0 is the entry for no subtitle, so only a hit after it counts. Anything else falls
    // back to it, and storing that entry later switches subtitles off in the record.
    combo->setCurrentIndex(item > 0 ? item : 0);
}

// Without stream information, the lists hold nothing that could be stored.
bool Karte_Quad_TC_ProgSelect::StoreRules() {
    if (!HasStreamInformation())
        return true;
    for (int output = 0; output < OutputCount(); ++output)
        StoreOutput(output);
    return true;
}

void Karte_Quad_TC_ProgSelect::StoreOutput(int output) {
    const Output& shown = outputs_[output];
    TcDecoderOptionRecord& decoder = Decoder(output);
    const int position = shown.service->currentIndex();
    if (position >= 0 && position < std::ssize(listed_) && listed_[position].entry >= 0) {
        const Listed& listed = listed_[position];
        // While PidMode is set the stored input is left alone, although the id and the name of the
        // listed service are still written.
        if (!decoder.flags.Has(PidMode))
            decoder.flags.SetField(InputSelection, listed.input + 1);
        const TcStreamServiceEntry& service = context_.live.tcStreamInfo[listed.input].services[listed.entry];
        decoder.serviceId = service.serviceId;
        decoder.serviceName = service.name;
    }
    // A CAM slot of 3 has no item and no other display: it shows none, and is kept.
    decoder.flags.SetField(
        CamSelection, shown.cam ? Unlisted::Stored(shown.cam, decoder.flags.Field(CamSelection)) : kNoCam);
    for (int audio = 0; audio < 2; ++audio) {
        const QComboBox* combo = shown.audio[audio];
        TcAudioChoice& choice = decoder.audios[audio];
        // No selection means that the service offers no sound. Only the language is marked then;
        // the type keeps its stored value.
        if (combo->currentIndex() < 0) {
            choice.language.SetBytes(kNoAudioLanguage);
            continue;
        }
        const QString text = combo->currentText();
        choice.language.Set(text.left(3));
        const std::optional<QString> type = AudioTypeOf(text);
        if (type)
            choice.type.Set(*type);
        else
            choice.type = {};
    }
    StoreSubtitle(output);
}

// The first entry empties the language and switches subtitles off, and a later one stores its
// first three letters and switches them on. A list without a selection, as before its first
// filling, marks the language but leaves the switch as it is.
void Karte_Quad_TC_ProgSelect::StoreSubtitle(int output) {
    const QComboBox* combo = outputs_[output].subtitle;
    TcDecoderOptionRecord& decoder = Decoder(output);
    if (combo->currentIndex() == 0) {
        decoder.subtitleLanguage = {};
        decoder.flags.Set(Subtitles, false);
    } else if (combo->currentIndex() < 0) {
        decoder.subtitleLanguage.SetBytes(kNoAudioLanguage);
    } else {
        decoder.subtitleLanguage.Set(combo->currentText().left(3));
        decoder.flags.Set(Subtitles);
    }
}

void Karte_Quad_TC_ProgSelect::ChangeService(int output) {
    ShowChangeHint();
    CheckAc3OnlyService(output);
    // The record still holds the languages of the service before, so the new lists start on the
    // same language where the new service has it, and otherwise on their first entry.
    FillAudioLists(output);
    FillSubtitleList(output, false);
    if (!IsTwoOutputTcCard(type_))
        return;
    const int position = outputs_[output].service->currentIndex();
    const bool fromInputB = position >= 0 && position < std::ssize(listed_) && listed_[position].input == 1;
    // Taking 1 - output for the other one works only for outputs 0 and 1, which the return above
    // for cards without two outputs makes sure of.
    const int other = SelectedValue(outputs_[1 - output].cam).value_or(kNoCam);
    // With a service from input B and the other output on slot B, this output gets slot A. With
    // the other on slot A or on none, it gets slot B.
    SelectValue(outputs_[output].cam, AutomaticCamSlot(fromInputB, other));
}

void Karte_Quad_TC_ProgSelect::ChangeFirstAudio(int output) {
    ShowChangeHint();
    // An empty optional doesn't equal "ac3", so a text that names no type causes no exchange with
    // the card.
    if (AudioTypeOf(outputs_[output].audio[0]->currentText()) == "ac3")
        CheckAc3Decoding(output);
}

void Karte_Quad_TC_ProgSelect::ChangeSecondAudio(int output) {
    ShowChangeHint();
    const std::optional<QString> type = AudioTypeOf(outputs_[output].audio[1]->currentText());
    // A sound without a named type passes without a message here. The choice itself isn't taken
    // back; the user is only told.
    if (IsTwoOutputTcCard(type_) && stream_.transcoder.outputs[output].UsesSecondAudio() && type &&
        *type != "mpg")
        context_.prompter.Inform("Only mpg sounds (MPEG-2) are supported for the 2. Audio!",
                                 QString("Output %1").arg(InputLetter(output)));
}

void Karte_Quad_TC_ProgSelect::ChangeCam(int output) {
    const std::array<int, 2> camSlots{SelectedValue(outputs_[0].cam).value_or(kNoCam),
                                      SelectedValue(outputs_[1].cam).value_or(kNoCam)};
    const auto inputOf = [&](int which) {
        const int position = outputs_[which].service->currentIndex();
        // -1 stands for no listed service. Before a read both outputs give -1, which counts as the
        // same input, so that no slot is corrected while the inputs are unknown.
        return position >= 0 && position < std::ssize(listed_) ? listed_[position].input : -1;
    };
    const std::optional<int> fixed = FixedCamSlot(output, camSlots, inputOf(0) == inputOf(1));
    if (!fixed)
        return;
    context_.prompter.Inform("This CAM Congfiguration is invalid!\n\nThe settings will be fixed!",
                             "Information");
    // The output just changed has to give way. If output 1 is set to slot A while output 0 has it
    // for a service of the other input, output 1 ends on slot B.
    SelectValue(outputs_[output].cam, *fixed);
}

// Goes by the option stored from the last hardware reading and doesn't ask the card. True says
// that the user was told; the selected service stays selected.
bool Karte_Quad_TC_ProgSelect::CheckAc3OnlyService(int output) {
    if (!IsTwoOutputTcCard(type_) || stream_.mode.options.Has(HardwareOption::Ac3Decoder))
        return false;
    const TcStreamServiceEntry* service = ServiceAt(output);
    if (!service || !HasOnlyAc3Sounds(*service))
        return false;
    context_.prompter.Inform(
        "The selected service can not be decoded because\nthis service includes only AC-3 sounds!",
        QString("Output %1").arg(InputLetter(output)));
    return true;
}

// Asks the card whether it has an AC-3 decoder after all.
bool Karte_Quad_TC_ProgSelect::CheckAc3Decoding(int output) {
    if (!IsTwoOutputTcCard(type_))
        return true;
    if (!Exchange([this] { return CheckAc3Support(context_.link, slot_, Ac3Check::AfterReading); }))
        return false;
    // The check may have changed the stored options, so this signal goes out before they are
    // judged, whichever way the answer turns out.
    emit HardwareRead();
    // The result of the exchange tells only that the card answered. Whether it has the decoder is
    // read from the options afterwards.
    if (stream_.mode.options.Has(HardwareOption::Ac3Decoder))
        return true;
    context_.prompter.Inform(
        "The Decoding of AC-3 sounds (Dolby Digital)\nis not supported by this hardware version!",
        QString("Output %1").arg(InputLetter(output)));
    return false;
}

// Only informs: it returns nothing, so a caller can't tell from it whether a message was shown. It
// ends at the first output that gives cause for a check, so at most one output is dealt with in
// each call.
void Karte_Quad_TC_ProgSelect::CheckBeforeProgramming() {
    if (!IsTwoOutputTcCard(type_))
        return;
    for (int output = 0; output < 2; ++output) {
        // Outputs A1 and A2 are on or off by their card record, where the output page keeps the switch and
        // the card window reads it: the stream record's control word of these two is only a copy that the
        // page writes when it stores, and would let an output switched off since be checked, or one switched
        // on be passed over.
        const bool active = card_[output == 0 ? Channel::A : Channel::B].IsOn();
        if (!active)
            continue;
        // The checks look at the stored records and not at the lists, so a choice counts here only
        // after the page has been stored.
        const TcDecoderOptionRecord& decoder = Decoder(output);
        if (decoder.audios[0].type == "ac3") {
            CheckAc3Decoding(output);
            return;
        }
        // An empty type differs from "mpg" too and brings the message, unlike in
        // ChangeSecondAudio, where a text without a type is passed over.
        if (stream_.transcoder.outputs[output].UsesSecondAudio() && decoder.audios[1].type != "mpg") {
            context_.prompter.Inform("Only mpg sounds (MPEG-2) are supported for the 2. Audio!",
                                     QString("Output %1").arg(InputLetter(output)));
            return;
        }
    }
}

void Karte_Quad_TC_ProgSelect::OpenDecoderOptions(int output) {
    Karte_Quad_TC_Options options(context_, slot_, output, window());
    RunModal(options);
    // The hint appears however the dialog was closed. The manual selection is shown anew because
    // PidMode is one of the decoder flags the dialog may have changed.
    ShowChangeHint();
    ShowManualSelection();
}

void Karte_Quad_TC_ProgSelect::ShowStatus() {
    const SlotStatus& status = context_.project.Status(slot_);
    for (int output = 0; output < OutputCount(); ++output) {
        const Output& shown = outputs_[output];
        // Until a status has been read for an output its line keeps the text it had, and the
        // button for error details stays hidden.
        if (status.statusRead[output]) {
            const Byte code = status.channelStatus[output];
            const Byte masked = code & kOutputStatusMask;
            const CardStatusTexts texts = DescribeCardErrorFlags(context_.project, slot_, masked);
            // The test uses the whole byte, the text only its masked bits. A code of 0x05 is put
            // into words from 0x04 and stands without a number; 0x12 is above 15, so the number
            // from the masked 0x10 goes in front. 0x02 alone isn't bold.
            shown.status->setText(code > kHighestPlainCode
                                      ? " (0x" + texts.errorCode + ") -> " + texts.message
                                      : texts.message);
            shown.status->SetFontBold((code & kBoldStatusMask) != 0);
        }
        shown.errorInfo->setVisible(status.statusRead[output] &&
                                    (status.channelStatus[output] & kDecoderError));
    }
}

void Karte_Quad_TC_ProgSelect::ReportDecoderErrors(int output) {
    // The card state is read first, so that the status line and the button agree with the details
    // that follow. Each step has its own Exchange, and a failure of either ends the method before
    // an outdated fault text is shown.
    if (!Exchange([this] { return ReadCardState(context_.link, slot_).Ok(); }))
        return;
    ShowStatus();
    if (!Exchange([this, output] {
            return TransferCardXml(context_.link, slot_, XmlDirection::Read,
                                   {XmlSection::DecoderInfo, output})
                .Ok();
        }))
        return;
    context_.prompter.Inform(DescribeDecoderErrors(context_.project.Status(slot_).decoderStatus[output]),
                             "Error info - Output " + OutputName(output));
}

void Karte_Quad_TC_ProgSelect::RefreshCamState() {
    // The second transfer starts only if the identity could be read. If either fails, the lamps
    // keep their earlier state instead of showing a half-read one.
    if (Exchange([this] {
            return ReadCardIdentity(context_.link, slot_).Ok() &&
                   TransferCardXml(context_.link, slot_, XmlDirection::Read, {XmlSection::CamInfo}).Ok();
        }))
        ShowCamState();
}

// A CAM that isn't there can't decrypt either.
void Karte_Quad_TC_ProgSelect::ShowCamState() {
    for (int slot = 0; slot < std::ssize(cams_); ++slot) {
        // This is a reference into the live readings, so the decryption flag set below for a
        // missing CAM stays there after the display is done, and the lamp follows from the same
        // flag as for a CAM that is present.
        CamRoutingRecord& state = context_.live.liveCamServices[slot];
        const CamDisplay& cam = cams_[slot];
        const bool installed = state.flags.Has(CamFlag::Installed);
        if (!installed)
            state.flags.Set(CamFlag::DecryptionFailed);
        cam.installation->SetState(installed ? LampState::Good : LampState::Fault);
        cam.module->setText(!installed                   ? "No CAM"
                            : state.moduleName.IsEmpty() ? "Installed"
                                                         : state.moduleName.Text());
        cam.initialization->SetState(state.flags.Has(CamFlag::Initialized) ? LampState::Good
                                                                           : LampState::Fault);
        cam.decryption->SetState(state.flags.Has(CamFlag::DecryptionFailed) ? LampState::Fault
                                                                            : LampState::Good);
    }
}

// Dark stands for not known, neither good nor faulty. The flags in the live readings are cleared
// along with the lamps; calling ShowCamState before a new reading would turn the installation and
// decryption lamps to fault.
void Karte_Quad_TC_ProgSelect::ResetCamDisplay() {
    for (int slot = 0; slot < std::ssize(cams_); ++slot) {
        Flags<CamFlag>& flags = context_.live.liveCamServices[slot].flags;
        for (const CamFlag flag : {CamFlag::Installed, CamFlag::Initialized, CamFlag::DecryptionFailed})
            flags.Set(flag, false);
        for (Lamp* lamp : {cams_[slot].installation, cams_[slot].initialization, cams_[slot].decryption})
            lamp->SetState(LampState::Dark);
    }
}

void Karte_Quad_TC_ProgSelect::ReadStreamInformation() {
    progress_.Start(100, 5);
    progress_.SetPosition(10);
    progress_.SetText("Reading of service information...");
    // Old services are dropped before the read, so that a failed one can't leave them mixed with
    // new ones. listed_ still has the old positions until FillServiceLists runs, so no step in
    // between may look up a service through it.
    context_.live.tcStreamInfo = {};
    if (Exchange([this] { return ReadServices(); })) {
        progress_.SetPosition(0);
        streamInformation_ = HasStreamInformation();
        if (!streamInformation_)
            context_.prompter.Warn("No service informationen present!", "Information");
    }
    // From here on the steps also run after a failed read. With no services left, ShowSelection
    // falls back to the stored one. The lists must be filled before a selection can be made in
    // them, and the AC-3 test needs that selection.
    ShowLayout();
    FillServiceLists();
    EnableLists();
    for (int output = 0; output < OutputCount(); ++output)
        ShowSelection(output);
    if (IsTwoOutputTcCard(type_)) {
        for (int output = 0; output < 2; ++output)
            CheckAc3OnlyService(output);
    }
    // Also after a read that never raised it: the bus is left at its usual speed whatever came before.
    std::ignore =
        Exchange([this] { return SetBusBaudRate(context_.link, slot_.unit, BusSpeed::Normal).Ok(); });
    ShowStatus();
    progress_.SetPosition(0);
    progress_.SetText({});
}

// True when every input that was to be read has been asked.
bool Karte_Quad_TC_ProgSelect::ReadServices() {
    DeviceLink& link = context_.link;
    if (std::ranges::none_of(std::views::iota(0, InputCount()),
                             [this](int input) { return InputUsed(input); })) {
        context_.prompter.Inform("No Input active!", "Information");
        return false;
    }
    progress_.SetPosition(30);
    // The card state is needed by ReadEveryUsedInput, which tells from the channel status which
    // inputs have no signal.
    if (!CheckAc3Support(link, slot_, Ac3Check::AfterReading) || ReadCardState(link, slot_).Failed())
        return false;
    // Only these report their hardware, which the AC-3 check has just read.
    if (IsTwoOutputTcCard(type_))
        emit HardwareRead();
    return ReadEveryUsedInput();
}

bool Karte_Quad_TC_ProgSelect::ReadEveryUsedInput() {
    DeviceLink& link = context_.link;
    const int inputs = InputCount();
    // An input that is done isn't asked again: it has delivered services, isn't in use, or has no
    // signal and was passed over by the user.
    std::array<bool, 4> done{};
    for (int input = 0; input < inputs; ++input) {
        const bool silent = (context_.project.Status(slot_).channelStatus[input] & kNoInputSignal) != 0;
        if (!InputUsed(input) || !silent)
            continue;
        // The question looks at as many outputs as the card has inputs.
        const bool used = std::ranges::any_of(std::views::iota(0, inputs), [&](int output) {
            return output < OutputCount() && Decoder(output).flags.Field(InputSelection) == input + 1;
        });
        // A no ends the whole read and not just this input, and it does so before the bus speed is
        // raised.
        if (!context_.prompter.AskYesNo(NoSignalQuestion(input, used),
                                        QString("Input %1").arg(InputLetter(input))))
            return false;
        // Passed over, the input keeps an empty service list, so outputs that used it no longer
        // find their service and ShowSelection gives them another.
        done[input] = true;
    }
    // The caller lowers the speed again, whichever way the read ends.
    if (ReadCardIdentity(link, slot_).Failed() || SetBusBaudRate(link, slot_.unit, BusSpeed::Fast).Failed())
        return false;
    // The clock starts after the questions, so the time a user takes to answer doesn't shorten the
    // read.
    const Milliseconds start = link.clock.Now();
    const auto elapsed = [&] { return link.clock.Now() - start; };
    const auto step = [&] {
        // How many passes it takes isn't known beforehand, so the bar simply rests once it has
        // reached 100.
        if (progress_.Position() < 100)
            progress_.Step();
    };
    while (true) {
        for (int input = 0; input < inputs; ++input) {
            step();
            if (done[input])
                continue;
            if (!InputUsed(input)) {
                done[input] = true;
                continue;
            }
            if (TransferCardXml(link, slot_, XmlDirection::Read, {XmlSection::StreamInfo, input}).Failed())
                return false;
            // An empty answer isn't an error; the input is asked again in the next pass. A failed
            // transfer, by contrast, ends the read.
            done[input] = !context_.live.tcStreamInfo[input].services.empty();
        }
        // Only the first entries are tested: on a card with two inputs the last two of the array
        // stay false and would keep the loop going to its time limit.
        if (std::ranges::all_of(std::span(done).first(inputs), std::identity{}) ||
            (inputs == 2 && elapsed() > kTwoInputTime))
            return true;
        // The pause comes in three parts so that the progress bar moves in between.
        link.clock.WaitMs(kPassPause);
        step();
        link.clock.WaitMs(kPassPause);
        step();
        link.clock.WaitMs(kPassPause);
        // With four inputs and quick transfers, passes start at about 0, 3, 6, 9 and 12 seconds,
        // and the read ends here at 15. Running out of time counts as success: inputs that gave no
        // services just stay empty.
        if (elapsed() >= kReadTime)
            return true;
    }
}

}  // namespace nexo
