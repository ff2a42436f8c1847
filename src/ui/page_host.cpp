#include "ui/page_host.h"

namespace nexo {

PageHost::PageHost(Storing storing, QWidget* parent) : QTabWidget(parent), storing_(storing) {
    setObjectName("pages");
    connect(this, &QTabWidget::currentChanged, this, &PageHost::ChangePage);
}

void PageHost::RemovePage(Page* page) {
    if (page == shown_)
        shown_ = nullptr;
    removeTab(indexOf(page));
    page->deleteLater();
}

void PageHost::LoadAll() {
    for (int i = 0; i < count(); ++i)
        PageAt(i)->Load();
}

bool PageHost::StoreAll() {
    if (storing_ == Storing::OnLeaving)
        return !shown_ || shown_->Store();

    for (int i = 0; i < count(); ++i) {
        if (!PageAt(i)->Store()) {
            setCurrentIndex(i);
            return false;
        }
    }
    return true;
}

void PageHost::ChangePage(int index) {
    Page* wanted = PageAt(index);
    if (wanted == shown_)
        return;

    if (storing_ == Storing::OnLeaving && shown_ && wanted) {
        // Qt has switched already. Go back, so that a refusal is read over the page it is about.
        setCurrentWidget(shown_);
        if (!shown_->Store())
            return;
        shown_ = wanted;
        wanted->Load();
        setCurrentWidget(wanted);
    }
    shown_ = wanted;
    emit PageEntered(currentIndex());
}

}  // namespace nexo
