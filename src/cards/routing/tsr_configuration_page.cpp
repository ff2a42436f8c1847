#include "cards/routing/tsr_configuration_page.h"

#include "cards/routing/cat_dialog.h"
#include "cards/routing/tsr_file.h"
#include "cards/routing/tsr_output_page.h"
#include "cards/window/output_tabs.h"
#include "core/project/card_stream_record.h"
#include "platform/safe_file.h"
#include "ui/dialog_prompter.h"

namespace nexo {
namespace {

constexpr qint64 kLargestTsrFile = 1 << 20;

}  // namespace

TsrConfigurationSheet::TsrConfigurationSheet(Context& context, SlotId slot,
                                             const TsrConfigurationStyle& style)
    : CardPage(context, slot),
      style_(style),
      stream_(context.project.Stream(slot)),
      outputs_(Named<QTabWidget>("tsrOutputs")) {
    // A card without outputs C and D gets no pages for them.
    for (int output = 0; output < (style.outputsCAndD ? kStreamOutputCount : kFirstExtensionChannel);
         ++output) {
        pages_[output] = new TsrConfigurationPage(context, slot, output, *this);
        pages_[output]->hide();
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(outputs_);
    RememberShownOutput(outputs_, this, context_.project.activeOutputTab);
    connect(outputs_, &QTabWidget::currentChanged, this, &TsrConfigurationSheet::ServeNitChange);
}

// Showing output A puts its NIT into its edit, which counts as a change of it: the other outputs then take
// output A's NIT settings.
void TsrConfigurationSheet::Load() {
    ShowOutputPages(
        outputs_, pages_, [this](int output) { return HasOutput(output); },
        [](TsrConfigurationPage& page) { page.ShowSiConfigPage(); });
    ShowRememberedOutput(outputs_, context_.project.activeOutputTab);
    // Showing output A's NIT PID changes its text, and so counts as a change of its NIT settings.
    NitChanged();
}

// A refused value keeps the user on the page; the tab shown stays in front.
bool TsrConfigurationSheet::StoreRules() {
    for (int output = 0; output < outputs_->count(); ++output) {
        if (!pages_[output]->StoreSiConfigPage(false))
            return false;
    }
    context_.project.activeOutputTab = outputs_->currentIndex();
    return true;
}

// Mend: a value refused by the store keeps what the user typed on every output. Shown from the records,
// the pages would replace it, and with it every other value typed after the refused one.
void TsrConfigurationSheet::Refresh() {
    if (Store())
        Load();
}

// The switch changes what its own output's page shows, and through output A's NIT switches the NIT rows of
// the others; what was typed on the other outputs stays.
void TsrConfigurationSheet::ProcessingToggled(int output) {
    pages_[output]->StoreSiConfigPage(true);
    ShowOutputAndNitRows(output);
}

void TsrConfigurationSheet::ShowOutputAndNitRows(int output) {
    pages_[output]->ShowSiConfigPage();
    for (int other = 0; other < outputs_->count(); ++other) {
        if (other != output)
            pages_[other]->ShowNitRows();
    }
}

void TsrConfigurationSheet::NitChanged() {
    nitChanged_ = true;
    ServeNitChange();
}

// A refusal of output A's values is told, and changes nothing else here.
void TsrConfigurationSheet::ServeNitChange() {
    if (!nitChanged_ || outputs_->currentIndex() != 0)
        return;
    nitChanged_ = false;
    pages_[0]->StoreSiConfigPage(false);
    for (int output = 1; output < outputs_->count(); ++output)
        pages_[output]->ShowNitRows();
}

// Mend: a refused value leaves the base as it is, and the texts as typed. Switched regardless, the pages
// would show the records in the new base in place of what the user typed.
void TsrConfigurationSheet::ToggleNumberBase() {
    if (!Store())
        return;
    context_.project.hexDisplay = !context_.project.hexDisplay;
    Load();
}

void TsrConfigurationSheet::RunCatConfigDialog(int output) {
    Karte_Router_Offline_CAT dialog(context_, slot_, output, this);
    RunModal(dialog);
}

// The folder of the TSR file chosen last is where the next choice starts.
std::optional<QString> TsrConfigurationSheet::ChooseTsrFile(FileRequest::Purpose purpose) {
    const std::optional<QString> path = context_.prompter.ChooseFile(
        {.purpose = purpose,
         .caption = {},
         .start =
             context_.project.tsrFilePath.isEmpty() ? context_.folder.Root() : context_.project.tsrFilePath,
         .filter = "TSR-Configuration (*.tsr)",
         .suffix = "tsr"});
    if (path)
        context_.project.tsrFilePath = *path;
    return path;
}

void TsrConfigurationSheet::LoadTsrConfiguration(int output) {
    const std::optional<QString> path = ChooseTsrFile(FileRequest::Purpose::Open);
    if (!path)
        return;
    // Mend: a file that can't be opened or read is said so; ending without a word left the user believing
    // it loaded.
    QString why;
    const std::optional<Bytes> file = ReadWholeFile(*path, kLargestTsrFile, &why);
    if (!file) {
        context_.prompter.ReportError(WithReason("The file could not be read:\n" + *path, why),
                                      "Information");
        return;
    }
    if (!DecodeTsrFile(*file, stream_, output)) {
        context_.prompter.ReportError("No valid TSR-Configuration file!", "Information");
        return;
    }
    // The file changes the output loaded into and the NIT settings of the others, which show them anew: what
    // was typed on the other outputs and not yet stored stays.
    ShowOutputAndNitRows(output);
    context_.prompter.Show({"TSR-Configuration loaded successful!"});
}

void TsrConfigurationSheet::SaveTsrConfiguration(int output) {
    if (!Store())
        return;
    const std::optional<QString> path = ChooseTsrFile(FileRequest::Purpose::Save);
    if (!path)
        return;
    // Mend: a file that can't be written is said so, rather than passed over in silence.
    if (const WriteResult written = WriteWholeFile(*path, EncodeTsrFile(stream_, output)))
        context_.prompter.Show({"TSR-Configuration saved successful!"});
    else
        context_.prompter.ReportError(written.Explain("The file could not be written:\n" + *path),
                                      "Information");
}

bool TsrConfigurationSheet::HasOutput(int output) const {
    return output < kFirstExtensionChannel || (style_.outputsCAndD && stream_.mode.HasOutput(output));
}

}  // namespace nexo
