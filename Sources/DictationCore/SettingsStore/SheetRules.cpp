/*
 * Decides from the sheet's kind and the form which fields appear, what they hint at, when the main
 * button waits and what a submit reports. `correcting` is the shared test that gives a correction
 * the same two sides whether it is added or edited. The functions keep no state and leave the form
 * untouched; `check` trims its own copies of the texts.
 */
#include "SettingsStore/SheetRules.h"

#include "Text/Unicode.h"

namespace zorvi::SheetRules {

namespace {

using Field = SheetForm::Field;

// Words and both sides of a correction are counted in user-perceived characters.
constexpr std::size_t maxWordLength = 50;

bool fits(std::string_view text)
{
    return Unicode::graphemeCount(text) <= maxWordLength;
}

// The mode matters only in the add sheet; an edited replacement is a correction whatever the
// form's mode says.
bool correcting(const SheetKind& sheet, SheetForm::Mode mode)
{
    return std::holds_alternative<EditReplacementSheet>(sheet)
        || (std::holds_alternative<AddDictionarySheet>(sheet) && mode == SheetForm::Mode::correct);
}

// The fields among these that hold nothing but spaces.
std::vector<Field> empty(const std::vector<std::pair<Field, std::string>>& typed)
{
    std::vector<Field> found;
    for (const auto& [field, text] : typed) {
        // `check` passes texts already trimmed, which is why a plain emptiness test also catches a
        // field of spaces.
        if (text.empty())
            found.push_back(field);
    }
    return found;
}

std::vector<Field> tooLong(const std::vector<std::pair<Field, std::string>>& typed)
{
    std::vector<Field> found;
    for (const auto& [field, text] : typed) {
        // A text of 50 characters passes and one of 51 is reported.
        if (!fits(text))
            found.push_back(field);
    }
    return found;
}

} // namespace

std::vector<Field> fields(const SheetKind& sheet, SheetForm::Mode mode)
{
    if (std::holds_alternative<AddSpellingSheet>(sheet) || correcting(sheet, mode))
        return {Field::from, Field::to};
    if (std::holds_alternative<EditWordSheet>(sheet) || std::holds_alternative<AddDictionarySheet>(sheet))
        return {Field::term};
    if (std::holds_alternative<AddWebsiteSheet>(sheet))
        return {Field::website};
    return {};
}

std::optional<K> placeholder(const SheetKind& sheet, SheetForm::Mode mode, Field field)
{
    if (std::holds_alternative<AddSpellingSheet>(sheet)) {
        if (field == Field::from)
            return K::sampleSpellingFrom;
        if (field == Field::to)
            return K::sampleSpellingTo;
        return std::nullopt;
    }
    if (correcting(sheet, mode)) {
        if (field == Field::from)
            return K::sampleMisheard;
        if (field == Field::to)
            return K::sampleWord;
        return std::nullopt;
    }
    if (field == Field::term)
        return K::sampleWord;
    return std::nullopt;
}

bool primaryDisabled(const SheetKind& sheet, const SheetForm& form)
{
    if (form.saving)
        return true;
    // Other sheets keep the button enabled and leave wrong input to the submit.
    if (!std::holds_alternative<AddWebsiteSheet>(sheet))
        return false;
    // An application chosen from the list needs no typed website.
    if (!form.app.empty())
        return form.error.has_value();
    // A standing error also blocks the button, so it must be cleared before another try.
    return Unicode::trimWhitespaceAndNewlines(form.website).empty() || form.error.has_value();
}

std::optional<Problem> check(const SheetKind& sheet, const SheetForm& form)
{
    const std::string term = Unicode::trimWhitespaceAndNewlines(form.term);
    const std::string from = Unicode::trimWhitespaceAndNewlines(form.from);
    const std::string to = Unicode::trimWhitespaceAndNewlines(form.to);
    if (std::holds_alternative<AddSpellingSheet>(sheet) || correcting(sheet, form.mode)) {
        const std::vector<std::pair<Field, std::string>> sides {{Field::from, from}, {Field::to, to}};
        // Missing sides are reported before anything else, so two empty spellings read as required
        // and not as equal.
        if (auto missing = empty(sides); !missing.empty())
            return Problem {K::errRequired, std::move(missing)};
        if (std::holds_alternative<AddSpellingSheet>(sheet)) {
            // The comparison is exact after trimming: "color " equals "color", but "Color" and
            // "color" count as different. A spelling pair returns from this branch without a
            // length check.
            if (from == to)
                return Problem {K::errSameSides, {Field::from, Field::to}};
            return std::nullopt;
        }
        if (auto over = tooLong(sides); !over.empty())
            return Problem {K::errTooLongWord, std::move(over)};
        return std::nullopt;
    }
    if (term.empty())
        return Problem {K::errRequired, {Field::term}};
    if (!fits(term))
        return Problem {K::errTooLongWord, {Field::term}};
    return std::nullopt;
}

} // namespace zorvi::SheetRules
