// The offline routing page of the routing cards: for each output, which services and PIDs of each input it
// passes, and under which numbers. It needs no contact with the card.
#pragma once

#include <QButtonGroup>

#include "cards/routing/id_list_editor.h"
#include "cards/routing/offline_routing.h"
#include "cards/window/card_page.h"

namespace nexo {

// What tells the routing cards apart here.
struct OfflineRoutingStyle {
    // Outputs C and D come and go with the card's hardware configuration.
    bool outputsCAndD = true;
    // Each output's data-rate limitation names a secondary PID.
    bool dataRateLimit = false;
};

// The routing of one output, one input at a time.
class OfflineRoutingPage : public QWidget {
    Q_OBJECT

public:
    // Kept by `parent` while its output has no tab.
    OfflineRoutingPage(Context& context, SlotId slot, int output, const OfflineRoutingStyle& style,
                       QWidget* parent);

    void ShowOfflinePage();
    // Stores the lists of the input shown; a bypassed output keeps what it has.
    void StoreOfflinePage();

private:
    enum class Filter { Drop, Pass };

    void SelectInput(int input);
    void ConfirmFilterMode(Filter chosen);
    void SetFilterMode(std::optional<Filter> filter);

    Context& context_;
    CardStreamRecord& stream_;
    const int output_;
    int selectedInput_ = 0;
    int shownInput_ = 0;
    Filter confirmedFilter_ = Filter::Drop;

    QGroupBox* inputGroup_;
    std::array<QRadioButton*, kStreamInputCount> inputs_;
    QRadioButton* drop_;
    QRadioButton* pass_;
    QButtonGroup* inputButtons_;
    QButtonGroup* filterButtons_;
    IdListEditor* serviceIds_;
    IdListEditor* pids_;
    IdListEditor* serviceRemaps_;
    IdListEditor* pidRemaps_;
    IdListEditor* secondaryPids_ = nullptr;
};

class OfflineRoutingSheet : public CardPage {
    Q_OBJECT

public:
    OfflineRoutingSheet(Context& context, SlotId slot, const OfflineRoutingStyle& style);

    void Load() override;
    // Warns of services and PIDs that an output would carry twice, and is always left.
    bool StoreRules() override;

private:
    bool HasOutput(int output) const;

    OfflineRoutingStyle style_;
    CardStreamRecord& stream_;
    QTabWidget* outputs_;
    std::array<OfflineRoutingPage*, kStreamOutputCount> pages_{};
};

}  // namespace nexo
