#include "app/frame/window_places.h"

#include <algorithm>

namespace nexo {
namespace {

constexpr QPoint kChannelOverviewPlace(10, 100);
constexpr QPoint kUnitOverviewPlace(300, 100);

// As far towards the wanted place as the area lets a frame of that length go.
int Within(int wanted, int length, int first, int last) {
    return std::max(first, std::min(wanted, last + 1 - length));
}

}  // namespace

OverviewPlaces SideBySide(const QRect& area, QSize channelOverview, QSize unitOverview) {
    QRect unit(kUnitOverviewPlace, unitOverview);
    unit.moveTo(Within(unit.left(), unit.width(), area.left(), area.right()),
                Within(unit.top(), unit.height(), area.top(), area.bottom()));

    QRect channel(kChannelOverviewPlace, channelOverview);
    channel.setWidth(std::min(channel.width(), unit.left() - area.left()));
    channel.moveTo(Within(channel.left(), channel.width(), area.left(), unit.left() - 1),
                   Within(channel.top(), channel.height(), area.top(), area.bottom()));
    return {channel, unit};
}

}  // namespace nexo
