// Detached Ed25519 signatures.
#pragma once

#include <QString>

#include <array>
#include <optional>

#include "platform/bytes.h"

namespace nexo {

using PublicKey = std::array<Byte, 32>;
constexpr int kSignatureSize = 64;

// From hexadecimal digits or Base64.
std::optional<PublicKey> ParsePublicKey(const QString& text);

[[nodiscard]] bool IsSignedBy(const PublicKey& key, ByteView message, ByteView signature);

}  // namespace nexo
