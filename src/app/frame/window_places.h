// Where the channel overview and the unit overview go when they are placed beside each other.
#pragma once

#include <QRect>

namespace nexo {

// Window frames, as the window manager draws them.
struct OverviewPlaces {
    QRect channelOverview;
    QRect unitOverview;
};

// The channel overview at (10, 100) and the unit overview at (300, 100), each of its own size, but the
// channel overview no wider than the room before the unit overview. On a screen too narrow for the unit
// overview at its place, it goes as far right as the free area lets it, and the channel overview moves left
// to stay beside it; only where the area has no more room is the channel overview narrower than it asked. A
// unit overview of no size is one that isn't open.
OverviewPlaces SideBySide(const QRect& area, QSize channelOverview, QSize unitOverview);

}  // namespace nexo
