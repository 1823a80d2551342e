/*
 * Turns feed text into a checked `UpdateFeed` and builds the text its signature covers. Decoding
 * gives either a complete feed or nothing, but it checks only the signature's length; whether it
 * is genuine is left to the caller.
 */
#include "Updates/UpdateFeed.h"

#include "Support/Base64.h"
#include "Support/HexDigit.h"
#include "Support/Json.h"
#include "Support/JsonField.h"
#include "Updates/AppVersion.h"

#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

std::optional<Bytes> feedDigest(std::string_view hex)
{
    // An even, fixed length also keeps `hex[i + 1]` within the text.
    if (hex.size() != 64)
        return std::nullopt;
    Bytes bytes;
    bytes.reserve(32);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexDigitValue(hex[i]);
        const int low = hexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // "a3" gives 10 * 16 + 3 = 163.
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

} // namespace

std::optional<UpdateFeed> UpdateFeed::decode(std::string_view text)
{
    // Checked before parsing, so an oversized text costs no parsing work.
    if (text.size() > maxFeedBytes)
        return std::nullopt;
    const auto json = parseJson(text);
    if (!json || !json->is_object())
        return std::nullopt;
    auto version = JsonField::string(*json, "version");
    auto url = JsonField::string(*json, "url");
    const auto size = JsonField::integer(*json, "size");
    const auto digest = JsonField::string(*json, "sha256");
    const auto signature = JsonField::string(*json, "signature");
    if (!version || !url || !size || !digest || !signature)
        return std::nullopt;
    if (!AppVersion::parse(*version) || url->empty() || *size < 1 || *size > maxArchiveBytes)
        return std::nullopt;
    auto sha256 = feedDigest(*digest);
    auto signatureBytes = Base64::decode(*signature, Base64Alphabet::standard);
    if (!sha256 || !signatureBytes || signatureBytes->size() != 64)
        return std::nullopt;
    return UpdateFeed {std::move(*version), std::move(*url), *size, std::move(*sha256), std::move(*signatureBytes)};
}

std::string UpdateFeed::statement(std::string_view version, std::int64_t size, const Bytes& sha256)
{
    static constexpr char digits[] = "0123456789abcdef";
    // Must match the signer's text byte for byte. The version goes in as the feed spells it, so
    // "1.5" and "1.5.0" need different signatures although they compare equal.
    std::string text = "zorvi-update\n";
    text += version;
    text += '\n';
    text += std::to_string(size);
    text += '\n';
    for (const std::uint8_t byte : sha256) {
        // The high half comes first: 163 is 0xA3 and gives "a3".
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0x0F]);
    }
    text += '\n';
    return text;
}

} // namespace zorvi
