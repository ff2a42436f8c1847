// The data-rate measurement of the stream-information tool.
#pragma once

#include "cards/qam/mtp/data_rates.h"
#include "ui/context.h"
#include "ui/controls.h"

namespace nexo::mtp {

// The channel is part of the choice: the same PID chosen on the other tree is asked for again, as the card
// counts it on one channel only. Compared by the PID alone, the row would show the other channel's count
// under a PID that the card counts on this one.
struct SelectedPid {
    Channel channel;
    std::uint16_t pid;

    bool operator==(const SelectedPid&) const = default;
};

class DataRateBox : public QGroupBox {
    Q_OBJECT

public:
    DataRateBox(Context& context, SlotId slot);

    bool IsRunning() const { return timer_.isActive(); }
    void OnToggleMeasurement();

    // Without a selected PID the one measured so far stays.
    void UpdateDataRateDisplay(const std::optional<SelectedPid>& selected);
    void ForgetMeasuredPid() { measured_.reset(); }

signals:
    void MeasurementDue();

private:
    enum RowIndex { kChannelA, kChannelB, kOutput, kPid, kFifo, kRowCount };

    struct ValueRow {
        QLabel* caption;
        QLabel* percent;
        QLabel* value;
    };

    void Stop();
    std::optional<Rate> ReadInputRate(Channel channel);
    void Measure(const SelectedPid& selected);
    void ShowRow(int row, const RateTexts& texts);
    void ShowNoPid();

    Context& context_;
    const SlotId slot_;
    std::array<ValueRow, kRowCount> rows_{};
    QPushButton* toggle_;
    IdleTimer timer_;
    std::optional<SelectedPid> measured_;
};

}  // namespace nexo::mtp
