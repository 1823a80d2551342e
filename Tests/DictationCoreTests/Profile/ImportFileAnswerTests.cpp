/*
 * Checks that reading an import answer demands all four counts and fills in the profile only when
 * the answer carries one.
 */
#include "Profile/ImportFileAnswer.h"
#include "Support/JsonRead.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

TEST(ImportFileAnswer, NeedsTheCountsAndTakesTheProfileWhenTheAnswerIsOne)
{
    Json counts = Json::parse(R"({"add": 3, "duplicates": 1, "invalid": 0, "overLimit": 2})");
    ImportFileAnswer bare = ImportFileAnswer::fromJson(counts);
    EXPECT_EQ(bare.add, 3);
    EXPECT_EQ(bare.overLimit, 2);
    EXPECT_EQ(bare.view, std::nullopt);

    ProfileView profile;
    profile.revision = 9;
    Json withProfile = Json::parse(profile.toJson().dump());
    // Adds the counts beside the profile's own fields, so both are read from the same top-level
    // object.
    withProfile.update(counts);
    EXPECT_EQ(ImportFileAnswer::fromJson(withProfile).view, profile);

    for (const char* key : {"add", "duplicates", "invalid", "overLimit"}) {
        Json missing = withProfile;
        missing.erase(key);
        EXPECT_THROW(ImportFileAnswer::fromJson(missing), JsonDecodeError) << key;
    }
    // A fraction is refused with the same error as a missing count and is not cut down to 1.
    Json fractional = counts;
    fractional["add"] = 1.5;
    EXPECT_THROW(ImportFileAnswer::fromJson(fractional), JsonDecodeError);
}

} // namespace
} // namespace zorvi
