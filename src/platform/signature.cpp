#include "platform/signature.h"

#include <sodium.h>

namespace nexo {

static_assert(sizeof(PublicKey) == crypto_sign_PUBLICKEYBYTES && kSignatureSize == crypto_sign_BYTES);

std::optional<PublicKey> ParsePublicKey(const QString& text) {
    const QByteArray encoded = text.trimmed().toLatin1();
    const QByteArray bytes = encoded.size() == 2 * sizeof(PublicKey) ? QByteArray::fromHex(encoded)
                                                                     : QByteArray::fromBase64(encoded);
    if (bytes.size() != sizeof(PublicKey))
        return std::nullopt;
    PublicKey key;
    std::ranges::copy(bytes, key.begin());
    return key;
}

bool IsSignedBy(const PublicKey& key, ByteView message, ByteView signature) {
    return sodium_init() >= 0 && signature.size() == kSignatureSize &&
           crypto_sign_verify_detached(signature.data(), message.data(), message.size(), key.data()) == 0;
}

}  // namespace nexo
