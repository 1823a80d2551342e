/*
 * Checks how style settings become the JSON payload to save, and when a sign-off counts as coming
 * from a snippet. Both keys of the payload are written even when they hold nothing.
 */
#include "Settings/StyleEditing.h"
#include "Settings/StyleSettingsModel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

TEST(StyleEditing, PayloadWritesEveryChoiceAndOnlyNonEmptySignOffFields)
{
    EXPECT_EQ(StyleEditing::payload(StyleSettingsModel::empty()),
        (Json::object_t {{"starting", Json::object()}, {"signOff", Json::object()}}));

    StyleSettingsModel styles;
    styles.starting = {{"app:mail", {StyleId::formal, true}}, {"site:example.com", StyleChoice::asSpoken}};
    // The empty first field is left out of the payload, so signOff carries the snippet id alone.
    styles.signOff = {"", "snip-1"};
    EXPECT_EQ(StyleEditing::payload(styles),
        (Json::object_t {
            {"starting",
                {{"app:mail", {{"style", "formal"}, {"email", true}}},
                    {"site:example.com", {{"style", "as_spoken"}, {"email", false}}}}},
            {"signOff", {{"snippetId", "snip-1"}}},
        }));
}

TEST(StyleEditing, TheSignOffUsesASnippetOnlyWhenItStillExists)
{
    const std::vector<std::string> ids {"a", "b"};
    EXPECT_TRUE(StyleEditing::signOffUsesSnippet({std::nullopt, "b"}, ids));
    // An empty id is refused even though the list of existing ids contains one.
    EXPECT_FALSE(StyleEditing::signOffUsesSnippet({std::nullopt, ""}, {"a", ""}));
    EXPECT_FALSE(StyleEditing::signOffUsesSnippet({std::nullopt, "gone"}, ids));
    EXPECT_FALSE(StyleEditing::signOffUsesSnippet({"Yasser", std::nullopt}, ids));
}

} // namespace
} // namespace zorvi
