/*
 * Checks the JSON text that a list of silenced outputs is turned into, and the marker that keeps
 * such a list in a defaults store. The codec is tried on plain text first, in both directions and
 * with broken input. The marker then runs against an in-memory store, where a saved list must come
 * back through load and unusable contents must read as an empty list.
 */
#include "Audio/SilencedOutput.h"
#include "Audio/UserDefaultsMuteMarker.h"
#include "Twins/InMemoryDefaults.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

TEST(SilencedOutputCodec, WritesOptionalKeysOnlyWhenPresentAndReadsThemBack)
{
    const TimePoint at = *fromSecondsSinceReferenceDate(800'000'000);
    const std::vector<SilencedOutput> outputs {{"a", std::nullopt, at}, {"b", 0.25, std::nullopt}};
    const std::string text = SilencedOutput::encodeList(outputs);
    EXPECT_EQ(text, R"([{"id":"a","silencedAt":800000000.0},{"id":"b","previousVolume":0.25}])");
    const auto decoded = SilencedOutput::decodeList(text);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, outputs);
    // Equality skips the date, so the list comparison above would pass even if silencedAt were
    // lost.
    EXPECT_EQ((*decoded)[0].silencedAt, at);
    EXPECT_EQ((*decoded)[1].silencedAt, std::nullopt);
}

TEST(SilencedOutputCodec, RejectsRecordsWithoutAnIdOrWithMistypedKeys)
{
    for (const char* text : {R"([{"previousVolume":0.5}])", R"([{"id":7}])", R"([{"id":"a","previousVolume":"x"}])",
             R"([{"id":"a","silencedAt":"2026-01-01"}])", R"({"id":"a"})", "[", ""}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(SilencedOutput::decodeList(text), std::nullopt);
    }
    // An explicit null volume counts as absent, whereas a volume of the wrong type rejects the
    // whole list.
    EXPECT_EQ(
        SilencedOutput::decodeList(R"([{"id":"a","previousVolume":null}])"), (std::vector<SilencedOutput> {{"a"}}));
}

TEST(SilencedOutputCodec, EqualityIgnoresTheDate)
{
    EXPECT_EQ((SilencedOutput {"a", 0.5, TimePoint {}}), (SilencedOutput {"a", 0.5, std::nullopt}));
    EXPECT_NE((SilencedOutput {"a", 0.5}), (SilencedOutput {"a", std::nullopt}));
}

TEST(UserDefaultsMuteMarker, StoresDataUnderItsKeyAndRemovesItWhenEmpty)
{
    auto defaults = std::make_shared<InMemoryDefaults>();
    UserDefaultsMuteMarker marker(defaults);
    EXPECT_TRUE(marker.load().empty());

    marker.save({{"speaker", 0.7}});
    EXPECT_TRUE(defaults->data("sound.mutedByZorvi"));
    EXPECT_EQ(marker.load(), (std::vector<SilencedOutput> {{"speaker", 0.7}}));

    marker.save({});
    EXPECT_FALSE(defaults->contains("sound.mutedByZorvi"));

    // The second value is a well-formed list but stored as a string instead of bytes, so it must
    // be ignored too.
    for (const DefaultsValue& garbage : {DefaultsValue(bytesOf("not json")), DefaultsValue("[{\"id\":\"a\"}]")}) {
        defaults->set("sound.mutedByZorvi", garbage);
        EXPECT_TRUE(marker.load().empty());
    }
}

} // namespace
} // namespace zorvi
