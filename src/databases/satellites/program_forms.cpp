/*
 * Connects the widgets of the analogue and the digital form to a record that the form holds as its
 * working copy. Show copies a program into that record and loads the widgets from it; Take stores
 * the widgets back, checking as it goes, and returns the record, or nothing when a value was
 * refused. The bindings capture references to the record's members, so the record is assigned to
 * but has to stay where it is. The digital form handles its standard, Viterbi rate and ids apart
 * from the shared helpers.
 */
#include "databases/satellites/program_forms.h"

#include <QButtonGroup>

#include "core/project/number_text.h"
#include "databases/satellites/program_tuning.h"

namespace nexo {

// Selects the text so that typing replaces a new program's preset frequency. FrequencyEdit must
// have run before; both constructors call it.
void ProgramForm::FocusFrequency() {
    frequency_->setFocus();
    frequency_->selectAll();
}

// An empty text is refused, and the stored name comes back into the edit.
QLineEdit* ProgramForm::NameEdit(ProgramName& name) {
    QLineEdit* edit = MakeEdit("name", ProgramName::kMaxLength);
    return bindings_.AddEdit(
        edit, [&name] { return name.Text(); },
        [=, this, &name](const QString& text) {
            return text.isEmpty() ? Refuse(edit, "The program name must not be empty!", name.Text())
                                  : StoreText(edit, text, name);
        });
}

QLineEdit* ProgramForm::FrequencyEdit(FixedText<6>& frequency) {
    frequency_ = TextEdit("frequency", frequency);
    return frequency_;
}

QGroupBox* ProgramForm::BandGroup(BandCode& band) {
    return RadioGroup("band", "Polarisation / Frequency band",
                      {{"horizontal / Low", BandCode::HorizontalLow},
                       {"vertical / Low", BandCode::VerticalLow},
                       {"horizontal / High", BandCode::HorizontalHigh},
                       {"vertical / High", BandCode::VerticalHigh}},
                      band);
}

// `text` decides what the user finds in the edit: names and plain texts return to the stored
// value, while a wrong sound carrier stays as typed, to be corrected. The false result lets a
// store callback end with this call.
bool ProgramForm::Refuse(QLineEdit* edit, const QString& reason, const QString& text) {
    prompter_.Warn(reason, "Wrong input!");
    edit->setText(text);
    edit->setFocus();
    edit->selectAll();
    return false;
}

QGroupBox* ProgramForm::AddRadioGroup(const QString& name, const QString& title, const Choices& choices,
                                      const std::function<int()>& get, const std::function<void(int)>& set) {
    auto* buttons = new QButtonGroup(this);
    QVBoxLayout* column = Column({});
    for (const Choice& choice : choices) {
        QRadioButton* button = MakeRadioButton(name + ' ' + choice.text, choice.text,
                                               [set, value = choice.value] { set(value); });
        // The code serves as the button's id, so no choice may have the code -1, which makes
        // QButtonGroup assign an id of its own.
        buttons->addButton(button, choice.value);
        column->addWidget(button);
    }
    column->addStretch();
    // The lambdas copy `get` and `set`, as the caller's objects may end with this call. For an
    // unknown code button() gives null and the first button is checked, so there must be at least
    // one choice.
    bindings_.Add(
        [=] {
            QAbstractButton* stored = buttons->button(get());
            (stored ? stored : buttons->buttons().first())->setChecked(true);
        },
        [=] {
            set(buttons->checkedId());
            return true;
        });
    return Group(title, column);
}

AnalogProgramForm::AnalogProgramForm(const Context& context) : ProgramForm(context.prompter) {
    SatProgramSound& sound = program_.sound;
    QFormLayout* fields = Form({{"Program name:", NameEdit(program_.name)},
                                {"Freq.:", FrequencyEdit(program_.frequency), "MHz"},
                                {"1. Sound:", CarrierEdit(0), "MHz"},
                                {"2. Sound:", CarrierEdit(1), "MHz"}});
    QGroupBox* mode = RadioGroup("audioMode", "Audio mode",
                                 {{"Automatic", SatAudioMode::Automatic},
                                  {"Stereo", SatAudioMode::Stereo},
                                  {"Mono", SatAudioMode::Mono},
                                  {"2-Channel", SatAudioMode::TwoChannel}},
                                 sound.audioMode);
    QGroupBox* bandwidth = RadioGroup("bandwidth", "Audio bandwidth",
                                      {{"Wegener Panda", SatAudioBandwidth::Panda},
                                       {"280 kHz", SatAudioBandwidth::Khz280},
                                       {"500 kHz", SatAudioBandwidth::Khz500}},
                                      sound.bandwidth);
    QGroupBox* deemphasis = RadioGroup("deemphasis", "Deemphase",
                                       {{"Wegener Panda", SatDeemphasis::Panda},
                                        {"50 µS", SatDeemphasis::Us50},
                                        {"J 17", SatDeemphasis::J17}},
                                       sound.deemphasis);

    setLayout(Column({Row({fields, BandGroup(program_.band)}), Row({mode, bandwidth, deemphasis})}));
    layout()->setContentsMargins({});
}

// The name stays empty, for the caller to fill in.
SatAnalogProgramRecord AnalogProgramForm::NewProgram() {
    Program program;
    program.frequency.SetBytes("11000");
    program.sound.carriers[0].SetBytes("7,020");
    program.sound.carriers[1].SetBytes("7,200");
    return program;
}

void AnalogProgramForm::Show(const Program& program) {
    program_ = program;
    bindings_.Load();
}

std::optional<SatAnalogProgramRecord> AnalogProgramForm::Take() {
    // Values accepted before a refused one may already be in program_, but the database doesn't
    // change, as the caller gets nothing. After a success the fields are loaded again, to show the
    // text as it was stored.
    if (!bindings_.Store())
        return std::nullopt;
    bindings_.Load();
    return program_;
}

// `index` counts from 0, the widget name and the message from 1: index 0 gives soundCarrier1 and
// "The 1. sound carrier is invalid!".
QLineEdit* AnalogProgramForm::CarrierEdit(int index) {
    FixedText<6>& carrier = program_.sound.carriers[index];
    QLineEdit* edit = MakeEdit(QString("soundCarrier%1").arg(index + 1), carrier.kMaxLength);
    return bindings_.AddEdit(
        edit, [&carrier] { return carrier.Text(); },
        [=, this, &carrier](QString text) {
            if (!CheckSoundCarrierText(text))
                return Refuse(edit, QString("The %1. sound carrier is invalid!").arg(index + 1), text);
            return StoreText(edit, text, carrier);
        });
}

DigitalPacketForm::DigitalPacketForm(const Context& context)
    : ProgramForm(context.prompter),
      hexDisplay_(context.project.hexDisplay),
      viterbiRate_(MakeCombo("viterbiRate", Numbered({"auto", "1/2", "2/3", "3/4", "5/6", "7/8"}))),
      dvbS_(MakeRadioButton("dvbS", "DVB-S", [this] { ShowStandard(); })),
      dvbS2_(MakeRadioButton("dvbS2", "DVB-S2", [this] { ShowStandard(); })),
      idFormat_(MakeButton("idFormat", {}, [this] { SwitchIdFormat(); })) {
    QFormLayout* fields = Form({{"Program packet:", NameEdit(packet_.name)},
                                {"Freq.:", FrequencyEdit(packet_.frequency), "MHz"},
                                {"Symbol rate:", TextEdit("symbolRate", packet_.symbolRate), "kS/s"},
                                {"Viterbi rate:", viterbiRate_}});
    QFormLayout* ids =
        Form({{"TS-ID:", IdEdit("tsId", packet_.tsId)}, {"ON-ID:", IdEdit("onId", packet_.onId)}});
    // Sharing one group box makes the two radio buttons exclude each other without a button group.
    QGroupBox* standard = Group("DVB-Standard", Column({dvbS_, dvbS2_}));

    setLayout(Column({Row({fields, BandGroup(packet_.band), Column({standard, Row({ids, idFormat_})})}),
                      StreamNamesGroup()}));
    layout()->setContentsMargins({});
}

SatDigitalPacketRecord DigitalPacketForm::NewProgram() {
    Program packet;
    packet.frequency.SetBytes("12000");
    packet.symbolRate.SetBytes("27500");
    packet.viterbiRate.SetBytes("3/4");
    packet.tsId.SetBytes("0");
    packet.onId.SetBytes("0");
    return packet;
}

// Takes over the standard checked in the form, which can be set even while there is no program.
// The rate "auto" is also what ShowStandard selects for DVB-S2.
SatDigitalPacketRecord DigitalPacketForm::FirstProgram() const {
    Program packet = NewProgram();
    packet.frequency.SetBytes("11000");
    packet.symbolRate.SetBytes("22000");
    packet.viterbiRate.SetBytes("auto");
    packet.dvbS2 = dvbS2_->isChecked();
    return packet;
}

void DigitalPacketForm::Show(const Program& packet) {
    // The record comes first: the bindings read from it, and the ids also look at its name.
    packet_ = packet;
    bindings_.Load();
    ids_.Load();
    // A stored rate that isn't in the list gives -1 and leaves the combo without a choice; Take
    // then keeps the stored text. With DVB-S2, ShowStandard goes on to select "auto".
    viterbiRate_->setCurrentIndex(viterbiRate_->findText(packet.viterbiRate.Text(), Qt::MatchFixedString));
    (packet.dvbS2 ? dvbS2_ : dvbS_)->setChecked(true);
    ShowStandard();
    ShowIdFormatButton();
}

std::optional<SatDigitalPacketRecord> DigitalPacketForm::Take() {
    if (!bindings_.Store() || !ids_.Store())
        return std::nullopt;
    packet_.dvbS2 = dvbS2_->isChecked();
    if (viterbiRate_->currentIndex() >= 0)
        packet_.viterbiRate.Set(viterbiRate_->currentText());
    return packet_;
}

// The record always holds decimal text. A stored text that the display can't give back (not a plain
// decimal number, in hexadecimal) stays until the user types another.
QLineEdit* DigitalPacketForm::IdEdit(const QString& name, FixedText<6>& id) {
    const TextKind<QString> kind{
        .show =
            [this](const QString& stored) {
                // A packet without a name, such as the blank one shown when there are no programs,
                // has its ids shown as they are. Otherwise the hexadecimal display keeps the lower
                // 16 bits: a stored 65537 appears as 1.
                const bool blankForm = packet_.name.IsEmpty();
                return hexDisplay_ && !blankForm ? FormatHex4(static_cast<std::uint16_t>(LeadingInt(stored)))
                                                 : stored;
            },
        .read = [this](const QString& text) -> std::optional<QString> {
            // In hexadecimal display a typed 10 is stored as 16, and a text that doesn't parse as
            // 0. That result is plain digits, so a '#' can be refused only in decimal display.
            const QString decimal = hexDisplay_ ? QString::number(ParseHexWord(text).value_or(0)) : text;
            return FitsSatelliteFile(decimal) ? std::optional(decimal) : std::nullopt;
        },
        .refusal = {kSeparatorInText, "Wrong input!", Icon::Warning},
    };
    return ids_.Bind(
        MakeEdit(name, id.kMaxLength),
        FieldAccess<QString>{[&id] { return id.Text(); }, [&id](const QString& text) { id.Set(text); }}, kind,
        prompter_);
}

QGroupBox* DigitalPacketForm::StreamNamesGroup() {
    constexpr int kColumns = 3;
    auto* grid = new QGridLayout;
    for (int i = 0; i < std::ssize(packet_.streamNames); ++i) {
        QLineEdit* edit = TextEdit(QString("stream%1").arg(i + 1), packet_.streamNames[i]);
        edit->setAccessibleName(QString("Program stream %1").arg(i + 1));
        // Three to a row: the fifth edit, i = 4, goes to row 1, column 1.
        grid->addWidget(edit, i / kColumns, i % kColumns);
    }
    return Group("Included program streams", grid);
}

// Relies on "auto" being the first entry of the constructor's list. Going back to DVB-S enables
// the combo again but leaves it at "auto".
void DigitalPacketForm::ShowStandard() {
    // A DVB-S2 receiver finds the code rate by itself.
    if (dvbS2_->isChecked())
        viterbiRate_->setCurrentIndex(0);
    viterbiRate_->setEnabled(!dvbS2_->isChecked());
}

void DigitalPacketForm::SwitchIdFormat() {
    // The ids must be read in the old format before the flag flips: a decimal 1000 read as
    // hexadecimal would become 4096.
    if (!ids_.Store())
        return;
    hexDisplay_ = !hexDisplay_;
    ids_.Load();
    ShowIdFormatButton();
}

void DigitalPacketForm::ShowIdFormatButton() {
    // One line for each of the two id edits beside the button.
    idFormat_->setText(hexDisplay_ ? "hex.\n\nhex." : "dec.\n\ndec.");
}

}  // namespace nexo
