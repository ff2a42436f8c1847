// The SI configuration of a service-filter card: one page for each of its two outputs, which are shown from
// and stored into the stream record by their holder.
#pragma once

#include "cards/servfilter/si_config.h"
#include "cards/window/card_page.h"

namespace nexo {

class IdListEditor;

// How one output treats the stream of its input. All values are hexadecimal, whatever the program shows
// elsewhere.
class Karte_ServFilter_Config_Page : public QWidget {
    Q_OBJECT

public:
    Karte_ServFilter_Config_Page(Prompter& prompter, const QString& suffix);

    void Show(const OutputSiSettings& settings);
    OutputSiSettings Values() const;

signals:
    // A switch changed what else can be edited; the holder stores the page and shows it again.
    void RefreshRequested();

private:
    QGroupBox* MakeFilterGroup();
    QGroupBox* MakeRemappingGroup();
    QGroupBox* MakeCaGroup();
    QGroupBox* MakeIdentificationGroup();
    QWidget* MakeModeTexts();
    QLineEdit* MakeHexEdit(const QString& name, int maxLength);
    // Asks before the other mode is taken; No keeps the mode shown.
    void SwitchFilterMode(bool drop, const QString& question);

    Prompter& prompter_;
    const QString suffix_;
    QCheckBox* siPsiProcessing_;
    QRadioButton* dropFilter_;
    QRadioButton* passFilter_;
    QCheckBox* passUnreferencedPids_;
    IdListEditor* serviceIds_;
    IdListEditor* serviceRemaps_;
    IdListEditor* pidRemaps_;
    QCheckBox* catProcessing_;
    QLineEdit* caSystemId_;
    QLineEdit* operatorId_;
    QCheckBox* manualIds_;
    QLineEdit* tsId_;
    QLineEdit* onId_;
    bool shownDrop_ = true;
};

class Karte_ServFilter_Config_Sheet : public CardPage {
    Q_OBJECT

public:
    Karte_ServFilter_Config_Sheet(Context& context, SlotId slot);
    ~Karte_ServFilter_Config_Sheet() override;

    void Load() override;

protected:
    // Stores both outputs, then warns of services and PIDs that an output would pass twice; the page is
    // always left.
    bool StoreRules() override;

private:
    void StoreOutputPage(int output);
    void ShowOutputPage(int output);

    QTabWidget* outputs_;
    std::array<Karte_ServFilter_Config_Page*, 2> pages_;
};

}  // namespace nexo
