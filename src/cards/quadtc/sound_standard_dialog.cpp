/*
 * Lets the user pick the sound standard of one transcoder output and set the frequency and level
 * of its two sound carriers. The constructor fills the controls from the record it gets by
 * reference, and nothing goes back until Store runs. Store has CheckedLevel test both levels
 * against the range for the standard now checked, and writes to the record once both have passed.
 */
#include "cards/quadtc/sound_standard_dialog.h"

#include "core/project/number_text.h"

namespace nexo {
namespace {

// Suggestions for the first and the second carrier. The lists are editable, so other frequencies
// can be typed. The decimal comma matches what MHzText writes.
const std::array<QStringList, 2> kUsualCarriers{{
    {"5,5", "6,0", "6,5"},
    {"5,7421875", "5,85", "6,2578125", "6,552"},
}};

struct LevelRange {
    int lowest;  // 0.1 dB
    int highest;
};

// The first carrier has one range for all standards, -17.0 to -11.0 dB. The second may lie from
// -21.5 to -16.5 dB with A2, otherwise from -30.0 to -14.0 dB. The limits themselves are allowed.
LevelRange RangeOf(int carrier, TcSoundStandard standard) {
    if (carrier == 0)
        return {-170, -110};
    return standard == TcSoundStandard::A2 ? LevelRange{-215, -165} : LevelRange{-300, -140};
}

// Trims trailing zeros but keeps one digit after the point: 5.85 becomes "5.8500000" and then
// "5,85", while 6 stops at "6,0".
QString MHzText(double mhz) {
    QString text = QString::number(mhz, 'f', 7);
    while (text.endsWith('0') && !text.endsWith(".0"))
        text.chop(1);
    return text.replace('.', ',');
}

}  // namespace

SoundStandardDialog::SoundStandardDialog(Context& context, TcOutputRecord& output, const QString& caption,
                                         QWidget* parent)
    : Dialog(caption, parent), context_(context), output_(output) {
    const QStringList names{"A2", "NICAM", "NICAM I"};
    auto* standards = new QVBoxLayout;
    for (int standard = 0; standard < std::ssize(standards_); ++standard) {
        standards_[standard] = MakeRadioButton(QString("standard%1").arg(standard), names[standard]);
        standards->addWidget(standards_[standard]);
    }
    const int stored = static_cast<int>(output.soundStandard);
    // A button's index is the code of its standard. A stored code without a button, such as 3,
    // checks A2, and Store then writes A2.
    standards_[stored < std::ssize(standards_) ? stored : 0]->setChecked(true);

    auto* frequencyForm = new QFormLayout;
    auto* levelForm = new QFormLayout;
    for (int carrier = 0; carrier < 2; ++carrier) {
        const QString number = QString::number(carrier + 1);
        QComboBox* frequency = MakeCombo("carrierFrequency" + number);
        frequency->setEditable(true);
        frequency->addItems(kUsualCarriers[carrier]);
        frequency->setCurrentText(MHzText(output.soundCarrierMHz[carrier]));
        frequencies_[carrier] = frequency;
        AddFormRow(frequencyForm, {number + ". Sound carrier:", frequency, "MHz"});

        QLineEdit* level = MakeEdit("carrierLevel" + number, 5);
        level->setText(FormatDecimal(output.soundCarrierLevels[carrier], 1));
        levels_[carrier] = level;
        AddFormRow(levelForm, {number + ". Sound carrier:", level, "dB"});
    }
    Body().addLayout(Row({Group("Sound standard", standards), Group("Sound carrier frequency", frequencyForm),
                          Group("Sound carrier level", levelForm)}));
    AddOkCancel();
}

std::optional<int> SoundStandardDialog::CheckedLevel(int carrier) {
    // Taken from the buttons, because the record still holds the old standard while the levels are
    // checked.
    const auto standard = static_cast<TcSoundStandard>(
        std::ranges::find_if(standards_, [](const QRadioButton* button) { return button->isChecked(); }) -
        standards_.begin());
    const LevelRange range = RangeOf(carrier, standard);
    const std::optional<int> level = ParseDecimal(levels_[carrier]->text().trimmed(), 1);
    if (level && *level >= range.lowest && *level <= range.highest)
        return level;
    context_.prompter.Inform(
        QString::asprintf("The %d. Sound carrier is invalid!\n\nValid range: %2.1f... %2.1f dB", carrier + 1,
                          range.lowest / 10.0, range.highest / 10.0),
        "Information");
    levels_[carrier]->setFocus();
    return std::nullopt;
}

bool SoundStandardDialog::Store() {
    // Both levels are collected before anything is written, so a refused second level leaves the
    // record as it was.
    std::array<int, 2> levels{};
    for (int carrier = 0; carrier < 2; ++carrier) {
        const std::optional<int> level = CheckedLevel(carrier);
        if (!level)
            return false;
        levels[carrier] = *level;
    }
    for (int standard = 0; standard < std::ssize(standards_); ++standard) {
        if (standards_[standard]->isChecked())
            output_.soundStandard = static_cast<TcSoundStandard>(standard);
    }
    for (int carrier = 0; carrier < 2; ++carrier) {
        bool valid = false;
        const double mhz = frequencies_[carrier]->currentText().trimmed().replace(',', '.').toDouble(&valid);
        if (valid && mhz != double(output_.soundCarrierMHz[carrier]))
            output_.soundCarrierMHz[carrier] = mhz;
        if (levels[carrier] != output_.soundCarrierLevels[carrier])
            output_.soundCarrierLevels[carrier] = levels[carrier];
    }
    return true;
}

}  // namespace nexo
