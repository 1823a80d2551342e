/*
 * Supplies the getting-started card's texts and works out its progress and visibility from the
 * done and skipped sets. counting adds what the profile proves to a copy, so doneCount, visible
 * and count must be called on that copy to take it into account.
 */
#include "Onboarding/GettingStarted.h"

#include "Profile/ProfileView.h"

#include <algorithm>

namespace zorvi {

std::string GettingStarted::title(Lang lang)
{
    return lang == Lang::ar ? "ابدأ من هنا" : "Getting started";
}

std::string GettingStarted::label(ChecklistItem item, Lang lang)
{
    const bool arabic = lang == Lang::ar;
    switch (item) {
    case ChecklistItem::handsFree:
        return arabic ? "جرّب الإملاء بدون يدين" : "Try hands-free";
    case ChecklistItem::dictionaryWord:
        return arabic ? "أضف كلمة إلى القاموس" : "Add a word to your dictionary";
    case ChecklistItem::tones:
        return arabic ? "اختر أسلوبك" : "Set your tones";
    }
    return {};
}

int GettingStarted::doneCount() const
{
    // An item that is both done and skipped still counts as done.
    return static_cast<int>(std::count_if(
        allChecklistItems.begin(), allChecklistItems.end(), [&](ChecklistItem item) { return done.contains(item); }));
}

bool GettingStarted::visible() const
{
    if (closed)
        return false;
    // With one item done and the other two skipped, nothing is left and the card hides, though the
    // count reads "1 of 3".
    return std::any_of(allChecklistItems.begin(), allChecklistItems.end(),
        [&](ChecklistItem item) { return !done.contains(item) && !skipped.contains(item); });
}

std::string GettingStarted::count(Lang lang) const
{
    return std::to_string(doneCount()) + (lang == Lang::ar ? " من " : " of ")
        + std::to_string(allChecklistItems.size());
}

GettingStarted GettingStarted::counting(const ProfileView& profile) const
{
    // Works on a copy so that the stored progress stays untouched.
    GettingStarted shown = *this;
    if (!profile.dictionary.empty() || !profile.replacements.empty())
        shown.done.insert(ChecklistItem::dictionaryWord);
    if (!profile.settings.tones.empty())
        shown.done.insert(ChecklistItem::tones);
    return shown;
}

} // namespace zorvi
