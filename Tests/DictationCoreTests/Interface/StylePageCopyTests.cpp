#include "Interface/L10n.h"
#include "Interface/StylePageCopy.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(StylePageCopy, ChipsAreIsolatedAndSeparatedByTheLanguagesCommaWithNoSpace)
{
    struct Case {
        std::string_view name;
        bool last;
        Lang lang;
        std::string expected;
    };
    const std::vector<Case> cases {
        {"Slack", false, Lang::en, "\u2068Slack\u2069,"},
        {"Slack", true, Lang::en, "\u2068Slack\u2069"},
        {"Slack", false, Lang::ar, "\u2068Slack\u2069\u060C"},
        {"واتساب", true, Lang::ar, "\u2068واتساب\u2069"},
        // A name holding a mark of its own cannot break out of its isolate.
        {"\u202EGmail", false, Lang::en, "\u2068\u202EGmail\u2069,"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(StylePageCopy::chipText(test.name, test.last, test.lang), test.expected) << test.name;
}

TEST(StylePageCopy, AnApplicationMovesToTheThreeOtherCategoriesInOrder)
{
    using enum StyleCategory;
    EXPECT_EQ(StylePageCopy::moveTargets(personal), (std::vector<StyleCategory> {work, email, other}));
    EXPECT_EQ(StylePageCopy::moveTargets(email), (std::vector<StyleCategory> {personal, work, other}));
    EXPECT_EQ(StylePageCopy::moveTargets(other), (std::vector<StyleCategory> {personal, work, email}));
}

TEST(StylePageCopy, TheWizardsMainButtonAndQuestionFollowTheStep)
{
    using Step = StyleWizard::Step;
    EXPECT_EQ(StylePageCopy::wizardNextKey(Step::intro), K::wizardStart);
    EXPECT_EQ(StylePageCopy::wizardNextKey(Step::personal), K::wizardNext);
    EXPECT_EQ(StylePageCopy::wizardNextKey(Step::email), K::wizardNext);
    EXPECT_EQ(StylePageCopy::wizardNextKey(Step::other), K::wizardDone);
    EXPECT_EQ(StylePageCopy::wizardQuestion(Step::intro), std::nullopt);
    EXPECT_EQ(StylePageCopy::wizardQuestion(Step::work), K::wizardWork);
    EXPECT_EQ(L10n::t(K::wizardDone, Lang::ar), "تم");
}

// Laid out right to left, the first mark stands at the right: an Arabic cue
// begins with U+201D so that both marks curl towards it as they do round an
// English one.
TEST(StylePageCopy, ASnippetTitleQuotesTheCueAndKeepsItsDirection)
{
    EXPECT_EQ(StylePageCopy::snippetTitle("توقيعي"), "\u2068\u201Dتوقيعي\u201C\u2069");
    EXPECT_EQ(StylePageCopy::snippetTitle("my signature"), "\u2068\u201Cmy signature\u201D\u2069");
    EXPECT_EQ(StylePageCopy::snippetTitle(""), "\u2068\u201C\u201D\u2069");
}

} // namespace
} // namespace zorvi
