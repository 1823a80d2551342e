#include "Settings/SpellingMap.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using Map = std::map<std::string, std::string>;

TEST(SpellingMap, NewDirectionsReplaceTheirReverse)
{
    // "e" + combining acute composes to "é", which sorts after "f" although its
    // first byte sorts before it: the later key in composed order wins.
    const std::string decomposed = "e\xCC\x81";
    struct Case {
        const char* name;
        Map current, next, expected;
    };
    const Case cases[] = {
        {"new direction wins", {{"V", "P"}}, {{"V", "P"}, {"P", "V"}}, {{"P", "V"}}},
        {"both new: later key wins", {}, {{"a", "b"}, {"b", "a"}}, {{"b", "a"}}},
        {"composed order decides", {}, {{decomposed, "f"}, {"f", decomposed}}, {{decomposed, "f"}}},
        {"unchanged mutual pair stays", {{"a", "b"}, {"b", "a"}}, {{"a", "b"}, {"b", "a"}}, {{"a", "b"}, {"b", "a"}}},
        {"removed entries drop", {{"a", "b"}}, {}, {}},
        {"changed value", {{"a", "b"}}, {{"a", "c"}}, {{"a", "c"}}},
        {"unrelated entries kept", {{"x", "y"}}, {{"x", "y"}, {"a", "b"}}, {{"a", "b"}, {"x", "y"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpellingMap::resolve(c.current, c.next), c.expected) << c.name;
}

} // namespace
} // namespace zorvi
