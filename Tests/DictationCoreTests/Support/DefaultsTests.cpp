/*
 * Holds an in-memory store and a file-backed store to one contract: typed reads, string
 * collections, key listing and removal. The typed suite runs the tests once per store type, and
 * the fixture builds a new store for each test. The tests reach it through the Defaults interface,
 * so a difference between the two stores shows up as a failure under one type alone.
 */
#include "Support/JsonFileDefaults.h"
#include "TestSupport/TempFolder.h"
#include "Twins/InMemoryDefaults.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

// The same behaviour is asked of the in-memory twin and of the file-backed
// store, so every test here runs against both.
template <typename Store> class DefaultsContract : public ::testing::Test {
protected:
    Defaults& defaults() { return *m_store; }

private:
    ::zorvi::fixtures::TempFolder m_folder;
    // Must stay declared below m_folder: members initialise in declaration order, so make() finds
    // the folder ready, and the store is destroyed before the folder is.
    std::shared_ptr<Defaults> m_store = make();

    std::shared_ptr<Defaults> make()
    {
        if constexpr (std::is_same_v<Store, JsonFileDefaults>)
            return JsonFileDefaults::openStandard(m_folder.path(), Diagnostics::silent());
        else
            return std::make_shared<InMemoryDefaults>();
    }
};

using Stores = ::testing::Types<InMemoryDefaults, JsonFileDefaults>;
TYPED_TEST_SUITE(DefaultsContract, Stores);

TimePoint sampleDate()
{
    return fromUnixMilliseconds(1714555800123);
}

// The values go in under one key, so each pass overwrites the last, often with another type. No
// reader converts: integer 1 gives nothing from boolean() or real(), and double 1.0 gives nothing
// from integer().
TYPED_TEST(DefaultsContract, TypedReadersAnswerOnlyTheStoredType)
{
    struct Case {
        const char* label;
        DefaultsValue stored;
    };
    const Case cases[] = {
        {"bool", true},
        {"bool", false},
        {"integer", 1},
        {"integer", 0},
        {"double", 1.5},
        {"double", 1.0},
        {"string", "1"},
        {"string", "true"},
        {"data", Bytes {1}},
        {"date", sampleDate()},
        {"array", DefaultsArray {1}},
        {"dictionary", DefaultsDictionary {{"a", true}}},
    };
    auto& defaults = this->defaults();
    for (const auto& [label, stored] : cases) {
        SCOPED_TRACE(::testing::Message() << label);
        defaults.set("k", stored);
        EXPECT_EQ(defaults.object("k"), stored);
        EXPECT_EQ(stored.typeName(), label);
        // As a string_view the label is compared by its characters; comparing two char pointers
        // would compare addresses.
        const std::string_view type = label;
        EXPECT_EQ(defaults.boolean("k").has_value(), type == "bool");
        EXPECT_EQ(defaults.integer("k").has_value(), type == "integer");
        EXPECT_EQ(defaults.real("k").has_value(), type == "double");
        EXPECT_EQ(defaults.string("k").has_value(), type == "string");
        EXPECT_EQ(defaults.data("k").has_value(), type == "data");
        EXPECT_EQ(defaults.date("k").has_value(), type == "date");
        EXPECT_EQ(defaults.array("k").has_value(), type == "array");
        EXPECT_EQ(defaults.dictionary("k").has_value(), type == "dictionary");
    }
    defaults.set("one", 1);
    // A stored false still counts as present, so it comes back as a filled optional. The value_or
    // fallback below applies because its key is missing.
    defaults.set("no", false);
    EXPECT_EQ(defaults.integer("one"), 1);
    EXPECT_EQ(defaults.boolean("no"), false);
    EXPECT_EQ(defaults.boolean("missing").value_or(true), true);
}

TYPED_TEST(DefaultsContract, StringCollectionsAreAllOrNothingExceptElements)
{
    auto& defaults = this->defaults();
    defaults.set("strings", std::vector<std::string> {"b", "a"});
    // The one integer makes stringArray refuse the whole array, while stringElements drops it and
    // keeps "b", "a" in their stored order.
    defaults.set("mixed", DefaultsArray {"b", 2, "a"});
    defaults.set("names", std::map<std::string, std::string> {{"x", "1"}});
    defaults.set("mixedNames", DefaultsDictionary {{"x", "1"}, {"y", 2}});
    defaults.set("text", "not an array");

    EXPECT_EQ(defaults.stringArray("strings"), (std::vector<std::string> {"b", "a"}));
    EXPECT_EQ(defaults.stringArray("mixed"), std::nullopt);
    EXPECT_EQ(defaults.stringElements("mixed"), (std::vector<std::string> {"b", "a"}));
    EXPECT_EQ(defaults.stringElements("text"), std::vector<std::string> {});
    EXPECT_EQ(defaults.stringElements("missing"), std::vector<std::string> {});
    EXPECT_EQ(defaults.stringDictionary("names"), (std::map<std::string, std::string> {{"x", "1"}}));
    EXPECT_EQ(defaults.stringDictionary("mixedNames"), std::nullopt);
    EXPECT_EQ(defaults.stringDictionary("strings"), std::nullopt);
}

TYPED_TEST(DefaultsContract, KeysRemovalAndPrefixes)
{
    auto& defaults = this->defaults();
    // Stored with b before a, so the expected lists show sorted keys and not the order of
    // insertion.
    defaults.set("insights-b", Bytes {2});
    defaults.set("insights-a", Bytes {1});
    defaults.set("theme", "dark");
    EXPECT_EQ(defaults.keys(), (std::vector<std::string> {"insights-a", "insights-b", "theme"}));
    EXPECT_EQ(defaults.keysWithPrefix("insights-"), (std::vector<std::string> {"insights-a", "insights-b"}));

    defaults.setOrRemove("theme", std::nullopt);
    EXPECT_FALSE(defaults.contains("theme"));
    defaults.setOrRemove("theme", DefaultsValue("light"));
    EXPECT_EQ(defaults.string("theme"), "light");
    // Removing an absent key changes nothing. With "insights-a" gone as well, "insights-b" and
    // "theme" remain, hence the count of 2.
    defaults.remove("missing");
    defaults.remove("insights-a");
    EXPECT_EQ(defaults.all().size(), 2u);

    defaults.removeAll();
    EXPECT_TRUE(defaults.keys().empty());
    EXPECT_FALSE(defaults.contains("insights-b"));
}

} // namespace
} // namespace zorvi
