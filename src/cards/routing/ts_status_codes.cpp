/*
 * Rearranges bits of the card's state bytes into status codes.
 */
#include "cards/routing/ts_status_codes.h"

namespace nexo {

// State 0x02 with aux 0x03 gives 0x2A.
Byte TsInputStatusCode(Byte state, Byte aux) {
    return LowByte((state & 0x22) | (aux & 0x01) << 5 | (aux & 0x02) << 2);
}

// State 0x11 gives 0x81.
Byte TsOutputStatusCode(Byte state) {
    return LowByte((state >> 4 & 0x01) | (state & 0x01) << 7);
}

}  // namespace nexo
