/*
 * Builds the writing page's sample sentence from the user's choices. of() turns a profile into
 * displayable choices, tokens() writes the sentence with them, and groups() then joins each
 * separate article to its English word for layout. The last two steps rely on the same article
 * constant: groups() recognises an article by its exact text.
 */
#include "Settings/WritingPreview.h"

#include "Text/BidiText.h"

#include <algorithm>

namespace zorvi {

namespace {

// The Arabic article drawn with a tatweel, so that it joins the English word after it.
constexpr std::string_view article = "\u0627\u0644\u0640";

} // namespace

WritingPreview WritingPreview::of(const std::optional<UserSettings>& settings)
{
    WritingPreview preview;
    if (!settings)
        return preview;
    // A profile that has not chosen yet (an empty value) shows the default as chosen.
    const auto chosen = [](const std::string& value, std::string& shown) {
        // An empty value leaves `shown` untouched, so the member's initial value remains, for
        // example "gulf" for the dialect.
        if (!value.empty())
            shown = value;
    };
    chosen(settings->dialect, preview.dialect);
    chosen(settings->digits, preview.digits);
    chosen(settings->englishTerms, preview.englishTerms);
    preview.spelling = settings->spelling;
    return preview;
}

std::vector<PreviewToken> WritingPreview::tokens(const std::vector<SpellingPreset>& presets) const
{
    // Only a preset whose preferred spelling is the sample word changes it.
    const auto spell = [&](const std::string& word) {
        // The match is on the preferred spelling as it stands in the sentence, so a preset for
        // some other word has no effect. When several match, the first one wins.
        const auto preset = std::find_if(
            presets.begin(), presets.end(), [&](const SpellingPreset& each) { return each.preferred == word; });
        if (preset == presets.end())
            return word;
        // With no choice recorded for the preset, the sample word stays as it is.
        return preset->chosen(spelling).value_or(word);
    };
    const bool gulf = dialect == "gulf";
    const bool arabicTerms = englishTerms == "arabic";
    std::vector<PreviewToken> words {
        {"أنا", false},
        {spell(gulf ? "أبغى" : "عايز"), true},
        {"أخلص", false},
    };
    // Adds one marked token for the Arabic form, or two for the Latin one: an unmarked article and
    // the marked word. The sentence thus has 9 tokens with "arabic" and 11 otherwise.
    const auto english = [&](std::string_view arabicForm, std::string_view latin) {
        if (arabicTerms) {
            words.push_back({std::string(arabicForm), true});
            return;
        }
        words.push_back({std::string(article), false});
        // The Latin word is isolated so that its left-to-right direction does not disturb the
        // Arabic around it.
        words.push_back({BidiText::isolate(latin), true});
    };
    english("الريبورت", "report");
    words.push_back({spell(gulf ? "الحين" : "دلوقتي"), true});
    words.push_back({spell("عشان"), true});
    english("الميتنج", "meeting");
    words.push_back({"الساعة", false});
    words.push_back({digits == "arabic-indic" ? "٣" : "3", true});
    return words;
}

std::vector<std::vector<PreviewToken>> WritingPreview::groups(const std::vector<PreviewToken>& tokens)
{
    std::vector<std::vector<PreviewToken>> grouped;
    for (std::size_t index = 0; index < tokens.size(); ++index) {
        // The second test keeps index + 1 inside the vector; an article at the very end becomes a
        // group of its own. The 11 tokens of the Latin sentence give 9 groups.
        if (tokens[index].text == article && index + 1 < tokens.size()) {
            grouped.push_back({tokens[index], tokens[index + 1]});
            // Skips the word just placed with its article, which would otherwise appear twice.
            ++index;
        } else {
            grouped.push_back({tokens[index]});
        }
    }
    return grouped;
}

} // namespace zorvi
