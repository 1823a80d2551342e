/*
 * Pins the sample profiles and catalogues: their counts, ids, flags and texts, and how the
 * arguments change them. Three builders are compared, for the plain profile, the one with
 * transforms and the one with styles, each in English or Arabic. Many checks pick entries by
 * position, so the order of the sample lists is fixed here as much as their content. Language
 * changes some texts but not the ids or the sizes of the lists checked.
 */
#include "Samples/SampleCatalogues.h"
#include "Samples/SampleProfile.h"
#include "Styles/RichDoc.h"

#include <gtest/gtest.h>

namespace zorvi::test {

using Samples::sampleProfile;
using Samples::transformsProfile;

namespace {

// Reduces a profile to its transform ids in order, so a case can state the expected list in one
// line.
std::vector<std::string> transformIds(const ProfileView& profile)
{
    std::vector<std::string> ids;
    for (const CustomTransform& transform : profile.transforms)
        ids.push_back(transform.id);
    return ids;
}

} // namespace

TEST(SampleProfileTest, HoldsTheListsThePagesCountInBothLanguages)
{
    for (const Lang lang : {Lang::en, Lang::ar}) {
        const ProfileView profile = sampleProfile(lang);
        EXPECT_EQ(profile.revision, 12);
        EXPECT_EQ(profile.dictionary.size(), 7U);
        EXPECT_EQ(profile.replacements.size(), 3U);
        EXPECT_EQ(profile.snippets.size(), 4U);
        EXPECT_EQ(profile.recent.size(), 3U);
        EXPECT_EQ(profile.settings.uiLanguage, lang == Lang::ar ? "ar" : "en");
        EXPECT_EQ(profile.settings.dialect, "egyptian");
        EXPECT_EQ(profile.settings.spelling.size(), 5U);
        EXPECT_EQ(profile.settings.spelling.at("عاوز"), "عايز");
        // The plain profile has no transforms in either language; transformsProfile() is what
        // supplies them.
        EXPECT_TRUE(profile.transforms.empty());
    }
}

TEST(SampleProfileTest, EntriesCarryTheIdsFlagsAndDatesTheStatesPickOut)
{
    const ProfileView profile = sampleProfile(Lang::ar);
    const std::vector<DictionaryEntry>& words = profile.dictionary;
    // The entries are read by position, so inserting a word in the middle of the sample dictionary
    // breaks these checks even when the entries themselves are unchanged.
    EXPECT_EQ(words[0].id, "d1");
    EXPECT_EQ(words[0].term, "ROAS");
    EXPECT_TRUE(words[0].starred);
    EXPECT_EQ(words[0].hits, 42);
    EXPECT_EQ(words[1].id, "d2");
    EXPECT_EQ(words[1].term, Samples::SampleNames::brand);
    EXPECT_EQ(words[1].source, "learned");
    // The dictionary search state looks for the tool by its first word.
    EXPECT_EQ(words[3].term.substr(0, words[3].term.find(' ')), "Adwise");
    EXPECT_TRUE(words[5].imported);
    EXPECT_TRUE(words[6].imported);
    // The two imported words are one second apart, so sorting by date gives them a definite order.
    EXPECT_EQ(words[5].createdAt, "2026-10-09T09:00:00.000Z");
    EXPECT_EQ(words[6].createdAt, "2026-10-09T09:00:01.000Z");
    EXPECT_EQ(profile.replacements[0].from, "الروئس");
    // One replacement has not been used yet and the next has 14 hits, so both cases are present in
    // the sample.
    EXPECT_EQ(profile.replacements[0].hits, 0);
    EXPECT_EQ(profile.replacements[1].hits, 14);
    EXPECT_EQ(profile.recent[0].itemIds, std::vector<std::string> {"r1"});
    EXPECT_EQ(profile.recent[2].to, Samples::SampleNames::brand);
    EXPECT_EQ(profile.snippets[2].text, "Best regards, Karim Adel · Nileva");
}

TEST(SampleProfileTest, EmptyKeepsTheSettingsAndDropsEveryList)
{
    const ProfileView full = sampleProfile(Lang::en);
    const ProfileView empty = sampleProfile(Lang::en, {.empty = true});
    EXPECT_TRUE(empty.dictionary.empty());
    EXPECT_TRUE(empty.replacements.empty());
    EXPECT_TRUE(empty.snippets.empty());
    EXPECT_TRUE(empty.recent.empty());
    // Settings are compared as a whole: asking for an empty profile must clear the lists without
    // touching any setting.
    EXPECT_EQ(empty.settings, full.settings);
}

TEST(SampleProfileTest, CommandKeyAndLearningFollowTheArguments)
{
    EXPECT_EQ(sampleProfile(Lang::en, {.commandKey = "right-command"}).settings.commandKey, "right-command");
    // Without arguments the command key is "off" and learning is on. Each call here changes one
    // option and leaves the other at its default.
    EXPECT_EQ(sampleProfile(Lang::en).settings.commandKey, "off");
    EXPECT_TRUE(sampleProfile(Lang::en).settings.autoLearn);
    EXPECT_FALSE(sampleProfile(Lang::en, {.autoLearn = false}).settings.autoLearn);
}

TEST(SampleProfileTest, AddressSnippetKeepsItsPlainAndRichForms)
{
    const ProfileView profile = sampleProfile(Lang::ar);
    const Snippet& address = profile.snippets[3];
    EXPECT_EQ(address.id, "s4");
    // The snippet stores the address twice, as plain text and as a serialized rich document. The
    // plain form must equal what the document gives as text, and parsing the rich form must give
    // back the same document, so the two cannot drift apart.
    EXPECT_EQ(address.text, Samples::addressSnippet().plainText());
    // The rich form is optional and is dereferenced on the next line, so a missing one has to end
    // the test here.
    ASSERT_TRUE(address.rich);
    EXPECT_EQ(RichDoc::parse(*address.rich), Samples::addressSnippet());
    EXPECT_TRUE(Samples::addressSnippet().hasFormatting());
    EXPECT_EQ(Samples::addressSnippet().paragraphs.size(), 4U);
}

TEST(SampleProfileTest, TransformsFollowTheCount)
{
    struct Case {
        int count;
        std::vector<std::string> ids;
    };
    // The count is kept within 1 and 8: 0 and -4 still give "t1", 3 gives three, and 20 stops at
    // "t8".
    const std::vector<Case> cases {
        {1, {"t1"}},
        {0, {"t1"}},
        {-4, {"t1"}},
        {3, {"t1", "t2", "t3"}},
        {20, {"t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(transformIds(transformsProfile(Lang::en, c.count, std::nullopt)), c.ids) << c.count;

    // The same call sets the transform that is applied automatically. Given nullopt, as in the
    // last check of this test, the setting stays empty and does not fall back to a transform.
    const ProfileView three = transformsProfile(Lang::en, 3, "polish");
    EXPECT_EQ(three.transforms[1].name, "Tweet");
    EXPECT_EQ(three.transforms[1].prompt, "Rewrite it as a tweet.");
    EXPECT_EQ(three.transforms[2].prompt, "Rewrite it as a meeting notes.");
    EXPECT_EQ(three.settings.autoApplyTransform, "polish");
    EXPECT_EQ(transformsProfile(Lang::en, 20, std::nullopt).transforms.back().name, "Thank-you note");
    EXPECT_EQ(transformsProfile(Lang::en, 1, std::nullopt).settings.autoApplyTransform, std::nullopt);
}

TEST(SampleProfileTest, ArabicTransformsTranslateOnlyTheFirst)
{
    const ProfileView arabic = transformsProfile(Lang::ar, 3, std::nullopt);
    const ProfileView english = transformsProfile(Lang::en, 3, std::nullopt);
    EXPECT_EQ(arabic.transforms[0].name, "بوست LinkedIn");
    EXPECT_EQ(english.transforms[0].name, "LinkedIn post");
    EXPECT_NE(arabic.transforms[0].prompt, english.transforms[0].prompt);
    // The samples are shared by both languages, while the first transform's name and prompt are
    // translated. The size is checked as fatal before the first sample is read.
    EXPECT_EQ(arabic.transforms[0].samples, english.transforms[0].samples);
    ASSERT_EQ(arabic.transforms[0].samples.size(), 2U);
    // Nine sentences joined by single spaces: a sample longer than a line.
    EXPECT_EQ(std::count(arabic.transforms[0].samples[0].begin(), arabic.transforms[0].samples[0].end(), '.'), 9);
    // From the second transform on, the compared entry is equal in every field, so it keeps its
    // English text in the Arabic profile too.
    EXPECT_EQ(arabic.transforms[1], english.transforms[1]);
    EXPECT_EQ(arabic.settings.polish.instructions.front(), "ما تستخدمش إيموجي.");
    EXPECT_EQ(english.settings.polish.instructions.front(), "Never use emojis.");
}

TEST(SampleProfileTest, StyleProfilesCarryTonesAndTheSignOff)
{
    // Turning the tones off empties their map but leaves the sign-off, which then carries a name
    // in the profile's language.
    const ProfileView plain = Samples::stylesProfile(Lang::en, {.tones = false});
    EXPECT_TRUE(plain.settings.tones.empty());
    EXPECT_EQ(plain.settings.styles.signOff.name, "Karim");
    // An Arabic e-mail is signed with an Arabic name.
    EXPECT_EQ(Samples::stylesProfile(Lang::ar, {.tones = false}).settings.styles.signOff.name, "كريم");
    // Tones are not mentioned here and are present, so they are on by default. A sign-off taken
    // from a snippet replaces the name: the snippet id is set and the name is empty, not both.
    const ProfileView snippet = Samples::stylesProfile(Lang::ar, {.snippetSignOff = true, .cleanup = "medium"});
    EXPECT_EQ(snippet.settings.tones.at("work"), "excited");
    EXPECT_EQ(snippet.settings.styles.signOff.snippetId, "s3");
    EXPECT_EQ(snippet.settings.styles.signOff.name, std::nullopt);
    EXPECT_EQ(snippet.settings.cleanupLevel, "medium");
    EXPECT_EQ(snippet.settings.categoryOverrides.size(), 1U);
}

TEST(SampleCataloguesTest, PresetsTargetsAndStats)
{
    const SpellingPresetLists& presets = Samples::samplePresets();
    EXPECT_EQ(presets.presets.size(), 5U);
    EXPECT_EQ(presets.list("gulf").front().preferred, "أبغى");
    // The top-level list is the Egyptian one, so asking for "egyptian" returns the same entries,
    // while "gulf" has a list of its own.
    EXPECT_EQ(presets.list("egyptian"), presets.presets);

    const std::vector<StyleTarget>& targets = Samples::sampleTargets();
    // Fatal, because front() and back() on an empty list would be undefined.
    ASSERT_EQ(targets.size(), 12U);
    EXPECT_EQ(targets.front().id, "gmail");
    EXPECT_EQ(targets.back().id, "word");
    for (const StyleTarget& target : targets)
        for (const std::string& key : target.keys)
            EXPECT_TRUE(key.starts_with("site:") || key.starts_with("app:")) << key;

    const HomeStats& stats = Samples::sampleStats();
    // The week runs up to today, so its last figure and today's count are the same number and must
    // be changed together.
    EXPECT_EQ(stats.week.back(), stats.wordsToday);
    EXPECT_EQ(stats.dictationsToday, 34);
}

} // namespace zorvi::test
