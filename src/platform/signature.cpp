/*
 * Checks detached signatures with libsodium and turns the text of a public key into its bytes.
 * IsSignedBy reaches the library through LibSodium, which loads it and binds its functions at the
 * first call and keeps the outcome, a failure too, until the program ends. ParsePublicKey does
 * without the library.
 */
#include "platform/signature.h"

#include <sodium.h>

#include "platform/loaded_library.h"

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
        LoadedLibrary library("sodium", 23);
        decltype(sodium_init)* init = nullptr;
        Sodium bound;
        library.Bind(init, "sodium_init");
        library.Bind(bound.verifyDetached, "crypto_sign_verify_detached");
        // The order matters: init is null unless it was found. A negative result alone means
        // failure, since sodium_init returns 1 when it has run before.
        bound.usable = library.FoundAll() && init() >= 0;
        return bound;
    }();
    return sodium;
}

}  // namespace

std::optional<PublicKey> ParsePublicKey(const QString& text) {
    const QByteArray encoded = text.trimmed().toLatin1();
    // 32 bytes take 64 hexadecimal digits but 44 characters of padded Base64, so the length tells
    // the two apart.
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
    // verifyDetached gets no length for the signature and reads 64 bytes, so the size must be
    // checked before the call.
    return sodium.usable && signature.size() == kSignatureSize &&
           sodium.verifyDetached(signature.data(), message.data(), message.size(), key.data()) == 0;
}

}  // namespace nexo
