/*
 * Checks the memory behind the getting-started card: which items are done or skipped and whether
 * the card was closed, per account. GettingStartedMemory keeps no lists itself; it reads and
 * writes string lists through two callbacks. load() turns the lists into a GettingStarted value,
 * while markDone(), skip() and close() change what is stored. counting() then adds what the
 * profile already proves, on a copy that is not saved. Keys look like checklist.user-1.done, with
 * local in place of the account when none is given.
 */
#include "Onboarding/GettingStartedMemory.h"
#include "Profile/ProfileView.h"
#include "Twins/InMemoryDefaults.h"

#include <gtest/gtest.h>

#include <map>

namespace zorvi {
namespace {

// The checklist memory over a plain map, counting writes.
class GettingStartedTest : public testing::Test {
protected:
    std::map<std::string, std::vector<std::string>> stored;
    int writes {0};
    // The reader gives std::nullopt for a key that was never written, which is distinct from a
    // stored empty list.
    GettingStartedMemory memory {[this](const std::string& key) -> std::optional<std::vector<std::string>> {
                                     const auto found = stored.find(key);
                                     return found == stored.end() ? std::nullopt : std::optional(found->second);
                                 },
        [this](const std::string& key, const std::vector<std::string>& list) {
            stored[key] = list;
            ++writes;
        }};
};

TEST_F(GettingStartedTest, AFreshMemoryShowsAnOpenEmptyCard)
{
    const GettingStarted card = memory.load(std::nullopt);
    EXPECT_EQ(card, GettingStarted {});
    EXPECT_TRUE(card.visible());
    EXPECT_EQ(card.count(Lang::en), "0 of 3");
    EXPECT_EQ(card.count(Lang::ar), "0 من 3");
    EXPECT_EQ(card.items(),
        (std::vector<ChecklistItem> {ChecklistItem::handsFree, ChecklistItem::dictionaryWord, ChecklistItem::tones}));
}

TEST_F(GettingStartedTest, HandsFreeUseTicksTheItemOnce)
{
    // The first hands-free dictation marks the item; later ones change nothing.
    EXPECT_TRUE(memory.markDone(ChecklistItem::handsFree, "user-1"));
    // False says the item was there already; the write is left out as well, so writes stays at 1.
    EXPECT_FALSE(memory.markDone(ChecklistItem::handsFree, "user-1"));
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(stored["checklist.user-1.done"], std::vector<std::string> {"handsFree"});
    const GettingStarted card = memory.load("user-1");
    EXPECT_EQ(card.doneCount(), 1);
    EXPECT_EQ(card.count(Lang::en), "1 of 3");
}

TEST_F(GettingStartedTest, ItemsAreKeptSortedPerAccount)
{
    memory.markDone(ChecklistItem::tones, std::nullopt);
    EXPECT_EQ(stored["checklist.local.done"], std::vector<std::string> {"tones"});
    // handsFree is marked second but stored first, because the list is sorted by name on writing.
    memory.markDone(ChecklistItem::handsFree, std::nullopt);
    EXPECT_EQ(stored["checklist.local.done"], (std::vector<std::string> {"handsFree", "tones"}));

    // Progress made signed out is never merged into an account's.
    EXPECT_EQ(memory.load("user-1"), GettingStarted {});
    EXPECT_EQ(
        memory.load(std::nullopt).done, (std::set<ChecklistItem> {ChecklistItem::handsFree, ChecklistItem::tones}));
}

TEST_F(GettingStartedTest, SkippingEverythingHidesTheCardWithNothingDone)
{
    // Skipped items do not count as done, yet they are settled: with none left open, the card
    // hides.
    for (const ChecklistItem item : allChecklistItems)
        memory.skip(item, "user-1");
    const GettingStarted card = memory.load("user-1");
    EXPECT_FALSE(card.visible());
    EXPECT_EQ(card.doneCount(), 0);
    EXPECT_EQ(stored["checklist.user-1.skipped"], (std::vector<std::string> {"dictionaryWord", "handsFree", "tones"}));
}

TEST_F(GettingStartedTest, OnlyAClosedListStartingWithOneClosesTheCard)
{
    // The closed flag is kept as a list like the rest, with "1" as its first entry; "0" and an
    // empty list both leave the card open.
    stored["checklist.local.closed"] = {"0"};
    EXPECT_FALSE(memory.load(std::nullopt).closed);
    stored["checklist.local.closed"] = {};
    EXPECT_FALSE(memory.load(std::nullopt).closed);
    memory.close(std::nullopt);
    EXPECT_EQ(stored["checklist.local.closed"], std::vector<std::string> {"1"});
    EXPECT_TRUE(memory.load(std::nullopt).closed);
    EXPECT_FALSE(memory.load(std::nullopt).visible());
}

TEST_F(GettingStartedTest, UnknownItemsAreIgnored)
{
    // Reading needs the exact name, so Tones is as unknown as firstCommand.
    stored["checklist.local.done"] = {"firstCommand", "tones", "Tones"};
    EXPECT_EQ(memory.load(std::nullopt).done, std::set<ChecklistItem> {ChecklistItem::tones});
    // A new item is recorded beside the unknown ones, which are kept.
    memory.markDone(ChecklistItem::handsFree, std::nullopt);
    // Capitals sort before small letters here, so Tones comes ahead of firstCommand.
    EXPECT_EQ(
        stored["checklist.local.done"], (std::vector<std::string> {"Tones", "firstCommand", "handsFree", "tones"}));
}

TEST_F(GettingStartedTest, TheProfileTicksWordsAndTonesWithoutStoringThem)
{
    ProfileView profile;
    const GettingStarted saved = memory.load("user-1");
    EXPECT_EQ(saved.counting(profile), saved);

    // Either kind of word is enough: a replacement alone ticks dictionaryWord, and after the clear
    // a dictionary entry does the same. Since the tick is worked out from the profile on each
    // call, it would go again with the last word.
    profile.replacements.push_back(Replacement {});
    EXPECT_EQ(saved.counting(profile).done, std::set<ChecklistItem> {ChecklistItem::dictionaryWord});
    profile.replacements.clear();
    profile.dictionary.push_back(DictionaryEntry {});
    profile.settings.tones["email"] = "formal";
    const GettingStarted shown = saved.counting(profile);
    EXPECT_EQ(shown.done, (std::set<ChecklistItem> {ChecklistItem::dictionaryWord, ChecklistItem::tones}));
    EXPECT_EQ(shown.count(Lang::en), "2 of 3");
    EXPECT_EQ(writes, 0);
}

TEST(GettingStartedMemoryInDefaults, KeepsStringArraysInThePreferences)
{
    auto defaults = std::make_shared<InMemoryDefaults>();
    const GettingStartedMemory memory = GettingStartedMemory::inDefaults(defaults);
    memory.markDone(ChecklistItem::dictionaryWord, "user-2");
    // The list must arrive as a real string array that stringArray() can read, not as encoded
    // text.
    EXPECT_EQ(defaults->stringArray("checklist.user-2.done"), std::vector<std::string> {"dictionaryWord"});
    // A value of another type reads as nothing stored.
    defaults->set("checklist.user-2.skipped", "tones");
    EXPECT_TRUE(GettingStartedMemory::inDefaults(defaults).load("user-2").skipped.empty());
}

TEST(GettingStartedTexts, LabelsInBothLanguages)
{
    EXPECT_EQ(GettingStarted::title(Lang::en), "Getting started");
    EXPECT_EQ(GettingStarted::title(Lang::ar), "ابدأ من هنا");
    EXPECT_EQ(GettingStarted::label(ChecklistItem::handsFree, Lang::en), "Try hands-free");
    EXPECT_EQ(GettingStarted::label(ChecklistItem::dictionaryWord, Lang::ar), "أضف كلمة إلى القاموس");
    EXPECT_EQ(GettingStarted::label(ChecklistItem::tones, Lang::en), "Set your tones");
}

} // namespace
} // namespace zorvi
