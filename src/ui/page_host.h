// Tabbed pages that load from and store into records. Unlike a bare QTabWidget, a page can refuse to be left.
#pragma once

#include <QTabWidget>

#include <vector>

namespace nexo {

class Page : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Record to controls.
    virtual void Load() = 0;
    // Controls to record. False when a value was refused, after telling the user why.
    virtual bool Store() = 0;
    // What Close and Program store of the page in front, which stays in front: mostly what leaving it stores.
    virtual bool StoreInFront() { return Store(); }
};

// When the pages of a window store what they show. Each window declares it once, as its card's pages
// behave.
struct PagePlan {
    enum class Opening {
        ShowsEveryPage,   // each page shows the records as it is added
        StoresEveryPage,  // each page shows the records and stores what it shows as it is added, in tab order
    };
    enum class Leaving {
        KeepsEdits,  // edits stay on their pages until StoreAll()
        Stores,      // a page stores when it is left, and shows the records again when it is entered
    };
    Opening opening = Opening::ShowsEveryPage;
    Leaving leaving = Leaving::KeepsEdits;
};

// Whether StoreAll() stores a page wherever the user stands, or only while it is in front: a page of the
// latter kind that is not in front stored itself when it was left.
enum class Stored { WhereverTheUserStands, OnlyInFront };

class PageHost : public QTabWidget {
    Q_OBJECT

public:
    explicit PageHost(const PagePlan& plan, QWidget* parent = nullptr);

    // Takes the page over and loads it, and stores it too where the plan says opening stores. Pages may
    // also be added while the window is open.
    template <std::derived_from<Page> P>
    P* AddPage(P* page, const QString& title, Stored stored = Stored::WhereverTheUserStands) {
        page->Load();
        addTab(page, title);
        if (stored == Stored::OnlyInFront)
            storedOnlyInFront_.push_back(page);
        StoreAdded(*page);
        return page;
    }
    void RemovePage(Page* page);

    Page* PageAt(int index) const { return static_cast<Page*>(widget(index)); }
    Page* CurrentPage() const { return PageAt(currentIndex()); }

    // The window opens on this page, which shows the records as the pages added after it have stored them.
    // The page it leaves has stored already.
    void OpenOn(int index);

    void LoadAll();
    // Stores every page in tab order, but those stored only in front while they are not. A page that is not
    // in front stores what it would show. The first page that refuses is brought to the front.
    bool StoreAll();

signals:
    void PageEntered(int index);

private:
    void StoreAdded(Page& page);
    bool StoreBehind(Page& page);
    void ChangePage(int index);

    PagePlan plan_;
    Page* shown_ = nullptr;
    std::vector<const Page*> storedOnlyInFront_;
};

}  // namespace nexo
