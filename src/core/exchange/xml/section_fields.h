// The elements of each XML section, and the record fields they stand for. Indexes count from 0.
#pragma once

#include "core/exchange/xml/xml_fields.h"
#include "core/project/card_stream_record.h"
#include "core/project/live_readings.h"
#include "core/project/project_data.h"

namespace nexo::xml {

constexpr int kDecodersWithCam = 2;
constexpr int kPidMask = 0x1FFF;

// Who a write document is for. The project file keeps it as the card gets it, but for what the card is not
// sent and only the project knows.
enum class DocumentFor { Card, ProjectFile };

// The records of one slot.
struct Card {
    Card(ProjectData& project, SlotId id, DocumentFor reader = DocumentFor::Card)
        : documentFor(reader),
          record(project.Card(id)),
          stream(project.Stream(id)),
          status(project.Status(id)),
          unitStatus(project.unitStatus[id.unit]) {}

    CardTypeCode Type() const { return record.cardType; }

    DocumentFor documentFor;
    CardRecord& record;
    CardStreamRecord& stream;
    SlotStatus& status;
    UnitStatusRecord& unitStatus;
};

// The service ID that a document gives a decoder. The card is sent none for a decoder in PID mode.
std::uint16_t ServiceIdFor(const TcDecoderOptionRecord& options, DocumentFor reader);

// The settings, which travel both ways.
void InputFields(Fields& xml, const Card& card, int index);
void ModulatorFields(Fields& xml, const Card& card, int index);
void DecoderFields(Fields& xml, const Card& card, int index);
void CamFields(Fields& xml, const Card& card, int index);

// What only the card sends.
TcStreamInfoRecord ReadStreamInfo(const XmlNode& section, int input);
void ReadInputQuality(const XmlNode& section, const Card& card, int input, SignalQualityRecord& quality);
void ReadDecoderInfo(const XmlNode& section, const Card& card, int decoder);
void ReadCamInfo(const XmlNode& section, const Card& card, std::span<CamRoutingRecord> cams);
void ReadHardwareInfo(const XmlNode& section, CardHardwareInfo& hardware);

}  // namespace nexo::xml
