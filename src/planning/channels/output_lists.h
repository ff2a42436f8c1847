// Everything that the head-end puts out, in the order of frequency, as the channel overview lists it.
#pragma once

#include <QStringList>

#include "core/files/settings.h"
#include "core/project/project_data.h"

namespace nexo {

// What the printed lists of the head-end's outputs read: every unit of the block, in use or left over, with
// all eight slots but on the units that have only one or two. A unit with five keeps what its other three
// slots held before its type changed, and the lists show it.
std::vector<SlotId> ListedSlots(const ProjectData& project);

struct OutputLine {
    SlotId slot;
    QString name;
    QString frequencyText;
    int frequency = 0;  // 10 kHz
    bool digital = false;
    bool fm = false;
    bool conflict = false;           // too close to another FM output
    bool conflictWithLater = false;  // to one listed after it
};

// What the views have room for. The channel view reads another slot while it lists fewer than 119.
constexpr std::size_t kMaxOutputLines = 400;
constexpr std::size_t kMaxChannelLines = 120;

std::vector<OutputLine> BuildOutputList(const ProjectData& project, const Settings& settings);

// A TV channel.
struct ChannelLine {
    QString channelName;
    QString programName;
    int frequency = 0;  // 0.1 MHz
    bool digital = false;
    std::optional<QString> programStream;  // on the cards that decode one service
    QStringList content;                   // on those that pass a whole packet on
};

std::vector<ChannelLine> BuildChannelList(const ProjectData& project);

}  // namespace nexo
