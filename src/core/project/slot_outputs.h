// What the card in a slot puts out, wherever its family keeps that in the records.
#pragma once

#include <QStringList>

#include "core/project/project_data.h"

namespace nexo {

// They put out a transport stream, and no RF.
inline constexpr CardTypeSet HasAsiOutput{129, 196, 217, 222, 223};
inline constexpr CardTypeSet HasChannelB{{80, 88}, 91, 92, {112, 255}};

// In the order in which a card lists its outputs.
enum class OutputPort {
    A,
    SecondA,  // quad AV modulator
    B,
    SecondB,
    Extension2,
    Extension3,
    FmProgram,  // any of the programs of a multi-program FM card
};

enum class OutputKind { Analog, Digital, Fm, Asi };

struct SlotOutput {
    SlotId slot;
    OutputPort port = OutputPort::A;
    OutputKind kind = OutputKind::Analog;
    bool on = false;
    QString channelName;  // of the plan, "free", "FM", or empty while none is assigned
    Bcd4 frequency;       // 0.1 MHz; for FM see FmFrequency()
    ModulationByte modulation;

    // What the input of the same letter or number receives: on digital cards a whole transponder.
    QString programName;
    // On the cards that decode one service of it; empty while none is chosen.
    std::optional<QString> serviceName;
    // On digital outputs, the services that are known to be in it.
    QStringList streamNames;

    // What the viewer gets.
    QString Name() const { return serviceName.value_or(programName); }
};

// All outputs that the slot's card has, on or off. None for an unknown card or one without parameters.
std::vector<SlotOutput> SlotOutputs(const ProjectData& project, SlotId slot);

// One port as the records have it, whether or not the card type uses it; of the FM programs the first.
SlotOutput OutputAt(const ProjectData& project, SlotId slot, OutputPort port);

// Whether two cards feed a common segment of the cable network. A card without segments shares none.
bool ShareOutputSegment(const ProjectData& project, SlotId first, SlotId second);

}  // namespace nexo
