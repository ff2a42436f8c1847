/*
 * Creates a window's backing store at screen size and has its memory pages provided while the
 * window is being built.
 */
#include "app/frame/backing_store_ahead.h"

#include <QBackingStore>
#include <QImage>
#include <QScreen>

#include "platform/side_thread.h"

namespace nexo {

BackingStoreAhead::BackingStoreAhead(QWidget& window) {
    static_cast<void>(window.winId());
    QBackingStore* store = window.backingStore();
    if (store == nullptr)
        return;
    store->resize(window.screen()->size());
    // The paint device may be used only between beginPaint and endPaint; one that is no image is
    // left alone.
    store->beginPaint({});
    if (const QPaintDevice* device = store->paintDevice(); device && device->devType() == QInternal::Image) {
        const auto& image = *static_cast<const QImage*>(device);
        pages_ = PopulateBeside(image.constBits(), static_cast<std::size_t>(image.sizeInBytes()));
    }
    store->endPaint();
}

}  // namespace nexo
