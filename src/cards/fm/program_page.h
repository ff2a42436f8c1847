// The second page of the eight-program FM card window: for each program its service, output frequency,
// audio mode and deviation, and the ways to its RDS data, options and levels.
#pragma once

#include "cards/fm/service_search.h"
#include "cards/window/card_page.h"
#include "core/project/fm_views.h"

namespace nexo {

class TunerStatusBox;

struct ProgramPageActions {
    std::function<void(int program)> selectService;  // the user chose another line of the program's list
    Action searchServices;
    Action showErrorInfo;
    Action openLevels;
};

class Karte_Quarnel_pAusgang : public CardPage {
    Q_OBJECT

public:
    Karte_Quarnel_pAusgang(Context& context, SlotId slot, const ServiceList& services,
                           const ProgramPageActions& actions);

    void Load() override;
    void ShowStatus() override;

    // After a search: each list offers the services found; a stored service that is missing is marked with a
    // '!'. True when any is.
    bool FillProgramServiceCombos();

    // The entry of the list that the program's chosen line stands for.
    const QuarnelServiceEntry* ChosenService(int program) const;
    // Text of the chosen line without its tuner prefix.
    QString ChosenServiceName(int program) const;

protected:
    bool StoreRules() override;

private:
    struct Row {
        QComboBox* service;
        QCheckBox* active;
        ShownValue<Bcd4, QLineEdit> frequency;
        QComboBox* audioMode;
        QComboBox* hub;
    };

    void MakeRow(QGridLayout* grid, int program);
    // As the card reports it: the first two programs have their copy in the parameter block.
    FmProgram StoredRow(int program) const;
    bool FromTunerB(int program) const;
    int FindService(int program) const;
    void SelectStoredService(int program);
    bool FillProgramServiceCombo(int program);
    void ShowProgramRow(int program);
    void StoreProgramService(int program);
    bool StoreProgramRow(int program);
    void OpenProgramRds(int program);
    void OpenProgramOptions(int program);

    const ServiceList& services_;
    const ProgramPageActions actions_;
    const int programs_;
    std::vector<Row> rows_;
    std::array<TunerStatusBox*, 2> status_{};
};

}  // namespace nexo
