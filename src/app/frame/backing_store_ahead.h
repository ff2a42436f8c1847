// The main window's backing store, made before the window is built.
#pragma once

#include <QWidget>

#include <thread>

namespace nexo {

// The first paint of a window writes every page of its backing store for the first time, and the kernel
// provides each page at that first write: for a maximized window that took most of the first paint, as long
// as all the window's building before it. So the window's backing store is made as the window is begun, at
// the size of its screen, which a maximized window never exceeds, and its pages are asked for on a thread of
// their own while the window is built. Qt keeps a backing store's memory when the window's size fits in it;
// where it does not, the window is painted as without this, into memory of its own.
class BackingStoreAhead {
public:
    // Makes the window's native window, as showing it would.
    explicit BackingStoreAhead(QWidget& window);

private:
    std::jthread pages_;
};

}  // namespace nexo
