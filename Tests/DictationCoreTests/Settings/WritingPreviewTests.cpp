/*
 * Builds the sample sentence that shows a user's writing choices and checks its words, marks and
 * grouping. WritingPreview::of turns an optional profile into dialect, digits, English terms and
 * spelling, tokens writes the sentence from these and the spelling presets, and groups then joins
 * an article to the word after it. Most checks address a word by its position, so a change to the
 * sentence moves the expected indexes.
 */
#include "Settings/WritingPreview.h"
#include "Text/BidiText.h"

#include <gtest/gtest.h>

using namespace zorvi;

namespace {

// Drops the marks so that a test can compare the words alone.
std::vector<std::string> texts(const std::vector<PreviewToken>& tokens)
{
    std::vector<std::string> out;
    for (const PreviewToken& token : tokens)
        out.push_back(token.text);
    return out;
}

// Alef, lam and a tatweel: the Arabic article as a token of its own in front of a Latin word.
const std::string article = "\u0627\u0644\u0640";

} // namespace

TEST(WritingPreview, WithoutAProfileTheDefaultsWriteGulfWordsLatinTermsAndWesternDigits)
{
    const WritingPreview preview = WritingPreview::of(std::nullopt);
    const std::vector<PreviewToken> tokens = preview.tokens({});
    // The Latin words are expected inside a bidi isolate, which keeps them from disturbing the
    // order of the right-to-left text around them.
    EXPECT_EQ(texts(tokens),
        (std::vector<std::string> {"أنا", "أبغى", "أخلص", article, BidiText::isolate("report"), "الحين", "عشان",
            article, BidiText::isolate("meeting"), "الساعة", "3"}));
    EXPECT_FALSE(tokens[3].marked) << "the article is not a choice";
    EXPECT_TRUE(tokens[4].marked);
    const auto groups = WritingPreview::groups(tokens);
    // There are 11 tokens and two of them are articles that join the next word, so 9 groups
    // remain.
    ASSERT_EQ(groups.size(), 9u) << "each article flows with its English word";
    EXPECT_EQ(texts(groups[3]), (std::vector<std::string> {article, BidiText::isolate("report")}));
}

// A profile that has not chosen yet (the service's fresh profile holds empty
// values) shows the defaults as chosen, and keeps any value it did choose.
TEST(WritingPreview, AnEmptyChoiceOfAProfileShowsTheDefault)
{
    UserSettings settings;
    settings.dialect = "";
    settings.digits = "arabic-indic";
    settings.englishTerms = "";
    settings.spelling = {{"ابغى", "أبغى"}};
    const WritingPreview preview = WritingPreview::of(settings);
    // The empty dialect and terms become "gulf" and "latin", while the chosen digits and the
    // spelling map pass through unchanged.
    EXPECT_EQ(preview, (WritingPreview {"gulf", "arabic-indic", "latin", {{"ابغى", "أبغى"}}}));
}

TEST(WritingPreview, EachChoiceChangesItsOwnWords)
{
    struct Case {
        const char* name;
        WritingPreview preview;
        std::size_t count;
        std::size_t index;
        std::string word;
    };
    // Arabic terms carry the article inside the word, so the sentence shrinks from 11 tokens to 9.
    // The first term then sits at index 3, where the article was, and the second moves from 8 to
    // 6.
    const std::vector<Case> cases {
        {"egyptian want", {"egyptian", "western", "latin", {}}, 11, 1, "عايز"},
        {"egyptian now", {"egyptian", "western", "latin", {}}, 11, 5, "دلوقتي"},
        {"arabic terms", {"gulf", "western", "arabic", {}}, 9, 3, "الريبورت"},
        {"arabic terms meeting", {"gulf", "western", "arabic", {}}, 9, 6, "الميتنج"},
        {"indic digits", {"gulf", "arabic-indic", "latin", {}}, 11, 10, "٣"},
        // Unknown values are the non-matching case of each choice.
        {"unknown dialect", {"levantine", "roman", "mixed", {}}, 11, 1, "عايز"},
        {"unknown digits", {"levantine", "roman", "mixed", {}}, 11, 10, "3"},
        {"unknown terms", {"levantine", "roman", "mixed", {}}, 11, 3, article},
    };
    for (const Case& each : cases) {
        const auto tokens = each.preview.tokens({});
        // Has to be a fatal check, because the next line indexes the tokens without a bounds
        // check.
        ASSERT_EQ(tokens.size(), each.count) << each.name;
        EXPECT_EQ(tokens[each.index].text, each.word) << each.name;
    }
}

TEST(WritingPreview, TheSpellingMapChangesOnlyTheWordsOfPresetsWhosePreferredIsTheSampleWord)
{
    const std::vector<SpellingPreset> presets {
        {"عشان", "علشان", std::nullopt},
        // Its variant is a sample word, its preferred is not: no effect.
        {"عاوز", "عايز", std::nullopt},
    };
    // The map leads from a spelling to the one to write instead. Token 6 is the first preset's
    // preferred word, so its entry turns it into the variant.
    WritingPreview preview {"egyptian", "western", "latin", {{"عشان", "علشان"}, {"عاوز", "عايز"}}};
    const auto tokens = preview.tokens(presets);
    EXPECT_EQ(tokens[6].text, "علشان");
    EXPECT_EQ(tokens[1].text, "عايز");

    // With the entry reversed, the sample word is no longer a key and stays as it is.
    preview.spelling = {{"علشان", "عشان"}};
    EXPECT_EQ(preview.tokens(presets)[6].text, "عشان") << "the preferred side chosen";
}

TEST(WritingPreview, AnArticleAtTheEndStaysAloneAndOrderAndMarksAreKept)
{
    // The first article joins "x" and the last has nothing after it, so four tokens make three
    // groups.
    const std::vector<PreviewToken> tokens {{"أنا", false}, {article, false}, {"x", true}, {article, false}};
    const auto groups = WritingPreview::groups(tokens);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[1], (std::vector<PreviewToken> {{article, false}, {"x", true}}));
    EXPECT_EQ(groups[2], (std::vector<PreviewToken> {{article, false}}));
}
