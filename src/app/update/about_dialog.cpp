#include "app/update/about_dialog.h"

#include <QApplication>

#include "app/frame/icons.h"
#include "core/version.h"

namespace nexo {

CAboutDlg::CAboutDlg(const Context& context, QWidget* parent)
    : Dialog("Information", parent),
      context_(context),
      cancel_(MakeButton("cancelTransfer", "Cancel", [this] { cancelled_ = true; })) {
    constexpr int kIconSize = 64;
    auto* icon = new QLabel;
    icon->setPixmap(AppIcon("nexo").pixmap(kIconSize));
    icon->setMargin(kIconSize / 8);
    QLabel* name = MakeValueLabel("name", "Nexo-Programming Software");
    QFont font = name->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    name->setFont(font);

    for (QWidget* widget : std::initializer_list<QWidget*>{progress_, cancel_}) {
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(policy);
    }
    Body().addLayout(Row(
        {icon, Column({kStretch, name, MakeValueLabel("version", kProgramVersion), kStretch}), kStretch}));
    Body().addLayout(Row({progress_, cancel_}));
    ShowTransfer(false);
    // Escape and the close box close the window, as Close does. Neither is a way to ask for the search,
    // which goes out to the update server: a user who only wants the window gone must be able to close it.
    AddButton("search", "Search for &updates..", [this] { CheckForProgramUpdate(); });
    AddCloseButton();
}

void CAboutDlg::CheckForProgramUpdate() {
    const bool force = QApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
    cancelled_ = false;
    ShowTransfer(true);
    {
        const BusyGuard busy(context_.busy, {.stillUsable = cancel_});
        UpdateSearch search(context_, *progress_,
                            {.givenUp = [this] { return cancelled_ || context_.clock.heldKeys.giveUp; }});
        if (const std::optional<FtpFile> archive = search.Offer(force))
            update_ = search.Fetch(*archive);
    }
    ShowTransfer(false);
    if (update_)
        accept();
}

void CAboutDlg::ShowTransfer(bool shown) {
    progress_->setVisible(shown);
    cancel_->setVisible(shown);
}

}  // namespace nexo
