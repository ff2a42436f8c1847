// Carries XML documents to and from a transcoder card, in blocks with a CRC each.
#pragma once

#include "core/exchange/xml/card_xml.h"
#include "core/link/device_link.h"
#include "core/progress.h"

namespace nexo {

enum class XmlDirection { Read, Write };

// One section, at the present bus speed. A read that fails stores nothing.
CommandResult TransferCardXml(DeviceLink& link, SlotId slot, XmlDirection direction, XmlSectionId id);

// All settings of the card, at the fast bus speed. Other card types are left alone.
CommandResult ReadXmlCardConfiguration(DeviceLink& link, SlotId slot, Progress& progress);
CommandResult WriteXmlCardConfiguration(DeviceLink& link, SlotId slot, Progress& progress);

// Sends a file of the user's choice as it is. Cancelled when none is chosen.
CommandResult SendXmlTestFile(DeviceLink& link, SlotId slot);

}  // namespace nexo
