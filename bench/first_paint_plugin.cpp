// Makes any Qt program write a line once its first window is painted, so that the real one can be timed.

#include <QGenericPlugin>

#include <iostream>

#include "paint_watcher.h"

class FirstPaintPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "first_paint_plugin.json")

public:
    QObject* create(const QString&, const QString&) override {
        return new nexo::bench::PaintWatcher([] { std::cout << "painted" << std::endl; });
    }
};

#include "first_paint_plugin.moc"
