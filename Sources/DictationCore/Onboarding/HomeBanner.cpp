/*
 * Picks the home page's teaching banner and supplies its texts in the user's language. choose
 * decides from the caller's state alone: whether the checklist shows, which keys are closed and
 * whether a tone is set. Nothing is remembered here, so the caller must add key(banner) to the
 * closed set for a banner to stay away.
 */
#include "Onboarding/HomeBanner.h"

namespace zorvi::HomeBanners {

namespace {

std::string bannerText(Lang lang, const char* english, const char* arabic)
{
    return lang == Lang::ar ? arabic : english;
}

} // namespace

// The form choose looks up, such as "home.stylesNotice". Changing a raw value would make a banner
// closed under the old key appear again.
std::string key(HomeBanner banner)
{
    return "home." + toRawString(banner);
}

std::optional<HomeBanner> choose(bool checklistVisible, const std::set<std::string>& closed, bool tonesSet)
{
    if (checklistVisible)
        return std::nullopt;
    // The first banner that passes wins. With "home.stylesNotice" closed and a tone set, the first
    // two are passed over and quietSpeaking is chosen.
    for (const HomeBanner banner : rawCases<HomeBanner>()) {
        // Its call to action is answered once a tone is set.
        if (banner == HomeBanner::soundLikeYou && tonesSet)
            continue;
        if (!closed.contains(key(banner)))
            return banner;
    }
    return std::nullopt;
}

std::string title(HomeBanner banner, Lang lang)
{
    switch (banner) {
    case HomeBanner::stylesNotice:
        return bannerText(lang, "Styles changed", "تغيّرت الأساليب");
    case HomeBanner::soundLikeYou:
        return bannerText(lang, "Make Zorvi sound like you", "اجعل زورفي يكتب بأسلوبك");
    case HomeBanner::quietSpeaking:
        return bannerText(lang, "Working around other people?", "هل حولك أشخاص؟");
    }
    // Reached only by a value outside the enumerators; the empty text keeps the function defined
    // for it.
    return {};
}

std::string message(HomeBanner banner, Lang lang)
{
    switch (banner) {
    case HomeBanner::stylesNotice:
        return bannerText(lang,
            "Styles now change punctuation only. Transforms (Formal Arabic, English, Professional) moved to the "
            "Transforms page.",
            "أصبحت الأساليب تغيّر علامات الترقيم فقط. أما التحويلات (فصحى، إنجليزي، مهني) فقد انتقلت إلى صفحة "
            "التحويلات.");
    case HomeBanner::soundLikeYou:
        return bannerText(lang, "Pick a tone for each kind of app. It only changes punctuation, never your words.",
            "اختر أسلوبًا لكل نوع من التطبيقات. يغيّر علامات الترقيم فقط، ولا يغيّر كلامك أبدًا.");
    case HomeBanner::quietSpeaking:
        return bannerText(lang, "Speak softly and keep the mic close. Zorvi still hears you.",
            "تحدّث بصوت منخفض وقرّب الميكروفون، وسيسمعك زورفي رغم ذلك.");
    }
    return {};
}

std::optional<std::string> link(HomeBanner banner, Lang lang)
{
    if (banner == HomeBanner::quietSpeaking)
        return bannerText(lang, "Read the 1-minute guide", "اقرأ الدليل في دقيقة");
    return std::nullopt;
}

std::optional<std::string> action(HomeBanner banner, Lang lang)
{
    switch (banner) {
    case HomeBanner::stylesNotice:
        return bannerText(lang, "Open Transforms", "افتح التحويلات");
    case HomeBanner::soundLikeYou:
        return bannerText(lang, "Start now", "ابدأ");
    case HomeBanner::quietSpeaking:
        // This banner offers its guide through link instead of a button.
        return std::nullopt;
    }
    return std::nullopt;
}

// The tone banner stays after its button is pressed, because choose drops it once a tone is really
// set. The quiet-speaking banner has no button at all.
bool closesOnAction(HomeBanner banner)
{
    return banner == HomeBanner::stylesNotice;
}

} // namespace zorvi::HomeBanners
