/*
 * Supplies the wording around the shortcut list and panel, each function handing its English and
 * Arabic literals to one chooser. No state is kept, so a language change takes effect at the next
 * call.
 */
#include "ShortcutDisplay/ShortcutListCopy.h"

#include <string_view>

namespace zorvi::ShortcutListCopy {

namespace {

// Any language other than Arabic gets the English text. A new Lang value would therefore show
// English until this choice is extended.
std::string text(Lang lang, std::string_view english, std::string_view arabic)
{
    return std::string(lang == Lang::ar ? arabic : english);
}

} // namespace

std::string heading(Lang lang)
{
    return text(lang, "Keyboard shortcuts", "اختصارات لوحة المفاتيح");
}

std::string notSet(Lang lang)
{
    return text(lang, "Not set", "غير محدد");
}

std::string reset(Lang lang)
{
    return text(lang, "Reset to default", "استعد الافتراضي");
}

std::string pressKeys(Lang lang)
{
    return text(lang, "Press keys…", "اضغط المفاتيح…");
}

std::string alternativeKeys(Lang lang)
{
    return text(lang, "Use alternative keys", "استخدم مفاتيح بديلة");
}

std::string fnHint(Lang lang)
{
    return text(lang, "So fn only dictates: in your desktop's keyboard settings, give the fn key no other action.",
        "ليُستخدم fn للإملاء فقط: من إعدادات لوحة المفاتيح في سطح المكتب، لا تُسند إلى مفتاح fn أي إجراء آخر.");
}

std::string alternativeWarning(Lang lang)
{
    return text(lang, "If another dictation app is still running, both apps will start writing at the same time.",
        "إذا كان برنامج إملاء آخر لا يزال يعمل، فسيكتب البرنامجان معًا.");
}

// The Arabic text quotes the push-to-talk and hands-free titles exactly as ShortcutList::title
// writes them, so a change to either title has to be repeated here.
std::string desktopHolds(Lang lang)
{
    return text(lang,
        "Your desktop holds these keys: give push to talk and hands-free their keys in its keyboard shortcut "
        "settings. The other shortcuts do not work here.",
        "سطح المكتب هو من يحتفظ بهذه المفاتيح: عيّن مفتاحَي «اضغط مطوّلًا وتحدّث» و«بدون يدين» في إعدادات "
        "اختصارات لوحة المفاتيح فيه. لا تعمل الاختصارات الأخرى هنا.");
}

// ShortcutPanel puts this in the note of desktop-held rows whose target is not an action the
// desktop carries, custom transforms included.
std::string notHeardHere(Lang lang)
{
    return text(lang, "Not on this desktop", "غير متاح على سطح المكتب هذا");
}

} // namespace zorvi::ShortcutListCopy
