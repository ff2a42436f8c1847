// The settings window of a card. It owns what all families share: caption, type and version, the Read and
// Program buttons, progress, type take-over and closing. A family adds its pages and its two sequences.
#pragma once

#include "cards/window/card_page.h"
#include "cards/window/card_run.h"
#include "cards/window/card_window_run.h"
#include "ui/dialog.h"
#include "ui/progress_line.h"

namespace nexo {

struct CardWindowTraits {
    PagePlan pages;             // when the pages store what they show
    bool passwordGate = false;  // Program asks for the project's programming password
    // Program says so and moves the progress to this point before it stores the pages; without it the pages
    // are stored first.
    std::optional<int> programShownFrom;
    QString programButton = "&Program card";
};

class CardWindow : public Dialog {
    Q_OBJECT

public:
    // Runs the window modally, and says which window, if any, is to follow.
    CardWindowOutcome Run(const CardWindowStart& start = {});

    void ReadCardFromDevice();
    virtual void ProgramCardToDevice();

protected:
    CardWindow(Context& context, SlotId slot, const CardWindowTraits& traits, QWidget* parent);

    // The family's sequences; true when they ran to their end. The pages are stored before Program and
    // loaded after Read.
    virtual bool Read(CardRun& run) = 0;
    virtual bool Program(CardRun& run) = 0;

    // What the pages show after "Read card" ran to its end or stopped at a failure, and after "Program card":
    // by default every page shows the records again.
    virtual void ShowPagesAfterReading();
    virtual void ShowPagesAfterProgramming(bool programmed);
    // For a family whose pages, but those listed, keep what they show after programming: the page in
    // front shows the records again when it is one of them.
    void ShowAgainInFront(std::initializer_list<int> pages);
    // For a family whose pages all show the records again, but those listed, which do so only while in front.
    void ShowAgainAllBut(std::initializer_list<int> onlyInFront);

    // A family extends these with its own rules, closing questions and status lines.
    virtual bool UpdateCardFromPages() { return pages_->StoreAll(); }
    bool Store() override { return UpdateCardFromPages(); }
    virtual void ShowStatus();

    // A single page shows no tab.
    template <std::derived_from<CardPage> P>
    P* AddPage(P* page, const QString& title = {}, Stored stored = Stored::WhereverTheUserStands) {
        return pages_->AddPage(page, title, stored);
    }
    PageHost& Pages() const { return *pages_; }

    // Runs a sequence under the busy guard, then clears the progress line and shows the card's status,
    // unless the sequence halted. A sequence that only commands the card or reads its status, such as a
    // restart, leaves the project unmarked.
    enum class Changes { Project, Nothing };
    bool RunSequence(const std::function<bool(CardRun&)>& sequence, Changes changes = Changes::Project);
    // For a page's own exchanges, which show their progress in the window's line.
    Progress& ProgressBar() const;
    // Opens a tool window that may learn something of the card's status.
    void RunTool(QDialog& tool);

    void AddResetButton(const QString& text = "Reset &card");
    // For cards that can be planned but not reached.
    void DisableDeviceButtons();
    // Closes without storing, to be built again with the pages that the record now calls for.
    void RebuildOnPage(int page);

    Context& context_;
    const SlotId slot_;
    CardRecord& card_;

private:
    void ProgramFromPagesInSequence(int shownFrom);
    void ShowIdentity();
    void EndWith(const CardWindowOutcome& outcome);

    CardWindowTraits traits_;
    PageHost* pages_;
    QLabel* cardType_;
    QLabel* version_;
    ProgressLine* progress_;
    QPushButton* readButton_;
    QPushButton* programButton_;
    CardWindowOutcome outcome_;
    bool halted_ = false;  // the last sequence stopped where it stood
};

}  // namespace nexo
