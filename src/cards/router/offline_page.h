// The offline routing: for each output, which services and PIDs of each input it passes, and under which
// numbers. It needs no contact with the card.
#pragma once

#include <QButtonGroup>

#include "cards/common/card_page.h"
#include "cards/common/id_list_editor.h"
#include "cards/common/offline_routing.h"

namespace nexo {

// The routing of one output, one input at a time.
class Karte_Router_Offline_Page : public QWidget {
    Q_OBJECT

public:
    // Kept by `parent` while its output has no tab.
    Karte_Router_Offline_Page(Context& context, SlotId slot, int output, QWidget* parent);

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
};

class Karte_Router_Offline_Sheet : public CardPage {
    Q_OBJECT

public:
    Karte_Router_Offline_Sheet(Context& context, SlotId slot);

    void Load() override;
    // Warns of services and PIDs that an output would carry twice, and is always left.
    bool Store() override;

private:
    CardStreamRecord& stream_;
    QTabWidget* outputs_;
    std::array<Karte_Router_Offline_Page*, kStreamOutputCount> pages_;
};

}  // namespace nexo
