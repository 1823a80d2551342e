/*
 * Checks how two stores keep per-key availability records as nested dictionaries in the defaults.
 * Records written through record() are read back through all() for learning, and straight from the
 * defaults for switching, which pins down the stored layout. Malformed data and empty keys are
 * covered too.
 */
#include "Output/LearningAvailability.h"
#include "Output/SwitchAvailability.h"
#include "Twins/InMemoryDefaults.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using Entry = LearningAvailability::Entry;

TEST(LearningAvailability, ListsRecordsByNameWithoutRegardToCaseAndKeepsStoredOrderForEqualNames)
{
    InMemoryDefaults defaults;
    LearningAvailability store("learningAvailability", defaults);
    store.record("org.b", "mail", true);
    store.record("org.a", "Mail", false);
    store.record("org.c", "Editor", true);
    store.record("org.d", "zed", false);
    // Replaces the earlier record of org.c, so Editor is listed once, with false.
    store.record("org.c", "Editor", false);

    // Mail and mail count as equal names, so their stored order decides: org.a comes before org.b
    // although org.b was recorded first.
    EXPECT_EQ(store.all(),
        (std::vector<Entry> {
            {"org.c", "Editor", false}, {"org.a", "Mail", false}, {"org.b", "mail", true}, {"org.d", "zed", false}}));
}

TEST(LearningAvailability, ReadsMalformedStoresAsEmptyOrWithFallbacks)
{
    InMemoryDefaults defaults;
    defaults.set("learningAvailability", DefaultsValue("not a dictionary"));
    LearningAvailability store("learningAvailability", defaults);
    EXPECT_TRUE(store.all().empty());

    // Recording over the malformed string replaces it with a proper dictionary instead of failing.
    store.record("org.a", "Editor", true);
    EXPECT_EQ(store.all(), (std::vector<Entry> {{"org.a", "Editor", true}}));

    defaults.set("learningAvailability",
        DefaultsValue(DefaultsDictionary {{"org.x", DefaultsValue(DefaultsDictionary {{"readable", DefaultsValue(1)}})},
            {"org.y",
                DefaultsValue(DefaultsDictionary {{"name", DefaultsValue(5)}, {"readable", DefaultsValue(true)}})}}));
    // A missing or non-string name falls back to the key, as for both entries here. The number 1
    // is not taken as a boolean, so org.x reads as false.
    EXPECT_EQ(store.all(), (std::vector<Entry> {{"org.x", "org.x", false}, {"org.y", "org.y", true}}));
}

TEST(Availability, EmptyKeysWriteNothing)
{
    InMemoryDefaults defaults;
    LearningAvailability learning("learningAvailability", defaults);
    SwitchAvailability switching("switchAvailability", defaults);
    learning.record("", "Editor", true);
    switching.record("", "example.com", true);
    // Not even an empty dictionary may be left behind under either store's name.
    EXPECT_TRUE(defaults.keys().empty());
}

TEST(SwitchAvailability, ReplacesTheEntryOfAKeyAndKeepsTheOthers)
{
    InMemoryDefaults defaults;
    SwitchAvailability store("switchAvailability", defaults);
    store.record("site:example.com", "example.com", false);
    store.record("app:org.editor", "Editor", true);
    store.record("site:example.com", "example.com", true);

    // Read from the defaults rather than through the store, so renaming inPlace or name, which
    // would orphan saved records, fails here.
    const auto stored = defaults.dictionary("switchAvailability");
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored,
        (DefaultsDictionary {{"app:org.editor",
                                 DefaultsValue(DefaultsDictionary {
                                     {"inPlace", DefaultsValue(true)}, {"name", DefaultsValue("Editor")}})},
            {"site:example.com",
                DefaultsValue(
                    DefaultsDictionary {{"inPlace", DefaultsValue(true)}, {"name", DefaultsValue("example.com")}})}}));
}

} // namespace
} // namespace zorvi
