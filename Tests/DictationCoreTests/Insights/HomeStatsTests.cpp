#include "Insights/HomeStats.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(HomeStats, TotalWordsCountsOnlyDeliveredDictationsOfTheApp)
{
    EXPECT_EQ(HomeStats::totalWords({}), 0);
    EXPECT_EQ(HomeStats::totalWords({
                  R"({"source":"app","outcome":"inserted","words":12,"ts":"2025-05-14T09:30:12.345Z"})",
                  R"({"source":"app","outcome":"copied","words":3,"ts":"2025-05-14T09:30:12Z"})",
                  R"({"source":"app","outcome":"copied","words":4.0})",
                  R"({"source":"app","outcome":"cancelled","words":100})",
                  R"({"source":"app","outcome":"error","words":100})",
                  R"({"source":"web","outcome":"inserted","words":100})",
                  R"({"outcome":"inserted","words":100})",
                  R"({"source":"app","outcome":"inserted","words":null})",
                  R"({"source":"app","outcome":"inserted","words":"7"})",
                  R"({"source":"app","outcome":"inserted","words":2.5})",
                  R"({"source":"app","outcome":"inserted","words":1e300})",
                  R"([{"source":"app","outcome":"inserted","words":100}])",
                  R"({"source":"app","outcome":"inserted","words":100)",
              }),
        19);
}

} // namespace
} // namespace zorvi
