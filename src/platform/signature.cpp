#include "platform/signature.h"

#include <sodium.h>

#include <QLibrary>

namespace nexo {
namespace {

static_assert(sizeof(PublicKey) == crypto_sign_PUBLICKEYBYTES && kSignatureSize == crypto_sign_BYTES);

// libsodium is loaded when an update is first checked, not at every start of the program.
struct Sodium {
    decltype(crypto_sign_verify_detached)* verifyDetached = nullptr;
    bool usable = false;
};

const Sodium& LibSodium() {
    static const Sodium sodium = [] {
        QLibrary library("sodium", 23);  // stays loaded for the rest of the run
        const auto init = reinterpret_cast<decltype(sodium_init)*>(library.resolve("sodium_init"));
        Sodium bound;
        bound.verifyDetached = reinterpret_cast<decltype(crypto_sign_verify_detached)*>(
            library.resolve("crypto_sign_verify_detached"));
        bound.usable = init && bound.verifyDetached && init() >= 0;
        return bound;
    }();
    return sodium;
}

}  // namespace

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
    const Sodium& sodium = LibSodium();
    return sodium.usable && signature.size() == kSignatureSize &&
           sodium.verifyDetached(signature.data(), message.data(), message.size(), key.data()) == 0;
}

}  // namespace nexo
