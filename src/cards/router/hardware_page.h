// The router's hardware page: the tuner type of inputs A and B, the global SDT other / EIT other processing
// with its ASI mode, and what outputs C and D carry. These decide which inputs and outputs the other pages
// offer.
#pragma once

#include "cards/window/card_page.h"
#include "core/project/stream_settings.h"

namespace nexo {

class Karte_Router_Hardware_Page : public CardPage {
    Q_OBJECT

public:
    Karte_Router_Hardware_Page(Context& context, SlotId slot);

    void Load() override;

signals:
    // Another tuner type needs another set of pages. The page has been stored.
    void RebuildRequested();

protected:
    bool StoreRules() override;

private:
    void OnTunerTypeChanged();
    void StoreAndShow();
    void RemindOfFilters(QComboBox* bypass, const QString& reminder);
    void FillBypassCombo(QComboBox* combo, bool withInputD);

    ModeBlock& mode_;
    Flags<InputFlag>& inputFlagsD_;
    bool tunerChosen_ = false;  // a multi-standard mode is kept until the user picks a type

    QComboBox* tunerA_;
    QComboBox* tunerB_;
    QCheckBox* globalProcessing_;
    QLabel* asiModeLabel_;
    QComboBox* asiMode_;
    QLabel* bypassHeading_;
    QLabel* firstPort_;
    QComboBox* bypassD_;
    QLabel* secondPort_;
    QComboBox* bypassC_;
    QLabel* fourthPort_;
};

}  // namespace nexo
