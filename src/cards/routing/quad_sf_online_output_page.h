// One output channel of the Quad-SF card's online routing: on the left the services of the channel's own
// input, checked where the channel passes them; on the right what the channel sends. Its controls only raise
// requests, which the online page carries out on its next tick.
#pragma once

#include <QGroupBox>

#include "cards/routing/online_sheet.h"
#include "cards/routing/quad_sf_online_routing.h"
#include "cards/routing/ts_page_helpers.h"
#include "ui/color_tree.h"
#include "ui/context.h"
#include "ui/label.h"

class QCheckBox;

namespace nexo {

// What the channel pages share with the online page that holds them.
struct QuadSfOnlineState {
    bool haveData = false;
    bool ratesValid = false;
    std::uint32_t siRate = 0;  // bit/s of the SI tables of the current channel's input
};

class Karte_Quad_SF_Online_Routing : public QWidget, public OnlinePageRequests {
    Q_OBJECT

public:
    Karte_Quad_SF_Online_Routing(Context& context, SlotId slot, int channel, const QuadSfOnlineState& state);

    int Channel() const { return channel_; }

    enum class Build { Rebuild, Refresh };
    void FillServiceSelectionTree(Build build);
    // Takes the check boxes into the channel's input and shows the result.
    void ApplyServiceSelection();
    // Also stores the channel's program names.
    void BuildOutputStreamTree(Build build);
    bool Listed() const { return selectionItems_.root != nullptr; }
    // A selected item shows only while the pointer is over one.
    void ClearSelectionUnlessHovered();

    void SetSelectionTitle(const QString& title);
    bool MeasureRates() const;
    void SetMeasureRates(bool on);
    void ShowMeasureRates(bool shown);

    // Raised by the controls, served and cleared by the online page.
    bool exportRequest = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LiveServiceInfoRecord& Input() const;
    void ShowRateLabels(std::uint32_t total);
    void ShowServiceRow(std::size_t s, Build build);

    Context& context_;
    const SlotId slot_;
    CardStreamRecord& stream_;
    const int channel_;
    const QuadSfOnlineState& state_;

    QGroupBox* selectionGroup_;
    CTreeCtrlColor* serviceTree_;
    CTreeCtrlColor* outputTree_;
    QCheckBox* measureRates_;
    CLabel* maxRateLabel_;
    CLabel* nullRateLabel_;
    CLabel* overflowLabel_;
    CLabel* conflictLabel_;

    ServiceTreeItems selectionItems_;
    // By the output's rows, and the components that each shows.
    ServiceTreeItems outputItems_;
    bool filling_ = false;
};

}  // namespace nexo
