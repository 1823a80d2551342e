#include "Text/FoldedSearch.h"

#include <gtest/gtest.h>
#include <string>

namespace zorvi {
namespace {

std::string foldedMatchText(std::string_view text, std::string_view query)
{
    const auto range = FoldedSearch::firstMatch(text, query);
    return range ? std::string(text.substr(range->begin, range->end - range->begin)) : "<none>";
}

TEST(FoldedSearch, IgnoresCaseAndDiacriticsAndNothingElse)
{
    struct Case {
        std::string text;
        std::string query;
        std::string matched;
    };
    const Case cases[] = {
        {"Café au lait", "cafe", "Café"},
        {"Café au lait", "CAFÉ", "Café"},
        // The same word written with a combining accent keeps its accent.
        {"Cafe\xCC\x81 au lait", "cafe", "Cafe\xCC\x81"},
        {"au lait, au lait", "au", "au"},
        {"Straße", "STRASSE", "Straße"},
        {"no match here", "xyz", "<none>"},
        {"anything", "", "<none>"},
        {"", "a", "<none>"},
        // Full-width letters are not folded to their narrow forms.
        {"\xEF\xBD\x81\xEF\xBD\x82", "ab", "<none>"},
        // Arabic vowel marks are diacritics: a plain query finds the vocalised word.
        {"قال كَتَبَ الدرس", "كتب", "كَتَبَ"},
        {"قال كتب الدرس", "كَتَبَ", "كتب"},
        // Regular-expression characters are plain text.
        {"a.b a*b", "a*b", "a*b"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(foldedMatchText(item.text, item.query), item.matched) << item.text << " / " << item.query;
}

TEST(FoldedSearch, ReportsTheFirstOccurrenceOnly)
{
    const auto range = FoldedSearch::firstMatch("ab AB ab", "ab");
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(*range, (TextByteRange {0, 2}));
    const auto later = FoldedSearch::firstMatch("xx Éa éa", "ea");
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(later->begin, 3u);
}

} // namespace
} // namespace zorvi
