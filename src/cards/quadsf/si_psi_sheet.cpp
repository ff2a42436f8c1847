#include "cards/quadsf/si_psi_sheet.h"

#include "cards/quadsf/si_psi_page.h"

namespace nexo {

Karte_Quad_SF_Config_Sheet::Karte_Quad_SF_Config_Sheet(Context& context, SlotId slot, int& activeOutputTab)
    : CardPage(context, slot),
      activeOutputTab_(activeOutputTab),
      outputs_(Named<QTabWidget>("siPsiOutputs")) {
    const QStringList titles = SiPsiOutputTitles(card_.cardType);
    for (int output = 0; output < SiPsiOutputCount(card_.cardType); ++output) {
        auto* page = new Karte_Quad_SF_Config_Page(output, context.prompter);
        connect(page, &Karte_Quad_SF_Config_Page::ProcessingChanged, this,
                [this, page] { RefreshOutput(*page); });
        connect(page, &Karte_Quad_SF_Config_Page::ManualInsertionChanged, this,
                [this, page] { RefreshOutput(*page); });
        outputs_->addTab(page, titles[output]);
        pages_.push_back(page);
    }
    connect(outputs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (outputs_->isVisible())
            activeOutputTab_ = index;
    });
    setLayout(Column({outputs_}));
}

void Karte_Quad_SF_Config_Sheet::Load() {
    for (Karte_Quad_SF_Config_Page* page : pages_)
        ShowOutput(*page);
    ShowActiveOutput();
}

void Karte_Quad_SF_Config_Sheet::showEvent(QShowEvent* event) {
    ShowActiveOutput();
    CardPage::showEvent(event);
}

void Karte_Quad_SF_Config_Sheet::ShowActiveOutput() {
    // An index that names no output leaves the one shown.
    if (activeOutputTab_ >= 0 && activeOutputTab_ < outputs_->count())
        outputs_->setCurrentIndex(activeOutputTab_);
}

bool Karte_Quad_SF_Config_Sheet::StoreRules() {
    CardStreamRecord& stream = context_.project.Stream(slot_);
    for (const Karte_Quad_SF_Config_Page* page : pages_)
        UpdateOutputFromPage(stream, card_, page->output, page->Values(), context_.project.hexDisplay);
    std::ignore = CheckOutputIdConflicts(stream, std::ssize(pages_), context_.prompter);
    return true;
}

void Karte_Quad_SF_Config_Sheet::ShowOutput(Karte_Quad_SF_Config_Page& page) {
    CardStreamRecord& stream = context_.project.Stream(slot_);
    page.Show(ShowOutputOnPage(stream, card_.cardType, page.output), !PassesWholeStream(card_.cardType));
}

void Karte_Quad_SF_Config_Sheet::RefreshOutput(Karte_Quad_SF_Config_Page& page) {
    CardStreamRecord& stream = context_.project.Stream(slot_);
    UpdateOutputFromPage(stream, card_, page.output, page.Values(), context_.project.hexDisplay);
    ShowOutput(page);
}

}  // namespace nexo
