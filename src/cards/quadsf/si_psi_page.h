// One output's SI/PSI processing on a Quad-SF card: service filter, PID remapping, CA descriptors and a
// manual TS-ID and ON-ID. The page only holds values; its sheet fills it from the record and takes it back.
#pragma once

#include "cards/quadsf/si_psi_rules.h"
#include "ui/controls.h"

namespace nexo {

class IdListEditor;

class Karte_Quad_SF_Config_Page : public QWidget {
    Q_OBJECT

public:
    Karte_Quad_SF_Config_Page(int output, Prompter& prompter);

    // `showServiceFilter` is false for the cards that have none.
    void Show(const SiPsiPageValues& values, bool showServiceFilter);
    SiPsiPageValues Values() const;

    const int output;

signals:
    // The switches on which other controls depend: the sheet takes the page in and shows it again.
    void ProcessingChanged();
    void ManualInsertionChanged();

private:
    QGroupBox* MakeServiceFilterGroup();
    QGroupBox* MakeRemappingGroup();
    QWidget* MakeCaGroup();
    QGroupBox* MakeIdentificationGroup();
    void ConfirmFilterMode(bool drop);

    Prompter& prompter_;
    bool confirmedDrop_ = false;

    QCheckBox* siProcessing_;
    QRadioButton* dropFilter_;
    QRadioButton* passFilter_;
    QCheckBox* passUnreferencedPids_;
    IdListEditor* serviceIds_;
    QGroupBox* serviceFilterGroup_ = nullptr;
    QLabel* remapFilterNote_;
    IdListEditor* pidRemaps_;
    QCheckBox* catProcessing_;
    QLineEdit* caSystemId_;
    QLineEdit* operatorId_;
    QGroupBox* identificationGroup_ = nullptr;
    QCheckBox* manualInsertion_;
    QLineEdit* tsId_;
    QLineEdit* onId_;
};

}  // namespace nexo
