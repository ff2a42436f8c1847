#include "hardware/sat_input_row.h"

#include <QApplication>
#include <QGridLayout>

#include "core/project/number_text.h"
#include "databases/satellites/satellite_folder.h"

namespace nexo {
namespace {

// MHz
constexpr auto kLowBandLnc = "9750";
constexpr auto kHighBandLnc = "10600";
constexpr int kLowestLnc = 1000;
constexpr int kHighestLnc = 13000;

void FillPolarisationBandCombo(QComboBox* combo) {
    using enum BandCode;
    Fill(combo, {{"horizontal / Low", HorizontalLow},
                 {"horizontal / High", HorizontalHigh},
                 {"vertical / Low", VerticalLow},
                 {"vertical / High", VerticalHigh}});
}

BandCode SelectedBand(const QComboBox* combo) {
    return SelectedValue<BandCode>(combo).value_or(BandCode::HorizontalLow);
}

bool IsValidLnc(int frequency) {
    return frequency >= kLowestLnc && frequency <= kHighestLnc;
}

bool IsHighBand(BandCode band) {
    return band == BandCode::HorizontalHigh || band == BandCode::VerticalHigh;
}

// The record holds five characters, and those must not read as another number than the whole text.
QString StorableLnc(const QString& text) {
    const int frequency = LeadingInt(text);
    const QString cut = text.left(decltype(SatInputRecord::lncFrequency)::kMaxLength);
    return IsValidLnc(frequency) && LeadingInt(cut) != frequency ? QString::number(frequency) : cut;
}

}  // namespace

QStringList ListSatellites(Context& context) {
    QStringList names = SatelliteFolder(context.folder, context.project).SatInputChoices();
    if (names.isEmpty())
        context.prompter.Warn("No satellite databases found!", "File Error!");
    names << FromCp1252(kOpenSatInput);
    return names;
}

SatInputRow::SatInputRow(const QString& name, const QStringList& satellites, const Action& changed,
                         SatelliteMatch match)
    : satellites_(satellites),
      changed_(changed),
      match_(match),
      satellite_(MakeCombo("satellite" + name, {}, changed)),
      band_(MakeCombo("band" + name, {}, [this] { OnBandChange(); })),
      name_(name) {
    satellite_->setMinimumContentsLength(SatelliteFolder::kMaxNameLength);
    FillPolarisationBandCombo(band_);
}

void SatInputRow::AddHeadings(QGridLayout& grid) {
    for (int column = 1; const char* heading : {"Satellite", "Polarisation / Band", "LNC-Frequency"})
        grid.addWidget(new QLabel(heading), 0, column++);
    grid.setVerticalSpacing(3);
    grid.setColumnStretch(1, 1);
    grid.setColumnMinimumWidth(0, QFontMetrics(QApplication::font()).horizontalAdvance("Extern 10:"));
}

void SatInputRow::AddTo(QGridLayout& grid, int line, const QString& label) {
    lnc_ = MakeCombo("lnc" + name_, Numbered({kLowBandLnc, "10000", kHighBandLnc}), changed_);
    lnc_->setEditable(true);
    lnc_->setCompleter(nullptr);  // It would turn a typed 1000 into 10000.
    if (changed_)
        QObject::connect(lnc_->lineEdit(), &QLineEdit::textEdited, lnc_, changed_);

    auto* caption = new QLabel(label);
    caption->setBuddy(satellite_);
    widgets_ = {caption, satellite_, band_, lnc_, new QLabel("MHz")};
    for (int column = 0; column < widgets_.size(); ++column)
        grid.addWidget(widgets_[column], line, column);
}

void SatInputRow::AddTo(QFormLayout& form) {
    AddFormRow(&form, {"Satellite:", satellite_});
    AddFormRow(&form, {"Polaris. / Band:", band_});
}

void SatInputRow::ShowInput(SatInputRecord& input, OddLncText oddText) {
    QStringList names = satellites_;
    names.sort(Qt::CaseInsensitive);
    Fill(satellite_, Numbered(names));
    satellite_->setCurrentIndex(SatelliteIndex(names, input));

    // A code of no band shows as the first entry, and the record takes that code at once.
    if (!SelectValue(band_, input.bandCode)) {
        SelectValue(band_, BandCode::HorizontalLow);
        input.bandCode = BandCode::HorizontalLow;
    }
    if (!lnc_)
        return;
    shown_ = &input;

    const QString lnc = input.lncFrequency.Text();
    const bool isNumber = !lnc.isEmpty() && lnc.front() >= '0' && lnc.front() <= '9';
    ShowLnc(lnc.isEmpty() || (!isNumber && oddText == OddLncText::Replace) ? kLowBandLnc : lnc);
}

int SatInputRow::SatelliteIndex(const QStringList& names, const SatInputRecord& input) const {
    const QString open = FromCp1252(kOpenSatInput);
    const QString stored = input.satelliteName.Text();
    if (stored.isEmpty())
        return static_cast<int>(names.indexOf(open));
    if (match_ == SatelliteMatch::Beginning) {
        const auto found = std::ranges::find_if(
            names, [&](const QString& name) { return name.startsWith(stored, Qt::CaseInsensitive); });
        return found == names.end() ? -1 : static_cast<int>(found - names.begin());
    }
    // A satellite whose database is missing here shows "open", and is stored so.
    const auto found = std::ranges::find_if(
        names, [&](const QString& name) { return name.compare(stored, Qt::CaseInsensitive) == 0; });
    return static_cast<int>(found == names.end() ? names.indexOf(open) : found - names.begin());
}

void SatInputRow::ShowLnc(const QString& text) {
    lnc_->setCurrentIndex(lnc_->findText(text));  // The arrow keys go on from here.
    lnc_->setEditText(text);
}

bool SatInputRow::StoreInput(SatInputRecord& input) const {
    if (lnc_) {
        const bool open = satellite_->currentText() == FromCp1252(kOpenSatInput);
        if (!open && !IsValidLnc(LeadingInt(lnc_->currentText()))) {
            lnc_->setFocus();
            return false;
        }
        input.lncFrequency.Set(StorableLnc(lnc_->currentText()));
    }
    // Only a list that begins with no entry like the stored name is left without a selection: the name
    // then stays.
    if (satellite_->currentIndex() >= 0)
        input.satelliteName.Set(satellite_->currentText());
    input.bandCode = SelectedBand(band_);
    return true;
}

void SatInputRow::Hide() {
    for (QWidget* widget : widgets_)
        widget->hide();
}

void SatInputRow::HideLists() {
    for (QWidget* list :
         {static_cast<QWidget*>(satellite_), static_cast<QWidget*>(band_), static_cast<QWidget*>(lnc_)})
        list->hide();
}

void SatInputRow::SetEnabled(bool enabled) {
    for (QWidget* widget : widgets_)
        widget->setEnabled(enabled);
}

// A change of polarisation within the band waits for Close; a change to the other band is stored at once,
// and the LNC frequency follows it.
void SatInputRow::OnBandChange() {
    const BandCode band = SelectedBand(band_);
    if (shown_ && IsHighBand(band) != IsHighBand(shown_->bandCode)) {
        shown_->bandCode = band;
        ShowLnc(IsHighBand(band) ? kHighBandLnc : kLowBandLnc);
    }
    if (changed_)
        changed_();
}

}  // namespace nexo
