// The router's inputs: A and B are satellite tuners or ASI inputs, as the hardware page says; C and D are
// always ASI inputs. Each can be switched off and locked onto a transport stream.
#pragma once

#include "cards/window/card_page.h"
#include "cards/window/id_edits.h"
#include "ui/label.h"

namespace nexo {

struct CardStreamRecord;

class Karte_Router_Page : public CardPage {
    Q_OBJECT

public:
    // `checkSignal` opens the signal quality of an input, 0 to 3.
    Karte_Router_Page(Context& context, SlotId slot, std::function<void(int)> checkSignal);
    ~Karte_Router_Page() override;

    void Load() override;
    void ShowStatus() override;

protected:
    bool StoreRules() override;

private:
    struct Input;

    QGroupBox* MakeInputGroup(int input);
    void AddTunerRows(std::vector<FormRow>& rows, Input& controls, int input);
    void ConfirmDeleteInputPidFilters(int input);
    void EnableInput(const Input& controls, bool active) const;
    bool IsAsi(int input) const;
    bool HasInputD() const;

    CardStreamRecord& stream_;
    std::function<void(int)> checkSignal_;
    IdEdits ids_;
    std::vector<std::unique_ptr<Input>> inputs_;
    QPushButton* errorInfo_;
};

}  // namespace nexo
