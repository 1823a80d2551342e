/*
 * Converts bytes to Base64 text and back in two alphabets that differ in their last two digits and
 * in padding. Standard text is written with padding and must have it when read; url text is
 * written without it and read either way. The digit strings drive both directions, since decode
 * uses tables reversed from them.
 */
#include "Support/Base64.h"

#include <array>

namespace zorvi::Base64 {

namespace {

constexpr std::string_view standardDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view urlDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string_view digitsOf(Base64Alphabet alphabet)
{
    return alphabet == Base64Alphabet::url ? urlDigits : standardDigits;
}

// Digit values end at 63, so this marker cannot be mistaken for one.
constexpr std::uint8_t invalid = 0xFF;

std::array<std::uint8_t, 256> reverseTable(std::string_view digits)
{
    std::array<std::uint8_t, 256> table {};
    table.fill(invalid);
    for (std::size_t i = 0; i < digits.size(); ++i)
        table[static_cast<unsigned char>(digits[i])] = static_cast<std::uint8_t>(i);
    return table;
}

} // namespace

std::string encode(const Bytes& bytes, Base64Alphabet alphabet)
{
    const auto digits = digitsOf(alphabet);
    const bool pad = alphabet == Base64Alphabet::standard;
    std::string text;
    // Rounds up to whole groups: 4 bytes reserve 8 characters, of which the url form uses 6.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes make 24 bits, cut into four digits of 6: 77, 97, 110 become 19, 22, 5, 46,
        // written "TWFu".
        const std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        text.push_back(digits[(group >> 18) & 0x3F]);
        text.push_back(digits[(group >> 12) & 0x3F]);
        text.push_back(digits[(group >> 6) & 0x3F]);
        text.push_back(digits[group & 0x3F]);
    }
    const std::size_t rest = bytes.size() - i;
    // The 8 bits of a single byte need two digits, the second filled up with four zero bits: 77
    // becomes "TQ", then "==" in the standard form.
    if (rest == 1) {
        const std::uint32_t group = bytes[i] << 16;
        text.push_back(digits[(group >> 18) & 0x3F]);
        text.push_back(digits[(group >> 12) & 0x3F]);
        if (pad)
            text.append("==");
    } else if (rest == 2) {
        const std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8);
        text.push_back(digits[(group >> 18) & 0x3F]);
        text.push_back(digits[(group >> 12) & 0x3F]);
        text.push_back(digits[(group >> 6) & 0x3F]);
        if (pad)
            text.push_back('=');
    }
    return text;
}

std::optional<Bytes> decode(std::string_view text, Base64Alphabet alphabet)
{
    static const auto standardTable = reverseTable(standardDigits);
    static const auto urlTable = reverseTable(urlDigits);
    const auto& table = alphabet == Base64Alphabet::url ? urlTable : standardTable;

    // Counts at most two "="; a third stays in the body and fails the table lookup.
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    if (padding > 0 && text.size() % 4 != 0)
        return std::nullopt;
    if (alphabet == Base64Alphabet::standard && text.size() % 4 != 0)
        return std::nullopt;
    const std::string_view body = text.substr(0, text.size() - padding);
    // A lone last digit carries 6 bits, too few for a byte.
    if (body.size() % 4 == 1)
        return std::nullopt;

    Bytes bytes;
    bytes.reserve(body.size() * 3 / 4);
    std::uint32_t accumulator = 0;
    int bits = 0;
    for (char c : body) {
        const std::uint8_t value = table[static_cast<unsigned char>(c)];
        if (value == invalid)
            return std::nullopt;
        // Bits already written out are never cleared; they move up and fall off the unsigned
        // value, and only the low ones counted by `bits` are still pending.
        accumulator = (accumulator << 6) | value;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>((accumulator >> bits) & 0xFF));
        }
    }
    // Leftover bits must be zero, so that every byte string has one encoding.
    if ((accumulator & ((1u << bits) - 1)) != 0)
        return std::nullopt;
    return bytes;
}

} // namespace zorvi::Base64
