#include "measurement/level_scale.h"

namespace nexo {

Choices LevelScale::Entries() const {
    Choices entries;
    for (int tenths = top; tenths != bottom - step; tenths -= step) {
        const QString text = QString::asprintf(tenths == 0 ? "%.1f dB" : "%+.1f dB", tenths / 10.0);
        entries.emplace_back(text, LowByte(-tenths / unit));
    }
    return entries;
}

}  // namespace nexo
