/*
 * Derives the support sheet's texts from the entry, the sheet's state and the language, without
 * keeping anything itself. Numbers are formatted by the same helper in the error and in the
 * counter, so the limit reads alike in both.
 */
#include "SettingsStore/SupportSheetCopy.h"

#include "Interface/L10n.h"
#include "SupportMessages/SupportMessage.h"
#include "SupportMessages/SupportSheet.h"
#include "Text/BidiText.h"
#include "Text/CountText.h"

namespace zorvi::SupportSheetCopy {

std::string title(SupportEntry entry, Lang lang)
{
    std::string text(L10n::t(entry == SupportEntry::shareFeedback ? K::menuShareFeedback : K::menuTalkToSupport, lang));
    constexpr std::string_view ellipsis = "\u2026";
    // Erasing closes the gap, so the search resumes at the same position; the loop ends when no
    // ellipsis is left.
    for (std::size_t at = text.find(ellipsis); at != std::string::npos; at = text.find(ellipsis, at))
        text.erase(at, ellipsis.size());
    return text;
}

K placeholder(SupportEntry entry)
{
    return entry == SupportEntry::shareFeedback ? K::supportFeedbackPlaceholder : K::supportPlaceholder;
}

std::string_view symbol(SupportEntry entry)
{
    return entry == SupportEntry::shareFeedback ? "text.bubble" : "lifepreserver";
}

std::optional<std::string> problem(const SupportSheet& sheet, Lang lang)
{
    // Tested before the phase, so a text over the limit hides an earlier failed answer.
    if (sheet.isOverLimit()) {
        const std::string limit = CountText::number(SupportMessage::maxLength);
        // The limit is isolated in Arabic so that its digits keep their left-to-right order within
        // the sentence.
        return L10n::format(L10n::t(K::supportTooLong, lang), lang == Lang::ar ? BidiText::isolateLTR(limit) : limit);
    }
    const auto* failed = std::get_if<SupportSheet::Failed>(&sheet.phase());
    if (!failed)
        return std::nullopt;
    switch (failed->answer) {
    case SupportAnswer::rateLimited:
        return std::string(L10n::t(K::supportRateLimited, lang));
    case SupportAnswer::signedOut:
        return std::string(L10n::t(K::supportSignedOut, lang));
    case SupportAnswer::invalid:
        return std::string(L10n::t(K::supportInvalid, lang));
    // Inside a failed phase these two carry no more precise reason, so both get the general text
    // below.
    case SupportAnswer::sent:
    case SupportAnswer::failed:
        break;
    }
    return std::string(L10n::t(K::supportFailed, lang));
}

std::string counter(const SupportSheet& sheet)
{
    return CountText::number(static_cast<std::int64_t>(sheet.length())) + " / "
        + CountText::number(SupportMessage::maxLength);
}

TextDirection direction(std::string_view text, Lang lang)
{
    if (text.empty())
        return lang == Lang::ar ? TextDirection::rightToLeft : TextDirection::leftToRight;
    return BidiText::naturalDirection(text);
}

} // namespace zorvi::SupportSheetCopy
