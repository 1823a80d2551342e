#include "History/HistoryPatch.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

TEST(HistoryPatch, SendsOnlyTheFieldsItHoldsAndAnEmptyTransformAsNull)
{
    struct Case {
        HistoryPatch patch;
        const char* body;
    };
    const Case cases[] = {
        {{}, "{}"},
        {{.raw = "a"}, R"({"raw":"a"})"},
        {{.transformId = ""}, R"({"transformId":null})"},
        {{.transformId = "formal"}, R"({"transformId":"formal"})"},
        {{"r", "c", "f", std::nullopt}, R"({"cleaned":"c","final":"f","raw":"r"})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.patch.body(), Json::parse(c.body)) << c.body;
}

} // namespace
} // namespace zorvi
