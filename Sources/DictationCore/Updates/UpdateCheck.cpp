/*
 * Takes a feed text through decoding, signature, address and version in that order, and the first
 * failure decides the result.
 */
#include "Updates/UpdateCheck.h"

#include "Updates/FeedAddress.h"
#include "Updates/UpdateSignature.h"

namespace zorvi::UpdateCheck {

Result evaluate(std::string_view feedText, const AppVersion& current, const Bytes& publicKey)
{
    auto feed = UpdateFeed::decode(feedText);
    if (!feed)
        return Refused {"feed malformed"};
    if (!UpdateSignature::verify(publicKey, feed->signedStatement(), feed->signature))
        return Refused {"feed signature invalid"};
    // The signed statement leaves the address out, so a valid signature says nothing about it and
    // it is checked separately.
    const auto archive = FeedAddress::parse(feed->url);
    if (!archive || !archive->isAllowed())
        return Refused {"archive address not allowed"};
    const auto version = AppVersion::parse(feed->version);
    if (!version || *version <= current)
        return NotNewer {feed->version};
    return Newer {std::move(*feed)};
}

} // namespace zorvi::UpdateCheck
