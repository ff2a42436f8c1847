// Tabbed pages that load from and store into records. Unlike a bare QTabWidget, a page can refuse to be left.
#pragma once

#include <QTabWidget>

namespace nexo {

class Page : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Record to controls.
    virtual void Load() = 0;
    // Controls to record. False when a value was refused, after telling the user why.
    virtual bool Store() = 0;
};

class PageHost : public QTabWidget {
    Q_OBJECT

public:
    enum class Storing {
        Collected,  // edits stay on their pages until StoreAll()
        OnLeaving,  // a page is stored when it is left and loaded when it is entered
    };

    explicit PageHost(Storing storing, QWidget* parent = nullptr);

    // Takes the page over and loads it. Pages may also be added while the window is open.
    template <std::derived_from<Page> P>
    P* AddPage(P* page, const QString& title, int index = -1) {
        page->Load();
        insertTab(index, page, title);
        return page;
    }
    void RemovePage(Page* page);

    Page* PageAt(int index) const { return static_cast<Page*>(widget(index)); }
    Page* CurrentPage() const { return PageAt(currentIndex()); }

    void LoadAll();
    // Stores whatever may hold edits. The first page that refuses is brought to the front.
    bool StoreAll();

signals:
    void PageEntered(int index);

private:
    void ChangePage(int index);

    Storing storing_;
    Page* shown_ = nullptr;
};

}  // namespace nexo
