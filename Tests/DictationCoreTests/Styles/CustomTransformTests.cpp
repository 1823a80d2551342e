/*
 * Checks how a custom transform is read from JSON and written back. Reading is strict about three
 * text fields and lenient about the rest, and writing gives a fixed key order that reads back to
 * an equal value.
 */
#include "Styles/CustomTransform.h"
#include "Support/JsonRead.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

TEST(CustomTransform, OnlyIdNameAndPromptAreRequired)
{
    const auto bare = CustomTransform::fromJson(
        Json::parse(R"({"id": "t", "name": "N", "prompt": "P", "shortcut": 5, "samples": ["a", null]})"));
    // A shortcut of the wrong type reads as none, one null entry empties the whole sample list,
    // and missing dates become empty strings.
    EXPECT_EQ(bare, (CustomTransform {"t", "N", std::nullopt, "P", {}, "", ""}));

    for (const char* key : {"id", "name", "prompt"}) {
        Json json = Json::parse(R"({"id": "t", "name": "N", "prompt": "P"})");
        // Null and a number must both throw, since neither is text.
        json[key] = nullptr;
        EXPECT_THROW(CustomTransform::fromJson(json), JsonDecodeError) << key;
        json[key] = 1;
        EXPECT_THROW(CustomTransform::fromJson(json), JsonDecodeError) << key;
    }
}

TEST(CustomTransform, WritesShortcutOnlyWhenPresent)
{
    CustomTransform transform {"t", "N", "ctrl+1", "P", {"s"}, "2025-01-01T00:00:00Z", "2025-01-02T00:00:00Z"};
    const std::string full = R"({"id":"t","name":"N","shortcut":"ctrl+1","prompt":"P","samples":["s"],)"
                             R"("createdAt":"2025-01-01T00:00:00Z","updatedAt":"2025-01-02T00:00:00Z"})";
    EXPECT_EQ(dumpJson(transform.toJson()), full);
    EXPECT_EQ(CustomTransform::fromJson(Json::parse(full)), transform);
    transform.shortcut.reset();
    // The key is left out altogether, not written as null.
    EXPECT_EQ(dumpJson(transform.toJson()).find("shortcut"), std::string::npos);
}

} // namespace
} // namespace zorvi
