#include "cards/quadtc/decoder_options.h"

#include "core/project/card_stream_record.h"

namespace nexo {

void CopyDecoderOptions(ProjectData& project, DecoderOutput destination, DecoderOutput source) {
    using enum TcDecoderFlag;
    const TranscoderSettings from = std::as_const(project).Stream(source.slot).transcoder;
    TranscoderSettings& to = project.Stream(destination.slot).transcoder;
    const TcDecoderOptionRecord& options = from.decoders[source.output];
    TcDecoderOptionRecord& target = to.decoders[destination.output];

    Flags<TcDecoderFlag> flags = options.flags;
    flags.SetField(InputSelection, target.flags.Field(InputSelection));
    flags.Set(PidMode, false);
    target.flags = flags;
    target.cniCode = options.cniCode;
    target.pictureFormat = options.pictureFormat;
    target.testLines = options.testLines;
    target.tickerPeriod = options.tickerPeriod;
    target.tickerDuration = options.tickerDuration;
    target.tickerStart = options.tickerStart;
    target.tickerEnd = options.tickerEnd;
    target.errorTickerDelay = options.errorTickerDelay;
    target.tickerText = options.tickerText;
    target.errorTickerText = options.errorTickerText;
    target.tickerDirection = options.tickerDirection;
    target.tickerPosition = options.tickerPosition;
    target.tickerSpeed = options.tickerSpeed;
    target.tickerColours = options.tickerColours;
    target.tickerTransparencies = options.tickerTransparencies;
    target.borderThickness = options.borderThickness;
    target.quality = options.quality;
    to.TimeSource() = from.TimeSource();
}

std::vector<SlotId> CardsOfTheSameType(const ProjectData& project, SlotId slot) {
    std::vector<SlotId> cards;
    for (const SlotId other : project.AllSlots()) {
        if (other != slot && project.TypeOf(other) == project.TypeOf(slot))
            cards.push_back(other);
    }
    return cards;
}

}  // namespace nexo
