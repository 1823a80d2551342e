/*
 * Seals bytes with AES-256-GCM through OpenSSL and makes the keys for it. Sealing writes nonce,
 * ciphertext and tag into one buffer sized up front; opening is handed to a HistoryCipherOpener
 * made for that one call. A library failure reaches the caller as a CipherError, never as a
 * partial result.
 */
#include "History/HistoryCipher.h"

#include "History/CipherError.h"
#include "History/HistoryCipherError.h"
#include "History/HistoryCipherOpener.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace zorvi {

namespace {

using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string describe(CipherError::Case value)
{
    switch (value) {
    case CipherError::Case::incorrectParameterSize:
        return "sealed data is too short";
    case CipherError::Case::authenticationFailure:
        return "sealed data does not authenticate";
    case CipherError::Case::libraryFailure:
        break;
    }
    return "the cipher library failed";
}

// OpenSSL reports success as 1 and failure as 0 or a negative number, so only 1 passes.
void check(int result)
{
    if (result != 1)
        throw CipherError(CipherError::Case::libraryFailure);
}

void checkKey(const Bytes& key)
{
    if (key.size() != HistoryCipher::keyBytes)
        throw HistoryCipherError(HistoryCipherError::Case::badKey);
}

Context newContext()
{
    Context context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        throw CipherError(CipherError::Case::libraryFailure);
    return context;
}

// Runs the cipher over `length` bytes in pieces small enough for its int counts.
template <typename Update>
void transform(
    EVP_CIPHER_CTX* context, const std::uint8_t* input, std::size_t length, std::uint8_t* output, Update update)
{
    constexpr std::size_t piece = INT_MAX / 2;
    while (length > 0) {
        const int take = static_cast<int>(std::min(length, piece));
        int written = 0;
        check(update(context, output, &written, input, take));
        input += take;
        // GCM puts out as many bytes as it takes in, so the output ends exactly where the tag
        // belongs.
        output += written;
        length -= static_cast<std::size_t>(take);
    }
}

} // namespace

CipherError::CipherError(Case value)
    : std::runtime_error(describe(value))
    , m_value(value)
{ }

namespace HistoryCipher {

Bytes newKey()
{
    Bytes key(keyBytes);
    check(RAND_bytes(key.data(), static_cast<int>(key.size())));
    return key;
}

Bytes seal(const Bytes& data, const Bytes& key)
{
    checkKey(key);
    // For 100 bytes of data the nonce takes bytes 0 to 11, the ciphertext 12 to 111 and the tag
    // 112 to 127.
    Bytes sealed(nonceBytes + data.size() + tagBytes);
    // The nonce must be new for every form, because GCM loses its protection when one repeats
    // under the same key.
    check(RAND_bytes(sealed.data(), static_cast<int>(nonceBytes)));
    Context context = newContext();
    check(EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), sealed.data()));
    transform(context.get(), data.data(), data.size(), sealed.data() + nonceBytes, &EVP_EncryptUpdate);
    int finalBytes = 0;
    // GCM has no padding, so this writes nothing, but the tag can be fetched only after it.
    check(EVP_EncryptFinal_ex(context.get(), sealed.data() + nonceBytes + data.size(), &finalBytes));
    check(EVP_CIPHER_CTX_ctrl(
        context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(tagBytes), sealed.data() + nonceBytes + data.size()));
    return sealed;
}

Bytes open(const Bytes& sealed, const Bytes& key)
{
    return HistoryCipherOpener(key).open(sealed);
}

} // namespace HistoryCipher

} // namespace zorvi
