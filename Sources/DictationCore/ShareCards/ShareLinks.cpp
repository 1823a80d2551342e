#include "ShareCards/ShareLinks.h"

#include "Support/Url.h"
#include "Text/Unicode.h"

namespace zorvi::ShareLinks {

namespace {

constexpr std::string_view shareUnreserved = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";

} // namespace

std::string encode(std::string_view text)
{
    // Bytes that name no character cannot be written as a character's escapes.
    if (!Unicode::isValidUtf8(text))
        return {};
    return Url::percentEncode(text, shareUnreserved);
}

std::string x(std::string_view text, std::string_view url)
{
    return std::string(xComposer) + "?text=" + encode(text) + "&url=" + encode(url);
}

std::string linkedIn(std::string_view text)
{
    return std::string(linkedInFeed) + "?shareActive=true&text=" + encode(text);
}

} // namespace zorvi::ShareLinks
