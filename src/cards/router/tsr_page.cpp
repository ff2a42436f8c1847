/*
 * Shows one page per router output in a tab widget, with all pages working on the same stream
 * record of the slot. Load copies the record into the pages and Store copies the pages back, so an
 * action that reads the record, such as saving a TSR file, stores first, and one that changes it
 * loads afterwards. Tab index and output number are used as the same thing throughout, which needs
 * the outputs present to follow each other from A without a gap.
 */
#include "cards/router/tsr_page.h"

#include "cards/common/output_tabs.h"
#include "cards/router/cat_dialog.h"
#include "cards/router/tsr_file.h"
#include "cards/router/tsr_output_page.h"
#include "core/project/card_stream_record.h"
#include "platform/safe_file.h"
#include "ui/dialog_prompter.h"

namespace nexo {
namespace {

// The size limit handed to ReadWholeFile: 1 << 20 is 1,048,576 bytes.
constexpr qint64 kLargestTsrFile = 1 << 20;

}  // namespace

Karte_Router_MTP_Config_Sheet::Karte_Router_MTP_Config_Sheet(Context& context, SlotId slot)
    : CardPage(context, slot),
      stream_(context.project.Stream(slot)),
      outputs_(Named<QTabWidget>("tsrOutputs")) {
    // A page is made for each possible output, whatever the stream's mode has; Load decides which
    // of them become tabs.
    for (int output = 0; output < kStreamOutputCount; ++output) {
        pages_[output] = new Karte_Router_MTP_Config_Page(context, slot, output, *this);
        pages_[output]->hide();
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(outputs_);
    RememberShownOutput(outputs_, this, context_.project.activeOutputTab);
}

void Karte_Router_MTP_Config_Sheet::Load() {
    UpdateOutputTabs(outputs_, pages_, [this](int output) { return stream_.mode.HasOutput(output); });
    for (int output = 0; output < outputs_->count(); ++output)
        pages_[output]->ShowSiConfigPage();
    ShowRememberedOutput(outputs_, context_.project.activeOutputTab);
}

// Stops at the first page that refuses and brings its tab to the front. The pages before it have
// then already written their part to the record.
bool Karte_Router_MTP_Config_Sheet::Store() {
    for (int output = 0; output < outputs_->count(); ++output) {
        if (!pages_[output]->StoreSiConfigPage(false)) {
            outputs_->setCurrentIndex(output);
            return false;
        }
    }
    context_.project.activeOutputTab = outputs_->currentIndex();
    return true;
}

void Karte_Router_MTP_Config_Sheet::Refresh() {
    Store();
    Load();
}

void Karte_Router_MTP_Config_Sheet::ProcessingToggled(int output) {
    pages_[output]->StoreSiConfigPage(true);
    Load();
}

// Output A's NIT switch holds for all outputs (see IsTableLeftToSiConfig), so page A is stored
// first and the others are then shown anew from the record.
void Karte_Router_MTP_Config_Sheet::NitChanged() {
    pages_[0]->StoreSiConfigPage(false);
    for (int output = 1; output < outputs_->count(); ++output)
        pages_[output]->ShowSiConfigPage();
}

// The edits are stored before the number base changes, and the pages are filled again after it.
void Karte_Router_MTP_Config_Sheet::ToggleNumberBase() {
    Store();
    context_.project.hexDisplay = !context_.project.hexDisplay;
    Load();
}

void Karte_Router_MTP_Config_Sheet::RunCatConfigDialog(int output) {
    Karte_Router_Offline_CAT dialog(context_, slot_, output, this);
    RunModal(dialog);
}

// The folder of the TSR file chosen last is where the next choice starts.
std::optional<QString> Karte_Router_MTP_Config_Sheet::ChooseTsrFile(FileRequest::Purpose purpose) {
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

void Karte_Router_MTP_Config_Sheet::LoadTsrConfiguration(int output) {
    const std::optional<QString> path = ChooseTsrFile(FileRequest::Purpose::Open);
    if (!path)
        return;
    const std::optional<Bytes> file = ReadWholeFile(*path, kLargestTsrFile);
    if (!file)
        return;
    // Decoding writes straight into the record, so the pages show the new values only after Load.
    if (!DecodeTsrFile(*file, stream_, output)) {
        context_.prompter.ReportError("No valid TSR-Configuration file!", "Information");
        return;
    }
    Load();
    context_.prompter.Show({"TSR-Configuration loaded successful!"});
}

void Karte_Router_MTP_Config_Sheet::SaveTsrConfiguration(int output) {
    if (!Store())
        return;
    const std::optional<QString> path = ChooseTsrFile(FileRequest::Purpose::Save);
    if (!path)
        return;
    if (WriteWholeFile(*path, EncodeTsrFile(stream_, output)))
        context_.prompter.Show({"TSR-Configuration saved successful!"});
}

}  // namespace nexo
