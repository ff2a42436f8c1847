// A window that is created when it is needed and destroyed when it is closed.
#pragma once

#include <QDialog>

#include <functional>

namespace nexo {

template <std::derived_from<QDialog> Window>
class ModelessWindow {
public:
    ModelessWindow() = default;
    ~ModelessWindow() { Destroy(); }
    Q_DISABLE_COPY_MOVE(ModelessWindow)

    bool IsOpen() const { return window_ != nullptr; }
    Window* operator->() const { return window_; }
    Window& operator*() const { return *window_; }

    void Open() {
        if (window_)
            return;
        Create();
        if (window_)
            window_->show();
    }

    // Makes the window without showing it, so that it can be filled before anyone sees it.
    void Create() {
        if (window_ || !create)
            return;
        window_ = create();
        QObject::connect(
            window_, &QDialog::finished, window_, [this] { Forget(); }, Qt::SingleShotConnection);
    }

    // Without asking the window.
    void Destroy() { delete std::exchange(window_, nullptr); }

    std::function<Window*()> create;
    std::function<void()> closedByUser;

private:
    void Forget() {
        std::exchange(window_, nullptr)->deleteLater();
        if (closedByUser)
            closedByUser();
    }

    Window* window_ = nullptr;
};

}  // namespace nexo
