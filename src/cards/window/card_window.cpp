/*
 * Runs a card's settings window: it moves data between the pages, the project's card record and
 * the device. Reading runs the family's sequence and then loads the pages from the record;
 * programming stores the pages into the record and then sends it. Both go through RunSequence,
 * which holds the busy guard, reports failures and sets halted_, and the callers look at that flag
 * before they show the pages again. A take-over or rebuild leaves its wish in outcome_, which Run
 * returns once the window has closed.
 */
#include "cards/window/card_window.h"

#include "core/exchange/sequences/card_sequence.h"
#include "core/link/device_command.h"
#include "core/link/password_gate.h"
#include "core/project/number_text.h"
#include "ui/dialog_prompter.h"
#include "ui/label.h"

namespace nexo {

CardWindow::CardWindow(Context& context, SlotId slot, const CardWindowTraits& traits, QWidget* parent)
    : Dialog(QString("Parameters of the %1. Plug-in card").arg(slot.SlotNumber()), parent),
      context_(context),
      slot_(slot),
      card_(context.project.Card(slot)),
      traits_(traits),
      pages_(new PageHost(traits.pages)),
      cardType_(MakeHeading({})),
      version_(MakeValueLabel("version")),
      progress_(new ProgressLine),
      readButton_(AddButton("read", "&Read card", [this] { ReadCardFromDevice(); })),
      programButton_(AddButton("program", traits.programButton, [this] { ProgramCardToDevice(); })) {
    cardType_->setObjectName("cardType");
    version_->setMinimumWidth(fontMetrics().horizontalAdvance("00.00W"));
    pages_->setTabBarAutoHide(true);

    Body().addLayout(Row({"Card type:", cardType_, kStretch, "Version:", version_}));
    Body().addWidget(pages_, 1);
    Body().addWidget(progress_);
    AddCloseButton();
    ShowIdentity();
}

CardWindowOutcome CardWindow::Run(const CardWindowStart& start) {
    // A rebuilt window may have fewer pages than the one before: page 3 asked of a window with
    // three pages opens the last, page 2.
    if (start.page)
        pages_->OpenOn(std::min(*start.page, pages_->count() - 1));
    if (start.readCard && readButton_->isEnabled())
        QTimer::singleShot(0, this, &CardWindow::ReadCardFromDevice);  // once the window is on the screen
    RunModal(*this);
    return outcome_;
}

void CardWindow::ReadCardFromDevice() {
    bool tookOver = false;
    RunSequence([&](CardRun& run) {
        const bool done = run.Say("Reading the card parameters...") && Read(run);
        tookOver = run.TookOver();
        return done;
    });
    // The result of RunSequence is not asked for, as the pages are loaded after a failed read too.
    // They stay untouched when the window is about to close, for a take-over or a rebuild asked
    // for during the sequence, and when the sequence halted.
    if (tookOver)
        EndWith(CardWindowOutcome::ReopenAndRead());
    else if (!outcome_.next && !halted_)
        ShowPagesAfterReading();
}

void CardWindow::ProgramCardToDevice() {
    if (traits_.passwordGate && !CheckProgrammingPassword(context_.project, context_.prompter))
        return;
    if (traits_.programShownFrom)
        return ProgramFromPagesInSequence(*traits_.programShownFrom);
    // A page that refuses ends it here, before anything is sent to the device.
    if (!UpdateCardFromPages())
        return;
    // EndWriteRun is sent only after Program has run to its end, and its own failure also counts
    // as not programmed.
    const bool programmed = RunSequence(
        [this](CardRun& run) { return run.SayProgramming() && Program(run) && EndWriteRun(run.link).Ok(); });
    if (!halted_)
        ShowPagesAfterProgramming(programmed);
}

// A page that refuses keeps what the user typed: the pages are not shown again.
void CardWindow::ProgramFromPagesInSequence(int shownFrom) {
    bool refused = false;
    const bool programmed = RunSequence([&](CardRun& run) {
        if (!run.SayProgramming() || !run.At(shownFrom))
            return false;
        // The sequence gives false for a refusing page and for a failed exchange alike, so this
        // flag tells them apart once it has ended.
        refused = !UpdateCardFromPages();
        return !refused && Program(run) && EndWriteRun(run.link).Ok();
    });
    if (!halted_ && !refused)
        ShowPagesAfterProgramming(programmed);
}

void CardWindow::ShowPagesAfterReading() {
    pages_->LoadAll();
}

void CardWindow::ShowPagesAfterProgramming(bool /*programmed*/) {
    pages_->LoadAll();
}

void CardWindow::ShowAgainInFront(std::initializer_list<int> pages) {
    if (std::ranges::find(pages, pages_->currentIndex()) != pages.end())
        pages_->CurrentPage()->Load();
}

void CardWindow::ShowAgainAllBut(std::initializer_list<int> onlyInFront) {
    // With four pages and {2} listed, pages 0, 1 and 3 load while page 0 is in front; with page 2
    // in front, all four do.
    for (int i = 0; i < pages_->count(); ++i) {
        if (i == pages_->currentIndex() || std::ranges::find(onlyInFront, i) == onlyInFront.end())
            pages_->PageAt(i)->Load();
    }
}

void CardWindow::ShowStatus() {
    // The cast is unchecked and relies on every page being a CardPage, which AddPage demands of
    // its type. A page put into the host by way of Pages() must be one too.
    for (int i = 0; i < pages_->count(); ++i)
        static_cast<CardPage*>(pages_->PageAt(i))->ShowStatus();
}

bool CardWindow::RunSequence(const std::function<bool(CardRun&)>& sequence, Changes changes) {
    const BusyGuard guard(context_.busy);
    progress_->Start();
    CardRun run(context_.link, slot_, *progress_);
    // Clears what an earlier exchange left behind, so that ReportRefusal below speaks of this
    // sequence alone.
    run.link.unreportedStatus.reset();
    const bool done = sequence(run);
    halted_ = run.Halted();
    if (!done)
        ReportRefusal(run.link, slot_);
    else if (changes == Changes::Project)
        context_.project.MarkModified();
    // Type and version are still refreshed, as the sequence may have identified the card before it
    // halted. The result is false even if the sequence itself gave true.
    if (halted_) {
        ShowIdentity();
        return false;
    }

    progress_->Clear();
    ShowIdentity();
    ShowStatus();
    return done;
}

Progress& CardWindow::ProgressBar() const {
    return *progress_;
}

void CardWindow::RunTool(QDialog& tool) {
    RunModal(tool);
    ShowStatus();
}

void CardWindow::AddResetButton(const QString& text) {
    AddButton("reset", text, [this] {
        // The restart does not go through RunSequence, so it needs its own guard; it moves no
        // progress and leaves the project unmarked.
        const BusyGuard guard(context_.busy);
        RestartAllCards(context_.link, slot_);
    });
}

void CardWindow::DisableDeviceButtons() {
    readButton_->setEnabled(false);
    programButton_->setEnabled(false);
}

void CardWindow::RebuildOnPage(int page) {
    EndWith(CardWindowOutcome::RebuildOnPage(page));
}

void CardWindow::ShowIdentity() {
    // The type shown is that of the card record, while the version comes from what the device
    // reported. A major version of 0 shows as blank.
    const SlotInfoEntry& info = context_.project.SlotInfo(slot_);
    cardType_->setText(CardTypeName(card_.cardType, card_.typeSubCode));
    version_->setText(info.firmwareMajor == 0 ? QString() : FormatCardVersion(card_.cardType, info));
}

void CardWindow::EndWith(const CardWindowOutcome& outcome) {
    // Set at once, so that ReadCardFromDevice sees it and leaves the pages alone. The closing
    // itself waits for WhenIdle, because a sequence can ask for it while RunSequence still holds
    // the guard and has work left on this window.
    outcome_ = outcome;
    context_.busy.WhenIdle(this, [this] { done(Accepted); });
}

}  // namespace nexo
