/*
 * Opens AES-256-GCM forms with one OpenSSL context that lives as long as the opener. The
 * constructor loads the cipher and key; each open then supplies a nonce, decrypts and checks the
 * tag, leaving the key in place for the next form. Every call changes the context, so two threads
 * must not use one opener at the same time.
 */
#include "History/HistoryCipherOpener.h"

#include "History/CipherError.h"
#include "History/HistoryCipher.h"
#include "History/HistoryCipherError.h"

#include <algorithm>
#include <array>
#include <climits>
#include <openssl/evp.h>

namespace zorvi {

namespace {

void checkOpening(int result)
{
    if (result != 1)
        throw CipherError(CipherError::Case::libraryFailure);
}

} // namespace

void HistoryCipherOpener::FreeContext::operator()(evp_cipher_ctx_st* context) const
{
    EVP_CIPHER_CTX_free(context);
}

HistoryCipherOpener::HistoryCipherOpener(const Bytes& key)
    : m_context(EVP_CIPHER_CTX_new())
{
    if (key.size() != HistoryCipher::keyBytes)
        throw HistoryCipherError(HistoryCipherError::Case::badKey);
    if (!m_context)
        throw CipherError(CipherError::Case::libraryFailure);
    checkOpening(EVP_DecryptInit_ex(m_context.get(), EVP_aes_256_gcm(), nullptr, key.data(), nullptr));
}

HistoryCipherOpener::~HistoryCipherOpener() = default;

Bytes HistoryCipherOpener::open(const Bytes& sealed)
{
    Bytes plain;
    open(std::span(sealed), plain);
    return plain;
}

void HistoryCipherOpener::open(std::span<const std::uint8_t> sealed, Bytes& plain)
{
    constexpr std::size_t nonceBytes = HistoryCipher::nonceBytes;
    constexpr std::size_t tagBytes = HistoryCipher::tagBytes;
    // Empty content gives the shortest form, 28 bytes. The check also keeps the subtraction below
    // from wrapping round.
    if (sealed.size() < nonceBytes + tagBytes)
        throw CipherError(CipherError::Case::incorrectParameterSize);
    EVP_CIPHER_CTX* context = m_context.get();
    // A new nonce under the key already set up starts a new message.
    checkOpening(EVP_DecryptInit_ex(context, nullptr, nullptr, nullptr, sealed.data()));
    std::size_t length = sealed.size() - nonceBytes - tagBytes;
    plain.resize(length);
    const std::uint8_t* input = sealed.data() + nonceBytes;
    std::uint8_t* output = plain.data();
    // In pieces small enough for the library's int counts.
    while (length > 0) {
        const int take = static_cast<int>(std::min<std::size_t>(length, INT_MAX / 2));
        int written = 0;
        // The bytes written here are unverified; they count only once the final call has accepted
        // the tag.
        checkOpening(EVP_DecryptUpdate(context, output, &written, input, take));
        input += take;
        output += written;
        length -= static_cast<std::size_t>(take);
    }
    // The library takes the tag through a non-const pointer, so it gets a copy instead of the
    // caller's bytes.
    std::array<std::uint8_t, tagBytes> tag {};
    std::copy(sealed.end() - static_cast<std::ptrdiff_t>(tagBytes), sealed.end(), tag.begin());
    // The expected tag has to be set before the final call, which compares it.
    checkOpening(EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_TAG, static_cast<int>(tagBytes), tag.data()));
    int finalBytes = 0;
    // A failure here means a wrong key or altered bytes, hence a case of its own.
    if (EVP_DecryptFinal_ex(context, output, &finalBytes) != 1)
        throw CipherError(CipherError::Case::authenticationFailure);
}

} // namespace zorvi
