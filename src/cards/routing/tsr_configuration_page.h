// The TSR configuration: for each output, which SI/PSI tables the card buffers and processes, where it
// takes each from, their PIDs and repetition rates, and a TS-ID and ON-ID of the output's own.
#pragma once

#include "cards/window/card_page.h"
#include "core/project/stream_settings.h"
#include "core/prompter.h"

namespace nexo {

struct CardStreamRecord;

// What tells the routing cards apart here.
struct TsrConfigurationStyle {
    // Outputs C and D come and go with the card's hardware configuration.
    bool outputsCAndD = true;
};

class TsrConfigurationPage;

class TsrConfigurationSheet : public CardPage {
    Q_OBJECT

public:
    TsrConfigurationSheet(Context& context, SlotId slot, const TsrConfigurationStyle& style);

    // Shows every output, and adds or removes the tabs of outputs C and D.
    void Load() override;
    // Stores every output; the first value refused keeps the user on the page.
    bool StoreRules() override;

    // What the buttons of an output page ask for.
    void Refresh();
    void ProcessingToggled(int output);
    // Output A's NIT settings changed, by the user or by showing them: they go to the other outputs once
    // output A is in front.
    void NitChanged();
    void ToggleNumberBase();
    void RunCatConfigDialog(int output);
    void LoadTsrConfiguration(int output);
    void SaveTsrConfiguration(int output);

private:
    std::optional<QString> ChooseTsrFile(FileRequest::Purpose purpose);
    bool HasOutput(int output) const;
    void ServeNitChange();
    void ShowOutputAndNitRows(int output);

    TsrConfigurationStyle style_;
    CardStreamRecord& stream_;
    QTabWidget* outputs_;
    std::array<TsrConfigurationPage*, kStreamOutputCount> pages_{};
    bool nitChanged_ = false;
};

}  // namespace nexo
