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

    // Beside a unit overview at its place, the channel overview keeps its own; beside one pushed left, it may
    // move left too before it has to be narrower.
    const int left = std::max(area.left(), kChannelOverviewPlace.x());
    const int farthest = unit.left() == kUnitOverviewPlace.x() ? left : area.left();
    QRect channel(kChannelOverviewPlace, channelOverview);
    channel.setWidth(std::min(channel.width(), unit.left() - farthest));
    channel.moveTo(std::max(farthest, std::min(left, unit.left() - channel.width())),
                   Within(channel.top(), channel.height(), area.top(), area.bottom()));
    return {channel, unit};
}

}  // namespace nexo
