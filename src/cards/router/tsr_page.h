// The TSR configuration: for each output, which SI/PSI tables the card buffers and processes, where it
// takes each from, their PIDs and repetition rates, and a TS-ID and ON-ID of the output's own.
#pragma once

#include "cards/common/card_page.h"
#include "core/project/stream_settings.h"
#include "core/prompter.h"

namespace nexo {

struct CardStreamRecord;

class Karte_Router_MTP_Config_Page;

class Karte_Router_MTP_Config_Sheet : public CardPage {
    Q_OBJECT

public:
    Karte_Router_MTP_Config_Sheet(Context& context, SlotId slot);

    // Shows every output, and adds or removes the tabs of outputs C and D.
    void Load() override;
    // Stores every output; the first value refused keeps the user on the page.
    bool Store() override;

    // What the buttons of an output page ask for.
    void Refresh();
    void ProcessingToggled(int output);
    void NitChanged();
    void ToggleNumberBase();
    void RunCatConfigDialog(int output);
    void LoadTsrConfiguration(int output);
    void SaveTsrConfiguration(int output);

private:
    std::optional<QString> ChooseTsrFile(FileRequest::Purpose purpose);

    CardStreamRecord& stream_;
    QTabWidget* outputs_;
    std::array<Karte_Router_MTP_Config_Page*, kStreamOutputCount> pages_;
};

}  // namespace nexo
