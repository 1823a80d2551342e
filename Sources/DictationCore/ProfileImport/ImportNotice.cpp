/*
 * Builds the import notice as one string, in Arabic or English. A fixed opening sentence comes
 * first, then a list of what was added, then how many items did not fit. The last two appear only
 * when they have something to count.
 */
#include "ProfileImport/ImportNotice.h"

#include "ProfileImport/ImportCounts.h"
#include "Text/CountText.h"

#include <vector>

namespace zorvi::ImportNotice {

namespace {

// English uses the first two forms, Arabic the other three.
struct Forms {
    std::string_view singular;
    std::string_view plural;
    std::string_view one;
    std::string_view two;
    std::string_view few;
};

constexpr Forms wordForms {"word", "words", "كلمة", "كلمتان", "كلمات"};
constexpr Forms correctionForms {"correction", "corrections", "تصحيح", "تصحيحان", "تصحيحات"};
constexpr Forms snippetForms {"snippet", "snippets", "اختصار", "اختصاران", "اختصارات"};

// Only exactly 1 takes the singular: 1 gives "word", 2 gives "words".
std::string englishItem(std::int64_t count, const Forms& forms)
{
    return CountText::number(count) + " " + std::string(count == 1 ? forms.singular : forms.plural);
}

// The list must not be empty, since front() is read unchecked. Three items a, b, c become "a, b
// and c"; two become "a and b".
std::string joinEnglish(const std::vector<std::string>& items)
{
    std::string out = items.front();
    for (std::size_t i = 1; i < items.size(); ++i)
        out += (i + 1 == items.size() ? " and " : ", ") + items[i];
    return out;
}

// Needs a non-empty list too, but puts the same separator between all items.
std::string joinArabic(const std::vector<std::string>& items)
{
    std::string out = items.front();
    for (std::size_t i = 1; i < items.size(); ++i)
        out += "، " + items[i];
    return out;
}

} // namespace

std::string text(const ImportCounts& counts, bool arabic)
{
    const std::pair<std::int64_t, const Forms*> added[] = {
        {counts.added.dictionary, &wordForms},
        {counts.added.replacements, &correctionForms},
        {counts.added.snippets, &snippetForms},
    };
    std::vector<std::string> items;
    for (const auto& [count, forms] : added) {
        // Lists that gained nothing are not mentioned.
        if (count >= 1)
            items.push_back(
                arabic ? CountText::arabic(count, forms->one, forms->two, forms->few) : englishItem(count, *forms));
    }
    // One sum for all kinds; the notice does not say which list was full.
    const std::int64_t skipped = counts.skipped.total();

    std::string out
        = arabic ? "أصبح قاموسك وإعداداتك الآن في حسابك." : "Your dictionary and settings are now in your account.";
    if (!items.empty())
        out += arabic ? " أُضيف: " + joinArabic(items) + "." : " Added " + joinEnglish(items) + ".";
    if (skipped >= 1) {
        out += ' ';
        out += arabic
            ? "لم يُضَف " + CountText::arabic(skipped, "عنصر", "عنصران", "عناصر") + ": وصل حسابك إلى الحد الأقصى."
            : CountText::number(skipped) + " didn't fit: your account is at its limit.";
    }
    return out;
}

} // namespace zorvi::ImportNotice
