/*
 * Checks the validation and sample texts of the dictionary sheets. A filled form goes through the
 * check together with its sheet, and the answer is either nothing or a text key with the fields to
 * mark. The sheet and the mode together decide which fields matter, so the cases also fill fields
 * that must be ignored.
 */
#include "SettingsStore/SheetRules.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using Field = SheetForm::Field;

// Fills all three texts whatever the mode, so a case can put text in a field its sheet does not
// use.
SheetForm typed(SheetForm::Mode mode, std::string term, std::string from, std::string to)
{
    SheetForm form;
    form.mode = mode;
    form.term = std::move(term);
    form.from = std::move(from);
    form.to = std::move(to);
    return form;
}

// A submit names the fields at fault, and only those.
TEST(SheetRules, ACheckNamesOnlyTheFieldsAtFault)
{
    using Mode = SheetForm::Mode;
    using Problem = SheetRules::Problem;
    const std::string long51(51, 'a');
    // Only needed to build the edit sheet; the texts being judged come from the form.
    const Replacement replacement {};
    const struct {
        const char* name;
        SheetKind sheet;
        SheetForm form;
        // Empty means the form is accepted. Otherwise both the message and the exact fields must
        // match.
        std::optional<Problem> expected;
    } cases[] = {
        {"word", AddDictionarySheet {}, typed(Mode::recognise, "ROAS", "", ""), std::nullopt},
        {"no word", AddDictionarySheet {}, typed(Mode::recognise, " ", "x", "y"),
            Problem {K::errRequired, {Field::term}}},
        {"long word", EditWordSheet {}, typed(Mode::recognise, long51, "", ""),
            Problem {K::errTooLongWord, {Field::term}}},
        {"no right side", AddDictionarySheet {}, typed(Mode::correct, "", "الروئس", ""),
            Problem {K::errRequired, {Field::to}}},
        {"no wrong side", EditReplacementSheet {replacement}, typed(Mode::correct, "", "", "ROAS"),
            Problem {K::errRequired, {Field::from}}},
        {"neither side", AddDictionarySheet {}, typed(Mode::correct, "word", "", "\n"),
            Problem {K::errRequired, {Field::from, Field::to}}},
        {"long right side", AddDictionarySheet {}, typed(Mode::correct, "", "a", long51),
            Problem {K::errTooLongWord, {Field::to}}},
        {"same spelling", AddSpellingSheet {}, typed(Mode::recognise, "", "عاوز", " عاوز"),
            Problem {K::errSameSides, {Field::from, Field::to}}},
        {"spelling", AddSpellingSheet {}, typed(Mode::recognise, "", "عاوز", "عايز"), std::nullopt},
    };
    // Blank text counts as missing: " " and "\n" are reported as required. Sides are compared
    // without outer spaces, so " عاوز" equals "عاوز". The spelling sheet checks from and to even
    // in recognise mode, where the dictionary sheet checks the term.
    for (const auto& c : cases)
        EXPECT_EQ(SheetRules::check(c.sheet, c.form), c.expected) << c.name;
}

TEST(SheetRules, EveryFieldShownHasASampleFromTheTextTable)
{
    using Mode = SheetForm::Mode;
    for (const SheetKind& sheet : std::vector<SheetKind> {AddDictionarySheet {}, AddSpellingSheet {}}) {
        for (const Mode mode : {Mode::recognise, Mode::correct}) {
            // The fields come from the rules themselves, so a field newly shown on these sheets
            // fails here until it has a sample.
            for (const Field field : SheetRules::fields(sheet, mode))
                EXPECT_TRUE(SheetRules::placeholder(sheet, mode, field)) << sheetId(sheet);
        }
    }
    // The same field has a different sample on each sheet, so the sheet has to be part of the
    // lookup.
    EXPECT_EQ(SheetRules::placeholder(AddSpellingSheet {}, Mode::recognise, Field::from), K::sampleSpellingFrom);
    EXPECT_EQ(SheetRules::placeholder(AddDictionarySheet {}, Mode::correct, Field::from), K::sampleMisheard);
    EXPECT_EQ(SheetRules::placeholder(AddDictionarySheet {}, Mode::recognise, Field::term), K::sampleWord);
}

} // namespace
} // namespace zorvi
