// The clock of the card that serves as time reference, and the time test, which logs it against the PC's.
#pragma once

#include "core/link/device_link.h"
#include "core/project/slot_id.h"

namespace nexo {

struct ReferenceTime {
    bool valid = false;
    QString time = "? : ?";
    QString date;  // empty when the card knows none
};

std::optional<ReferenceTime> ReadReferenceCardTime(DeviceLink& link, SlotId slot);

// These two tell the user when they fail.
[[nodiscard]] bool CreateTimeTestFile(Prompter& prompter, const QString& path);
[[nodiscard]] bool AppendTimeTestLine(Prompter& prompter, const QString& path, const QDateTime& pcTime,
                                      const ReferenceTime& card);

}  // namespace nexo
