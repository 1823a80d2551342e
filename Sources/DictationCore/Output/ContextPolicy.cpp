#include "Output/ContextPolicy.h"

#include "Profile/AccountFeatures.h"
#include "Text/Unicode.h"

#include <algorithm>

namespace zorvi::ContextPolicy {

namespace {

template <std::size_t N> bool among(const std::array<std::string_view, N>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

constexpr auto secureRoles = std::to_array<std::string_view>({"password text", "password"});
constexpr auto numericRoles = std::to_array<std::string_view>({"spin button", "spinbutton"});

} // namespace

bool isBrowser(std::string_view appId)
{
    return among(browsers, Unicode::lowercased(appId));
}

bool isEnabled(const std::optional<AccountFeatures>& features, bool contextAwareness)
{
    return features && features->context && contextAwareness;
}

bool isSecure(std::string_view role, std::string_view subrole)
{
    return among(secureRoles, role) || among(secureRoles, subrole);
}

bool isNumeric(std::string_view role, std::string_view subrole)
{
    return among(numericRoles, role) || among(numericRoles, subrole);
}

std::optional<ContextSkip> skip(
    const ContextField& field, std::string_view ownAppId, const std::optional<ContextSkipList>& skipList)
{
    const std::string appId = Unicode::lowercased(field.appId);
    if (appId.empty())
        return ContextSkip::unknownApp;
    if (appId == Unicode::lowercased(ownAppId))
        return ContextSkip::ownApp;
    if (!skipList)
        return ContextSkip::noSkipList;
    if (skipList->contains(appId))
        return ContextSkip::skipListed;
    if (field.isSecure)
        return ContextSkip::secure;
    if (field.isNumeric)
        return ContextSkip::numeric;
    // A browser's own controls, the address bar above all, hold what the user
    // typed to navigate, not text being written.
    if (among(urlBarIdentifiers, Unicode::lowercased(field.identifier)) || (field.isBrowser && !field.inWebContent))
        return ContextSkip::urlBar;
    return std::nullopt;
}

std::optional<TextContext> read(
    const std::optional<ContextField>& field, std::string_view ownAppId, const std::optional<ContextSkipList>& skipList)
{
    if (!field || skip(*field, ownAppId, skipList) || !field->readText)
        return std::nullopt;
    const auto texts = field->readText();
    if (!texts)
        return std::nullopt;
    TextContext result = cut(*texts);
    if (result.isEmpty())
        return std::nullopt;
    return result;
}

TextContext cut(const TextContext& context)
{
    return TextContext {
        Unicode::suffixScalars(context.before, maxChars),
        Unicode::prefixScalars(context.after, maxChars),
        Unicode::prefixScalars(context.selection, maxChars),
    };
}

} // namespace zorvi::ContextPolicy
