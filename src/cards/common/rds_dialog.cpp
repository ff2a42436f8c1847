#include "cards/common/rds_dialog.h"

#include <QRegularExpressionValidator>

#include "core/exchange/groups/group_frame.h"
#include "core/project/fm_views.h"
#include "core/project/number_text.h"
#include "ui/busy_guard.h"
#include "ui/label.h"

namespace nexo {
namespace {

constexpr Byte kAnalyseStream = 0x28;
constexpr Byte kProgramChannelRds = 0x30;
constexpr std::uint16_t kProgramRdsFlag = 0x0800;  // sent with the channel's RDS, kept out of the record

constexpr int kPsLength = 8;
constexpr int kPsEditLength = 16;
constexpr int kAlarm = 31;
constexpr int kLastListedType = 15;
constexpr int kLowestReference = 1;
constexpr int kHighestReference = 255;

constexpr QColor kPresentColor(0, 176, 80);

// Only these cards of two channels know the music/speech flag.
constexpr CardTypeSet HasChannelMusicSpeech = IsDvbFmTwinCard;

Choices ProgramTypes() {
    const QStringList names{"No identifier",
                            "News",
                            "Current Affairs",
                            "Information",
                            "Sport",
                            "Education",
                            "Drama",
                            "Culture",
                            "Science",
                            "Varied",
                            "Pop Music",
                            "Rock Music",
                            "Easy Listening Music",
                            "Light Classical Music",
                            "Serious Classical Music",
                            "Oher Music"};
    Choices choices = Numbered(names);
    choices.emplace_back("Alarm", kAlarm);
    return choices;
}

// The values are the country codes. The blanks keep the first nine in order where the list is sorted.
Choices Countries() {
    const QStringList names{"Deutschland", "Algerien",  "Polen",       "Schweiz",  "Italien",
                            "Belgien",     "Luxemburg", "Holland",     "Dänemark", "Österreich",
                            "Ungarn",      "England",   "Deutschland", "Schweden", "Frankreich"};
    Choices choices;
    for (int code = 1; code <= names.size(); ++code)
        choices.emplace_back(QString(code < 10 ? " (%1) %2" : "(%1) %2").arg(code).arg(names[code - 1]),
                             code);
    return choices;
}

Choices Areas() {
    QStringList names{"Lokal", "International", "National", "Supra-regional"};
    for (int region = 1; region <= 12; ++region)
        names << QString("Regional (%1)").arg(region);
    return Numbered(names);
}

struct PiFields {
    int country;  // 1 to 15
    int area;
    int reference;
};

// Country code 0 is shown, and stored back, as 1; reference 0 as 1.
PiFields SplitPiCode(std::uint16_t pi) {
    return {std::max(pi >> 12, 1), pi >> 8 & 0x0F, std::max(pi & 0xFF, kLowestReference)};
}

std::uint16_t JoinPiCode(const PiFields& fields) {
    return static_cast<std::uint16_t>(fields.country << 12 | fields.area << 8 | fields.reference);
}

// The PS padded to eight characters, unless it is empty.
std::string PaddedPs(const QString& text) {
    std::string bytes = ToCp1252(text.left(kPsLength));
    if (!bytes.empty())
        bytes.resize(kPsLength, ' ');
    return bytes;
}

}  // namespace

RDS_InfomationenDlg::RDS_InfomationenDlg(Context& context, SlotId slot, const RdsTarget& target,
                                         QWidget* parent)
    : Dialog("RDS Informations", parent),
      context_(context),
      slot_(slot),
      type_(context.project.TypeOf(slot)),
      target_(target) {
    MakeControls();
    if (IsFmCard())
        setWindowTitle(QString("RDS-Configuration of the %1. Programs").arg(target_.program + 1));
    ShowRdsSettings();
}

bool RDS_InfomationenDlg::IsFmCard() const {
    return IsMultiProgramFmCard(type_);
}

RdsCodes& RDS_InfomationenDlg::Codes() const {
    CardRecord& card = context_.project.Card(slot_);
    return IsFmCard() ? card.As<FmView>().rdsCodes.at(target_.program)
                      : card.As<TwinRdsView>().Codes(target_.channel);
}

void RDS_InfomationenDlg::MakeControls() {
    psFromSdt_ = MakeCheckBox("psFromSdt", "Use Service name (PS) of SDT", [this] { OnUseSdtServiceName(); });
    ps_ = MakeEdit("ps", kPsEditLength);
    psExtensionOn_ = MakeCheckBox("psExtensionOn", "PS-Extension", [this] { OnPsExtension(); });
    psExtension_ = MakeEdit("psExtension", kPsLength);
    trafficProgram_ = MakeCheckBox("trafficProgram", "Traffic program identification (TP)");
    clockTime_ = MakeCheckBox("clockTime", "Clock time (CT)");
    programType_ = MakeCombo("programType", ProgramTypes());
    musicSpeech_ = MakeCombo("musicSpeech", Numbered({"Speech", "Music"}));

    const auto sync = [this] { SyncPiCode(); };
    country_ = MakeCombo("country", Countries(), sync);
    area_ = MakeCombo("area", Areas(), sync);
    reference_ = MakeEdit("reference", 3, sync);
    reference_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), reference_));
    hexInput_ = MakeCheckBox("hexInput", "hexadecimal input", [this] {
        context_.settings.rdsHexPiInput = hexInput_->isChecked();
        EnablePiInputs();
    });
    piCode_ = MakeEdit("piCode", 4, sync);
    piCode_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9A-Fa-f]*"), piCode_));

    const QStringList streamNames{"Ps", "Pty", "Rt", "Pi", "Ms"};
    const QStringList streamTexts{"Service name (PS)", "Program type (PTY)", "Radio text (RT)",
                                  "Program identification (PI)", "Music / Speech identification (M/S)"};
    std::vector<LayoutItem> streamRows;
    for (std::size_t i = 0; i < streams_.size(); ++i) {
        streams_[i] = {MakeCheckBox("stream" + streamNames[i], {}), new CLabel(streamTexts[i])};
        streams_[i].label->setObjectName("streamLabel" + streamNames[i]);
        streamRows.push_back(Row({streams_[i].box, streams_[i].label, kStretch}));
    }
    clockLabel_ = new CLabel("Clock time (CT)");
    clockLabel_->setObjectName("streamLabelCt");
    clockLabel_->hide();
    streamRows.push_back(Row({clockLabel_, kStretch}));
    greenNote_ = new TextLabel("Green = Data are present in the data stream");
    streamRows.push_back(greenNote_);
    streamGroup_ = Group("Use selected RDS-Data from data stream", Column(streamRows));

    QFormLayout* names = Form({{"Service name (PS) :", ps_}});
    names->addRow(psExtensionOn_, psExtension_);
    AddFormRow(names, {"Program type (PTY) :", programType_});
    AddFormRow(names, {"Identification (M/S) :", musicSpeech_});

    QGroupBox* pi =
        Group("Program identification (PI)", Form({{"Country identifier:", country_},
                                                   {"Transmission range:", area_},
                                                   {"Program reference:", reference_, "(1...255 valid)"},
                                                   {{}, hexInput_},
                                                   {"PI-Code:", piCode_, "hex"}}));

    QVBoxLayout* left = Column({psFromSdt_, names, trafficProgram_, clockTime_, pi, kStretch});
    Body().addLayout(Row({left, Column({streamGroup_, kStretch})}));

    analyse_ = AddButton("analyse", "&Analyse data stream", [this] { AnalyseRdsStream(); });
    program_ = AddButton("programRds", "&Program RDS-Data", [this] { ProgramRdsData(); });
    // Escape and the close box close as "&Close" does. Taken as the button that carries the dialog's cancel
    // id, they would program the card, or, while the card window programs it, do nothing at all.
    AddCloseButton("&Close", OnEscape::Store);

    hexInput_->setChecked(context_.settings.rdsHexPiInput);
    EnablePiInputs();
    psFromSdt_->setVisible(IsFmCard() && !IsQuadFmCard(type_));
    program_->setVisible(!target_.editOnly);
    if (!IsFmCard()) {
        for (QWidget* widget : std::initializer_list<QWidget*>{clockTime_, psExtensionOn_, psExtension_,
                                                               streamGroup_, analyse_})
            widget->hide();
        SetRowVisible(musicSpeech_, HasChannelMusicSpeech(type_));
    }
}

void RDS_InfomationenDlg::ShowRdsSettings() {
    CardRecord& card = context_.project.Card(slot_);
    const RdsCodes& codes = Codes();
    const RdsName& name = IsFmCard() ? card.As<FmView>().rdsNames.at(target_.program)
                                     : card.As<TwinRdsView>().Name(target_.channel);

    trafficProgram_->setChecked(codes.flags.Has(RdsFlag::TrafficProgram));
    const int typeCode = codes.flags.Field(RdsFlag::ProgramType);
    // The last entry also stands for code 16; the codes from 17 to 30 have none, and stay as they are.
    if (typeCode > kLastListedType + 1 && typeCode < kAlarm)
        programType_->setCurrentIndex(-1);
    else
        SelectValue(programType_, typeCode > kLastListedType ? kAlarm : typeCode);
    SelectValue(musicSpeech_, codes.flags.Has(RdsFlag::Music) ? 1 : 0);

    const PiFields pi = SplitPiCode(codes.piCode);
    SelectValue(country_, pi.country);
    SelectValue(area_, pi.area);
    referenceValue_ = pi.reference;
    reference_->setText(QString::number(pi.reference));
    piCode_->setText(FormatHex4(codes.piCode));

    if (!IsFmCard()) {
        ps_->setText(name.Text());
        EnableServiceNameInputs();
        return;
    }
    // The PS and its extension are the two halves of the name, each as far as it goes.
    ps_->setText(FromCp1252(name.ViewAt(0, kPsLength)));
    const Flags<RdsSource> source = card.As<FmView>().rdsSources.at(target_.program);
    psExtensionOn_->setChecked(source.Has(RdsSource::PsExtension));
    psExtension_->setEnabled(psExtensionOn_->isChecked());
    psExtension_->setText(psExtensionOn_->isChecked() ? FromCp1252(name.ViewAt(kPsLength, kPsLength))
                                                      : QString());
    const RdsSource fromStream[] = {RdsSource::Ps, RdsSource::ProgramType, RdsSource::RadioText,
                                    RdsSource::PiCode, RdsSource::MusicSpeech};
    for (std::size_t i = 0; i < streams_.size(); ++i)
        streams_[i].box->setChecked(source.Has(fromStream[i]));
    clockTime_->setChecked(source.Has(RdsSource::ClockTime));
    psFromSdt_->setChecked(source.Has(RdsSource::PsFromSdt) && !IsQuadFmCard(type_));
    EnableServiceNameInputs();
}

// Every closing stores what is shown: the flags word and the source word are written whole, the name slot is
// cleared first. A type code that no list entry stands for is kept.
bool RDS_InfomationenDlg::Store() {
    context_.settings.rdsHexPiInput = hexInput_->isChecked();
    RdsCodes& codes = Codes();
    const bool hasMusicSpeech = IsFmCard() || HasChannelMusicSpeech(type_);
    const std::optional<int> typeCode = SelectedValue(programType_);
    Flags<RdsFlag> flags;
    flags.Set(RdsFlag::TrafficProgram, trafficProgram_->isChecked());
    flags.SetField(RdsFlag::ProgramType, typeCode.value_or(codes.flags.Field(RdsFlag::ProgramType)));
    flags.Set(RdsFlag::Music, hasMusicSpeech && SelectedValue(musicSpeech_).value_or(0) == 1);
    codes.flags = flags;
    codes.piCode =
        JoinPiCode({SelectedValue(country_).value_or(1), SelectedValue(area_).value_or(0), referenceValue_});

    CardRecord& card = context_.project.Card(slot_);
    if (!IsFmCard()) {
        RdsName& name = card.As<TwinRdsView>().Name(target_.channel);
        name.Clear();
        name.SetBytes(PaddedPs(ps_->text()));
        return true;
    }
    FmView& fm = card.As<FmView>();
    std::string text = PaddedPs(ps_->text());
    if (psExtensionOn_->isChecked()) {
        std::string extension = ToCp1252(psExtension_->text().left(kPsLength));
        extension.resize(kPsLength, ' ');
        text += extension;
    }
    RdsName& name = fm.rdsNames.at(target_.program);
    name.Clear();
    name.SetBytes(text);

    Flags<RdsSource> source;
    const RdsSource fromStream[] = {RdsSource::Ps, RdsSource::ProgramType, RdsSource::RadioText,
                                    RdsSource::PiCode, RdsSource::MusicSpeech};
    for (std::size_t i = 0; i < streams_.size(); ++i)
        source.Set(fromStream[i], streams_[i].box->isChecked());
    source.Set(RdsSource::ClockTime, clockTime_->isChecked());
    source.Set(RdsSource::PsFromSdt, psFromSdt_->isChecked() && !IsQuadFmCard(type_));
    source.Set(RdsSource::PsExtension, psExtensionOn_->isChecked());
    fm.rdsSources.at(target_.program) = source;
    return true;
}

// Keeps the composed fields and the hexadecimal code in step, whichever the user edits.
void RDS_InfomationenDlg::SyncPiCode() {
    context_.settings.rdsHexPiInput = hexInput_->isChecked();
    if (hexInput_->isChecked()) {
        const std::optional<std::uint16_t> pi = ParseHexWord(piCode_->text().left(4));
        if (!pi)
            return;  // nothing typed yet that the fields could follow
        const PiFields fields = SplitPiCode(*pi);
        SelectValue(country_, fields.country);
        SelectValue(area_, fields.area);
        referenceValue_ = fields.reference;
        reference_->setText(QString::number(fields.reference));
        return;
    }
    bool isNumber = false;
    const int typed = reference_->text().toInt(&isNumber);
    if (isNumber) {
        referenceValue_ = std::clamp(typed, kLowestReference, kHighestReference);
        if (referenceValue_ != typed)
            reference_->setText(QString::number(referenceValue_));
    }
    piCode_->setText(FormatHex4(JoinPiCode(
        {SelectedValue(country_).value_or(1), SelectedValue(area_).value_or(0), referenceValue_})));
}

void RDS_InfomationenDlg::EnablePiInputs() {
    const bool hex = hexInput_->isChecked();
    for (QWidget* composed : std::initializer_list<QWidget*>{country_, area_, reference_})
        composed->setEnabled(!hex);
    piCode_->setEnabled(hex);
}

void RDS_InfomationenDlg::EnableServiceNameInputs() {
    const bool fromSdt = psFromSdt_->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*>{ps_, psExtensionOn_, streams_[0].box})
        widget->setEnabled(!fromSdt);
    psExtension_->setEnabled(!fromSdt && psExtensionOn_->isChecked());
}

void RDS_InfomationenDlg::OnUseSdtServiceName() {
    psExtensionOn_->setChecked(false);
    streams_[0].box->setChecked(false);
    EnableServiceNameInputs();
}

void RDS_InfomationenDlg::OnPsExtension() {
    psExtension_->setEnabled(psExtensionOn_->isChecked());
    if (!psExtensionOn_->isChecked())
        psExtension_->clear();
}

void RDS_InfomationenDlg::MarkPresent(CLabel* label, bool present) {
    label->SetFontBold(present);
    label->SetTextColor(present ? kPresentColor : QColor(Qt::black));
}

void RDS_InfomationenDlg::AnalyseRdsStream() {
    enum Presence : Byte {
        Pi = 0x08,
        MusicSpeech = 0x04,
        ClockTime = 0x10,
        RadioText = 0x20,
        Pty = 0x40,
        Ps = 0x80
    };
    CLabel* psLabel = streams_[0].label;
    psLabel->setText("Service name (PS)");
    const BusyGuard guard(context_.busy);
    const Reply reply =
        groups::Send(context_.link, slot_, kAnalyseStream, Bytes{LowByte(target_.program + 1)});
    if (!reply.Ok())
        return;
    const Byte present = reply.At(1);
    if (present == 0) {
        context_.prompter.Inform("There are no RDS-Data in the data stream!",
                                 QString("RDS-Information of the %1. Program").arg(target_.program + 1));
        return;
    }
    const Byte bits[] = {Ps, Pty, RadioText, Pi, MusicSpeech};
    for (std::size_t i = 0; i < streams_.size(); ++i)
        MarkPresent(streams_[i].label, (present & bits[i]) != 0);
    clockLabel_->setVisible((present & ClockTime) != 0);
    MarkPresent(clockLabel_, true);
    if (IsQuadFmCard(type_) && (present & Ps) != 0 && reply.data->size() > 2) {
        const Bytes name = reply.From(2);
        const std::string_view text(reinterpret_cast<const char*>(name.data()), name.size());
        psLabel->setText(QString("Service name (PS) => %1").arg(FromCp1252(text)));
    }
}

// Only the cards with one FM channel are programmed from here, so channel A's fields always go.
void RDS_InfomationenDlg::ProgramRdsData() {
    if (target_.editOnly)
        return;
    Store();
    const BusyGuard guard(context_.busy);
    DeviceLink& link = context_.link;
    if (WriteCardParameters(link, slot_).Failed())
        return;
    link.clock.WaitMs(400ms);
    const TwinRdsView& view = context_.project.Card(slot_).As<TwinRdsView>();
    ByteWriter out;
    out.Be16(view.codesA.piCode).Be16(view.codesA.flags.Raw() | kProgramRdsFlag);
    for (const Byte character : BytesOf(view.nameA).first(kPsLength))
        out.U8(std::max<Byte>(character, ' '));
    std::ignore = groups::Send(link, slot_, kProgramChannelRds, out.View());
}

}  // namespace nexo
