/*
 * Exercises sealing and opening of bytes under a 32-byte key, first through the one-shot
 * HistoryCipher calls and then through a HistoryCipherOpener that holds one key for many opens.
 * Sealed data must give back its plain bytes, and refusals must arrive as exceptions whose value
 * tells a bad key from data that is too short or fails authentication. Both suites make their
 * refusal checks through expectError.
 */
#include "History/CipherError.h"
#include "History/HistoryCipher.h"
#include "History/HistoryCipherError.h"
#include "History/HistoryCipherOpener.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

// Error is deduced from the expected value and only that type is caught, so an exception of
// another type leaves the helper and GoogleTest fails the test.
template <typename Error> void expectError(const std::function<void()>& call, Error expected)
{
    try {
        call();
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error, expected);
    }
}

TEST(HistoryCipher, SealsIntoNonceCiphertextAndTag)
{
    const Bytes key = HistoryCipher::newKey();
    ASSERT_EQ(key.size(), 32u);
    EXPECT_NE(HistoryCipher::newKey(), key);

    for (const Bytes& plain : {Bytes {}, bytesOf("a dictation"), Bytes(100'000, 0x5A)}) {
        const Bytes sealed = HistoryCipher::seal(plain, key);
        EXPECT_EQ(sealed.size(), plain.size() + 28);
        EXPECT_EQ(HistoryCipher::open(sealed, key), plain);
        // A fresh nonce every time.
        EXPECT_NE(HistoryCipher::seal(plain, key), sealed);
    }
}

TEST(HistoryCipher, RefusesBadKeysShortDataAndAlteredBytes)
{
    const Bytes key = HistoryCipher::newKey();
    const Bytes sealed = HistoryCipher::seal(bytesOf("secret"), key);
    const HistoryCipherError badKey(HistoryCipherError::Case::badKey);
    expectError([&] { HistoryCipher::seal(bytesOf("x"), Bytes(16, 1)); }, badKey);
    expectError([&] { HistoryCipher::seal(bytesOf("x"), Bytes {}); }, badKey);
    expectError([&] { HistoryCipher::open(sealed, Bytes(33, 1)); }, badKey);

    const CipherError tooShort(CipherError::Case::incorrectParameterSize);
    const CipherError forged(CipherError::Case::authenticationFailure);
    expectError([&] { HistoryCipher::open(Bytes(27, 0), key); }, tooShort);
    expectError([&] { HistoryCipher::open(sealed, HistoryCipher::newKey()); }, forged);
    // The sealed form of the six-byte text is 6 + 28 = 34 bytes, so the flipped positions are 0,
    // 12 and 33. Each round starts from a new copy, which keeps exactly one bit altered.
    for (std::size_t at : {std::size_t {0}, std::size_t {12}, sealed.size() - 1}) {
        Bytes flipped = sealed;
        flipped[at] ^= 0x01;
        expectError([&] { HistoryCipher::open(flipped, key); }, forged);
    }
    // 28 bytes is the length of a sealed empty text, so the size is accepted and the refusal comes
    // from authentication, unlike the 27 bytes above.
    expectError([&] { HistoryCipher::open(Bytes(28, 0), key); }, forged);
}

TEST(HistoryCipherOpener, OpensManyUnderOneKeyAndStaysUsableAfterAFailure)
{
    const Bytes key = HistoryCipher::newKey();
    HistoryCipherOpener opener(key);
    const Bytes first = HistoryCipher::seal(bytesOf("first"), key);
    Bytes flipped = HistoryCipher::seal(bytesOf("second"), key);
    flipped.back() ^= 0x01;
    EXPECT_EQ(opener.open(first), bytesOf("first"));
    expectError([&] { opener.open(flipped); }, CipherError(CipherError::Case::authenticationFailure));
    expectError([&] { opener.open(Bytes(27, 0)); }, CipherError(CipherError::Case::incorrectParameterSize));
    expectError([&] { opener.open(HistoryCipher::seal(bytesOf("x"), HistoryCipher::newKey())); },
        CipherError(CipherError::Case::authenticationFailure));
    for (const Bytes& plain : {Bytes {}, bytesOf("after the failures"), Bytes(100'000, 0x5A)})
        EXPECT_EQ(opener.open(HistoryCipher::seal(plain, key)), plain);
    EXPECT_EQ(opener.open(first), bytesOf("first"));
    // The key length is checked on construction, before any open call.
    expectError([] { HistoryCipherOpener(Bytes(31, 1)); }, HistoryCipherError(HistoryCipherError::Case::badKey));
}

} // namespace
} // namespace zorvi
