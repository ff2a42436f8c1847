// The one-page health view of the head-end: a row for each base unit, or for each SAT IF splitter.
#pragma once

#include "supervision/status/status_label.h"
#include "supervision/status/status_poll.h"
#include "ui/context.h"
#include "ui/dialog.h"
#include "ui/progress_line.h"

namespace nexo {

// The opener must not hold a busy guard while the window is open.
class KopfstellenstatusDlg : public Dialog {
public:
    explicit KopfstellenstatusDlg(Context& context, QWidget* parent = nullptr);

    // Every ten seconds: polls while the check box is ticked.
    void Tick();

    // A running poll ends after its present row.
    void done(int result) override;

private:
    enum class Kind { BaseUnits, Splitters };

    struct StatusRow {
        StatusLabel* status;
        StatusLabel* temperature;
        QPushButton* details;
    };

    QGridLayout* MakeColumn(int firstRow, const QString& temperatureHeading);
    QRadioButton* MakeKindButton(Kind kind, const QString& name, const QString& text);
    void ShowKind(Kind kind);

    // False when the poll ended early or had nothing to poll.
    bool PollHeadEndStatus();
    bool PollRow(int index);
    void PollTemperature(int index);
    void ShowHealth(int index, DeviceHealth health);
    // False ends the poll.
    bool ReportReadError(int index);
    void ClearStatusRow(int index);
    void ResetStatusRows(int first = 0);
    void OpenStatusDetail(int index);

    int Count() const;

    Context& context_;
    Kind kind_ = Kind::BaseUnits;
    bool closing_ = false;
    std::array<Flags<SplitterFault>, kMaxSplitters> satIfSplitterStatus_{};

    std::vector<StatusRow> rows_;
    std::vector<QLabel*> temperatureHeadings_;
    QGroupBox* rowsGroup_;
    QPushButton* refresh_;
    QCheckBox* cyclic_;
    ProgressLine* progress_;
    IdleTimer timer_;
};

}  // namespace nexo
