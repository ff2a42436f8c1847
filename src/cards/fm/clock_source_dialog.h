// Where an FM card takes the clock time that it sends with its RDS: the RDS of one of its programs, or the
// time table of a tuner's stream.
#pragma once

#include "ui/context.h"
#include "ui/dialog.h"

namespace nexo {

struct CardClock;

// "Last Time synchronization: 28.12.2026 - 14:05", or question marks while the card never synchronised.
QString DescribeClockSynchronisation(bool synchronised, const CardClock& clock);

class RDS_Zeitsignal : public Dialog {
    Q_OBJECT

public:
    RDS_Zeitsignal(Context& context, SlotId slot, QWidget* parent = nullptr);

    // The identified firmware must be recent enough; says so when it isn't.
    bool CheckClockSupport();

private:
    void ShowClockSource();
    bool Store() override;
    Byte ShownSource() const;
    void EnableLists();
    void ReadClockSource();
    void WriteClockSource();

    Context& context_;
    const SlotId slot_;
    QCheckBox* useTunerTdt_;
    QComboBox* tuner_;
    QCheckBox* useProgramRds_;
    QComboBox* program_;
    QLabel* lastSynchronisation_;
};

void OpenClockSourceDialog(Context& context, SlotId slot, QWidget* parent);

}  // namespace nexo
