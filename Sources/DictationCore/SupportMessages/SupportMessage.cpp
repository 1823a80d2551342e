/*
 * Turns typed text into a checked message and that message into its JSON body. make() applies the
 * text rules and jsonBody() does not repeat them, so messages should come from make().
 */
#include "SupportMessages/SupportMessage.h"

#include "Support/Json.h"
#include "Text/Unicode.h"

#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

bool isAcceptedVersion(std::string_view version)
{
    if (version.empty() || version.size() > 32)
        return false;
    for (char character : version) {
        bool allowed = (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z')
            || (character >= '0' && character <= '9') || character == '+' || character == '-' || character == '.';
        if (!allowed)
            return false;
    }
    return true;
}

} // namespace

std::variant<SupportMessage, SupportRefusal> SupportMessage::make(SupportKind kind, std::string_view text)
{
    std::string trimmed = Unicode::trimWhitespaceAndNewlines(text);
    if (trimmed.empty())
        return SupportRefusal::empty;
    // Measured after trimming, in UTF-16 units: an emoji outside the basic plane counts as 2, and
    // exactly 4000 units still pass.
    if (Unicode::utf16Length(trimmed) > maxLength)
        return SupportRefusal::tooLong;
    return SupportMessage {kind, std::move(trimmed)};
}

std::string SupportMessage::jsonBody(std::optional<std::string_view> appVersion) const
{
    Json body {{"kind", toRawString(kind)}, {"message", text}};
    // An unacceptable version is dropped without a sign to the caller; the message itself still
    // goes out.
    if (appVersion && isAcceptedVersion(*appVersion))
        body["appVersion"] = std::string(*appVersion);
    return dumpJson(body);
}

} // namespace zorvi
