#include "ui/page_host.h"

namespace nexo {

PageHost::PageHost(const PagePlan& plan, QWidget* parent) : QTabWidget(parent), plan_(plan) {
    setObjectName("pages");
    connect(this, &QTabWidget::currentChanged, this, &PageHost::ChangePage);
}

void PageHost::RemovePage(Page* page) {
    if (page == shown_)
        shown_ = nullptr;
    std::erase(storedOnlyInFront_, page);
    removeTab(indexOf(page));
    page->deleteLater();
}

void PageHost::OpenOn(int index) {
    shown_ = nullptr;
    setCurrentIndex(index);
    if (plan_.opening == PagePlan::Opening::StoresEveryPage)
        CurrentPage()->Load();
    shown_ = CurrentPage();
}

void PageHost::LoadAll() {
    for (int i = 0; i < count(); ++i)
        PageAt(i)->Load();
}

bool PageHost::StoreAll() {
    for (int i = 0; i < count(); ++i) {
        Page& page = *PageAt(i);
        const bool inFront = &page == currentWidget();
        if (!inFront && std::ranges::find(storedOnlyInFront_, &page) != storedOnlyInFront_.end())
            continue;
        if (!(inFront ? page.StoreInFront() : StoreBehind(page))) {
            setCurrentIndex(i);
            return false;
        }
    }
    return true;
}

// A page that refuses here has said why; the window opens all the same, as the others have stored.
void PageHost::StoreAdded(Page& page) {
    if (plan_.opening == PagePlan::Opening::StoresEveryPage)
        std::ignore = page.Store();
}

// Where pages store on leaving, one behind the others shows the records as they are now: they may have
// changed since it was left. Elsewhere it still holds its edits.
bool PageHost::StoreBehind(Page& page) {
    if (plan_.leaving == PagePlan::Leaving::Stores)
        page.Load();
    return page.Store();
}

void PageHost::ChangePage(int index) {
    Page* wanted = PageAt(index);
    if (wanted == shown_)
        return;

    if (plan_.leaving == PagePlan::Leaving::Stores && shown_ && wanted) {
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
