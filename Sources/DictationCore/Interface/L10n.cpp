/*
 * Finds the interface's fixed texts by key and builds the composed ones from them. Most functions
 * here get their text from t, which hands the language's table to lookup, where English and then
 * the key's name stand in for a missing text. Values are put in by replacing, directly or through
 * format, and are isolated first when the interface is Arabic. quotedInstruction and checkNote
 * write their wording in place, without the tables. The two tables are the only shared state.
 */
#include "Interface/L10n.h"

#include "Interface/StylePageCopy.h"
#include "Interface/TextTable.h"
#include "Styles/StyleCategory.h"
#include "Styles/Tone.h"
#include "Text/BidiText.h"
#include "Text/Unicode.h"

namespace zorvi::L10n {

namespace {

bool isArabic(Lang lang)
{
    return lang == Lang::ar;
}

K categoryKey(StyleCategory category)
{
    switch (category) {
    case StyleCategory::personal:
        return K::labelPersonal;
    case StyleCategory::work:
        return K::labelWork;
    case StyleCategory::email:
        return K::labelEmail;
    case StyleCategory::other:
        return K::labelOther;
    }
    // Reached only by a value outside the four enumerators, which then reads as the other
    // category.
    return K::labelOther;
}

// A word of a note keeps its own direction: Arabic words in a first-strong
// isolate, every other word left to right.
std::string isolatedWord(std::string_view word)
{
    return BidiText::naturalDirection(word) == TextDirection::rightToLeft ? BidiText::isolate(word)
                                                                          : BidiText::isolateLTR(word);
}

} // namespace

const TextTable& en()
{
    // A function-local static is built once, on the first call, and lives until the program ends,
    // so the returned reference stays valid for callers.
    static const TextTable table {englishRows()};
    return table;
}

const TextTable& ar()
{
    static const TextTable table {arabicRows()};
    return table;
}

std::string_view lookup(K key, const TextTable& chosen, const TextTable& english)
{
    // An empty chosen table is passed over, and so is one that lacks the key; both cases continue
    // with English.
    if (!chosen.empty()) {
        if (auto text = chosen.text(key))
            return *text;
    }
    if (auto text = english.text(key))
        return *text;
    return keyName(key);
}

std::string_view t(K key, Lang lang)
{
    return lookup(key, isArabic(lang) ? ar() : en(), en());
}

// Copies the text piece by piece and resumes the search in the original text just after each
// token, so a token inside the value is not replaced again. For "a {0} b" the token is found at 2,
// "a " and the value are appended, from becomes 5, and " b" is added after the loop. The token
// must not be empty: the search advances by its length and would never end.
std::string replacing(std::string_view text, std::string_view token, std::string_view value)
{
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(token); at != std::string_view::npos; at = text.find(token, from)) {
        out.append(text.substr(from, at - from));
        out.append(value);
        from = at + token.size();
    }
    out.append(text.substr(from));
    return out;
}

std::string format(std::string_view text, std::string_view value)
{
    return replacing(text, "%@", value);
}

std::string restHint(std::string_view talk, Lang lang)
{
    // Without a shortcut name there is nothing to insert, so a separate text is used.
    if (talk.empty())
        return std::string(t(K::restHintClick, lang));
    return format(t(K::restHint, lang), isArabic(lang) ? BidiText::isolate(talk) : std::string(talk));
}

std::string toneLabel(Tone tone, StyleCategory category, Lang lang)
{
    return std::string(t(StylePageCopy::toneKey(tone), lang)) + " · " + std::string(t(categoryKey(category), lang));
}

std::string shortcutError(const ShortcutError& error, Lang lang)
{
    // std::visit calls the overload for the error held, and a kind of error without an overload
    // would not compile. The language is a member because a local struct cannot use the parameters
    // of the function around it.
    struct Text {
        Lang lang;
        std::string operator()(const ShortcutNotAllowed& refused) const
        {
            const std::string name = isArabic(lang) ? BidiText::isolateLTR(refused.name) : refused.name;
            return replacing(t(K::shortcutNotAllowed, lang), "{0}", name);
        }
        std::string operator()(const ShortcutTooManyBindings& refused) const
        {
            const K key
                = refused.action == ShortcutAction::cancel ? K::shortcutCancelOnlyOne : K::shortcutTooManyBindings;
            return std::string(t(key, lang));
        }
        std::string operator()(const ShortcutInUse&) const { return std::string(t(K::shortcutInUse, lang)); }
        std::string operator()(const ShortcutTooManyKeys&) const
        {
            return std::string(t(K::shortcutTooManyKeys, lang));
        }
        std::string operator()(const ShortcutNeedsModifier&) const
        {
            return std::string(t(K::shortcutNeedsModifier, lang));
        }
        std::string operator()(const ShortcutLeftAndRight&) const
        {
            return std::string(t(K::shortcutLeftAndRight, lang));
        }
    };
    return std::visit(Text {lang}, error);
}

// The key is found by offset: the transform with value 0 gives K::tfPolish, the one with value 2
// the key two places later. Adding or moving an entry in either enum without the other shifts the
// names, and the compiler does not notice.
std::string transformName(BuiltinTransform transform, Lang lang)
{
    // The name keys follow the order of the built-ins.
    return std::string(t(static_cast<K>(static_cast<int>(K::tfPolish) + static_cast<int>(transform)), lang));
}

std::string againName(std::string_view id, Lang lang)
{
    // Tested before the conversion because this id has a key of its own.
    if (id == "list")
        return std::string(t(K::againList, lang));
    return transformName(fromRaw<BuiltinTransform>(id).value_or(BuiltinTransform::fusha), lang);
}

std::string quotedInstruction(std::string_view instruction, Lang lang)
{
    const std::string trimmed = Unicode::trimWhitespaceAndNewlines(instruction);
    // A spoken instruction is quoted in the marks of its own script; only the
    // empty one falls back to the interface language's.
    const bool guillemets
        = trimmed.empty() ? isArabic(lang) : BidiText::naturalDirection(trimmed) == TextDirection::rightToLeft;
    const std::string body = trimmed.empty() ? "…" : trimmed;
    // The marks follow the instruction's script, not the interface, so an English instruction
    // keeps its curly quotes in an Arabic interface. Isolating the whole keeps the marks on the
    // proper sides of the words.
    return BidiText::isolate(guillemets ? "«" + body + "»" : "“" + body + "”");
}

std::string checkNote(const std::vector<std::string>& missing, Lang lang)
{
    std::vector<std::string> words;
    for (const auto& word : missing) {
        // Trimmed before the test, so that a word of only spaces neither shows in the note nor
        // counts towards the choice between "is" and "are".
        std::string trimmed = Unicode::trimWhitespaceAndNewlines(word);
        if (!trimmed.empty())
            words.push_back(isolatedWord(trimmed));
    }
    // Nothing left after trimming: the rewrite lost nothing worth a note.
    if (words.empty())
        return {};
    if (isArabic(lang)) {
        std::string joined;
        for (const auto& word : words)
            joined += (joined.empty() ? "" : "، ") + word;
        return "تحقّق: " + joined + " غير موجودة";
    }
    if (words.size() == 1)
        return "Check: " + words.front() + " is missing";
    std::string joined;
    // Joins all words but the last, which follows "and": a, b and c give "a, b", then "Check: a, b
    // and c are missing". At least two words remain here, so joined is not empty.
    for (std::size_t i = 0; i + 1 < words.size(); ++i)
        joined += (i == 0 ? "" : ", ") + words[i];
    return "Check: " + joined + " and " + words.back() + " are missing";
}

} // namespace zorvi::L10n
