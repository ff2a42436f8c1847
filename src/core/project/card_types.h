// The table of card models: what each type code is called.
#pragma once

#include <QString>

#include <span>
#include <string_view>

#include "core/project/card_families.h"

namespace nexo {

struct CardTypeEntry {
    CardTypeCode code;
    std::string_view name;  // unique, at most 17 characters
    Byte subCode = 0;

    QString Name() const { return QString::fromLatin1(name.data(), std::ssize(name)); }
};

constexpr int kCardTypeCount = 119;

// The unknown card first, then all models in the order of their names.
std::span<const CardTypeEntry, kCardTypeCount> CardTypes();

// The index in CardTypes(); 0, the unknown card, when nothing matches.
int FindCardTypeIndex(CardTypeCode code, Byte subCode);

QString CardTypeName(CardTypeCode code, Byte subCode = 0);

}  // namespace nexo
