/*
 * Decides whether the privacy notice is due and supplies its texts. Closing is tracked per user by
 * the string key() builds; keyShownByOnboarding returns that same string when there are data rows,
 * and shouldShow is false once the closed set contains it.
 */
#include "Onboarding/PrivacyNotice.h"

namespace zorvi::PrivacyNotice {

namespace {

bool knownUser(const std::optional<std::string>& userId)
{
    return userId && !userId->empty();
}

} // namespace

std::string key(const std::string& userId)
{
    // User "42" gives "home.privacyUpdate.42"; closed keys with a different prefix would no longer
    // match.
    return "home.privacyUpdate." + userId;
}

bool shouldShow(const std::optional<AccountFeatures>& features, const std::optional<std::string>& userId,
    const std::set<std::string>& closed)
{
    // Absent features count as nothing to announce, and knownUser must come before userId is
    // dereferenced.
    return features && features->cloudStorage && knownUser(userId) && !closed.contains(key(*userId));
}

std::optional<std::string> keyShownByOnboarding(
    const std::vector<OnboardingDataRow>& rows, const std::optional<std::string>& userId)
{
    if (rows.empty() || !knownUser(userId))
        return std::nullopt;
    return key(*userId);
}

std::string title(Lang lang)
{
    return lang == Lang::ar ? "تحديث في الخصوصية" : "Privacy update";
}

std::string message(Lang lang)
{
    return lang == Lang::ar ? "تُحفظ إملاءاتك في حسابك لتجدها لاحقًا. يمكنك إيقاف ذلك أو حذفها في أي وقت."
                            : "Your dictations are saved to your account so you can find them again. You can turn "
                              "this off or delete them at any time.";
}

std::string action(Lang lang)
{
    return lang == Lang::ar ? "افتح البيانات والخصوصية" : "Open Data and Privacy";
}

} // namespace zorvi::PrivacyNotice
