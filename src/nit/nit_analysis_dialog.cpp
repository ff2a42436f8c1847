/*
 * On a press of the button, reads the NIT sections through the controller link, parses them and
 * fills the labels and the table; opening the window reads nothing.
 */
#include "nit/nit_analysis_dialog.h"

#include "core/project/number_text.h"
#include "nit/nit_sections.h"

namespace nexo {

NIT_Analyse::NIT_Analyse(Context& context, QWidget* parent)
    : Dialog("NIT analysis", parent), context_(context) {
    Body().addLayout(
        Form({{"Version:", version_}, {"Network-ID:", networkId_}, {"Network name:", networkName_}}));
    Body().addWidget(table_, 1);
    AddButton("read", "&Read NIT", [this] { ReadAndShowNit(); });
    AddCloseButton();
}

void NIT_Analyse::ReadAndShowNit() {
    const BusyGuard guard(context_.busy);
    const std::optional<std::vector<Bytes>> sections = ReadNitSections(context_.link);
    // A failed read leaves the previous result on show.
    if (!sections)
        return;
    const NitContents nit = ParseNit(*sections);
    // Version 5 in two sections reads "5   (2 sections)", in one section "5   (1 section)".
    version_->setText(QString::asprintf("%d   (%d section%s", nit.version, nit.sectionCount,
                                        nit.sectionCount > 1 ? "s)" : ")"));
    networkId_->setText(FormatHex4(nit.networkId) + " hex");
    if (nit.networkName)
        networkName_->setText(*nit.networkName);
    table_->ShowServices(nit.streams);
}

}  // namespace nexo
