#include "app/update/about_dialog.h"

#include <QApplication>

#include "app/frame/icons.h"
#include "core/version.h"

namespace nexo {

CAboutDlg::CAboutDlg(const Context& context, QWidget* parent)
    : Dialog("Information", parent), context_(context) {
    constexpr int kIconSize = 64;
    auto* icon = new QLabel;
    icon->setPixmap(AppIcon("nexo").pixmap(kIconSize));
    icon->setMargin(kIconSize / 8);
    QLabel* name = MakeValueLabel("name", "Nexo-Programming Software");
    QFont font = name->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    name->setFont(font);

    QSizePolicy policy = progress_->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    progress_->setSizePolicy(policy);
    Body().addLayout(Row(
        {icon, Column({kStretch, name, MakeValueLabel("version", kProgramVersion), kStretch}), kStretch}));
    Body().addWidget(progress_);
    progress_->hide();
    AddButton("search", "Search for &updates..", [this] { CheckForProgramUpdate(); });
    AddCloseButton();
}

void CAboutDlg::CheckForProgramUpdate() {
    const bool force = QApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
    {
        const BusyGuard busy(context_.busy);
        UpdateSearch search(context_);
        if (const std::optional<FtpFile> archive = search.Offer(force)) {
            progress_->show();
            update_ = search.Fetch(*archive, *progress_);
            progress_->hide();
        }
    }
    if (update_)
        accept();
}

}  // namespace nexo
