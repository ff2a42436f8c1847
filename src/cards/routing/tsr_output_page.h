// The TSR configuration page of one output of a routing card. It keeps nothing that the records don't: each
// showing starts from them.
#pragma once

#include <QWidget>

#include "core/project/card_stream_record.h"
#include "ui/context.h"

namespace nexo {

class TsrConfigurationSheet;

class TsrConfigurationPage : public QWidget {
public:
    // The table rows, in the order they show.
    enum class TableRow {
        Time,
        Pat,
        Pmt,
        Cat,
        SdtActual,
        SdtOther,
        Bat,
        Nit,
        EitActualPf,
        EitActualSch,
        EitOtherPf,
        EitOtherSch
    };
    static constexpr int kRowCount = 12;

    TsrConfigurationPage(Context& context, SlotId slot, int output, TsrConfigurationSheet& sheet);

    void ShowSiConfigPage();
    bool StoreSiConfigPage(bool afterToggle);
    // Shows the NIT settings anew, which are output A's on every output, and nothing else of the page.
    void ShowNitRows();

    struct TableControls {
        QLabel* label = nullptr;
        QComboBox* source = nullptr;
        QLineEdit* pid = nullptr;
        QLineEdit* rate = nullptr;
        QComboBox* priority = nullptr;
    };

private:
    TableControls& At(TableRow row) { return rows_[static_cast<int>(row)]; }
    void FillTableSourceCombo(TableRow row, int value, bool processingOn);
    void ShowTablePid(TableRow row, Le16& pid, bool enabled);
    void ShowTsrPageControls();
    void ShowNitRowControls();
    void ShowNitRow();
    bool CheckRepeatRate(const QString& name, const QString& text, int maximum, Le16& field);
    void CheckNitProcessingLocked(const QString& what);
    void SetStandardRepeatRates();
    bool CableNit() const { return context_.project.projectData.nitFlags.Has(NitFlag::CableNit); }
    bool GlobalProcessing() const { return stream_.mode.options.Has(HardwareOption::GlobalSiProcessing); }
    bool Hex() const { return context_.project.hexDisplay; }
    int FeedingInput() const;

    Context& context_;
    CardStreamRecord& stream_;
    const int output_;
    TsrConfigurationSheet& sheet_;
    bool siProcessingWasOn_ = false;
    bool eitProcessingWasOn_ = false;

    QCheckBox* siBuffering_;
    QCheckBox* siProcessing_;
    QCheckBox* nitBuffering_;
    QCheckBox* nitProcessing_;
    QCheckBox* eitBuffering_;
    QCheckBox* eitProcessing_;
    QPushButton* loadTsr_;
    QPushButton* saveTsr_;
    std::array<TableControls, kRowCount> rows_;
    QCheckBox* catConfiguration_;
    QPushButton* catButton_;
    QLabel* ratesHeading_;
    QLabel* priorityHeading_;
    QComboBox* rateMode_;
    QPushButton* standardRates_;
    QPushButton* pidBase_;
    QLineEdit* tsId_;
    QLineEdit* onId_;
    QPushButton* idBase_;
    QCheckBox* manualIds_;
};

}  // namespace nexo
