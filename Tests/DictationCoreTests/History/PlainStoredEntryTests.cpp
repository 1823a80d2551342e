/*
 * Holds PlainStoredEntry, a reader for exactly the JSON that `HistoryEntry::encode` writes,
 * against the full parser. For encoded entries both must give the same result. For any other form
 * in the table the plain reader must answer nullopt, and `HistoryEntry::decode` then either reads
 * the document or throws JsonDecodeError. The two tests together keep the plain reader from
 * changing what a stored entry means.
 */
#include "History/PlainStoredEntry.h"
#include "Support/JsonRead.h"
#include "TestSupport/HistoryEntries.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using fixtures::historyEntry;

// The same document with a space after its opening brace, which only the
// parser reads: what the store's entries decode to without the plain reader.
HistoryEntry parsed(const std::string& json)
{
    // Drops the first character and puts "{ " in its place, so the text must begin with its
    // opening brace.
    return HistoryEntry::decode("{ " + json.substr(1));
}

TEST(PlainStoredEntry, ReadsWhatTheStoreWritesExactlyAsTheParserDoes)
{
    // Dates are written as milliseconds in a double. Around 1.7e12 neighbouring doubles lie 2^-12
    // ms apart, about 244 ns, so these nanoseconds cannot all survive, yet the error stays below
    // the microsecond allowed further down.
    HistoryEntry arabic = historyEntry("7b1f-e2", fixtures::historyEpoch() + std::chrono::nanoseconds(123'456'789));
    // Holds UTF-8 sequences of two, three and four bytes beside plain ASCII, which the reader must
    // accept unescaped.
    arabic.final = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xF0\x9F\x8E\x99 caf\xC3\xA9 \xE2\x82\xAC";
    arabic.raw = "";
    arabic.speechMs = -1;
    arabic.words = 0;
    arabic.status = HistoryStatus::failed;
    // Lies before 1970 with a fraction, -86'400'000.25 ms, so both the sign and the digits after
    // the point matter.
    HistoryEntry early = historyEntry("early", fromUnixMilliseconds(-86'400'000) - std::chrono::microseconds(250));
    // Eighteen digits are still read by the plain reader; the next test hands a count of nineteen
    // to the parser.
    early.durationMs = 999'999'999'999'999'999;
    for (const HistoryEntry& entry : {historyEntry("e1"), fixtures::historyEntryWithEveryMember(), arabic, early}) {
        const std::string json = entry.encode();
        SCOPED_TRACE(json);
        const std::optional<HistoryEntry> plain = PlainStoredEntry::decode(json);
        ASSERT_TRUE(plain.has_value());
        // Compared with the parser's result and not with `entry`, whose date may have been rounded
        // in writing.
        EXPECT_EQ(*plain, parsed(json));
        EXPECT_EQ(plain->final, entry.final);
        // A date finer than the double holds comes back as the parser reads it.
        EXPECT_LT(std::chrono::abs(plain->createdAt - entry.createdAt), std::chrono::microseconds(1));
    }
}

// Anything but the plain form goes to the parser, which reads what is valid
// and refuses the rest; the plain reader never guesses at either.
TEST(PlainStoredEntry, LeavesEveryOtherFormToTheParser)
{
    const std::string plain = historyEntry("e1").encode();
    // Changes the first occurrence only. If `from` is not in the document, `replace` throws
    // out_of_range, so a change in the written form stops the test instead of letting it check an
    // unaltered document.
    const auto replaced = [&](std::string_view from, std::string_view to) {
        std::string json = plain;
        json.replace(json.find(from), from.size(), to);
        return json;
    };
    // Puts the member just before the closing brace, behind the last one the encoder wrote.
    const auto lastly = [](std::string json, std::string_view member) {
        return json.insert(json.size() - 1, "," + std::string(member));
    };
    enum class Parser { reads, refuses };
    // Most cases differ from the plain document in one spot, so one rule decides each. The
    // nineteen-digit count is 10^18, which fits in 64 bits, so the parser reads it. Among the
    // refused byte sequences, ED A0 80 would be U+D800, F4 90 80 80 would be U+110000, and E2 82
    // is a euro sign without its last byte.
    const struct {
        const char* what;
        std::string json;
        Parser parser;
    } cases[] = {
        {"an escape", replaced("raw text", R"(raw\ntext)"), Parser::reads},
        {"a unicode escape", replaced("raw text", R"(caf\u00e9)"), Parser::reads},
        {"a space", replaced(R"("words":2)", R"("words": 2)"), Parser::reads},
        {"a line feed after the end", plain + "\n", Parser::reads},
        {"an unknown member", lastly(plain, R"("zone":1)"), Parser::reads},
        {"a member out of order", lastly(replaced(R"("aiEditUndone":false,)", ""), R"("aiEditUndone":false)"),
            Parser::reads},
        {"a member twice", lastly(plain, R"("words":3)"), Parser::reads},
        {"a null member", replaced(R"("cleaned")", R"("appName":null,"cleaned")"), Parser::reads},
        {"a date with an exponent", replaced("1700000000000.0", "1.7e12"), Parser::reads},
        {"a count as a fraction", replaced(R"("words":2)", R"("words":2.0)"), Parser::refuses},
        {"a count of nineteen digits", replaced(R"("words":2)", R"("words":1000000000000000000)"), Parser::reads},
        {"a leading zero", replaced(R"("words":2)", R"("words":02)"), Parser::refuses},
        {"a bare minus", replaced(R"("words":2)", R"("words":-)"), Parser::refuses},
        {"a date without fraction digits", replaced("1700000000000.0", "1700000000000."), Parser::refuses},
        {"an overlong sequence", replaced("raw text", "raw \xC0\x80"), Parser::refuses},
        {"a surrogate", replaced("raw text", "raw \xED\xA0\x80"), Parser::refuses},
        {"past the last code point", replaced("raw text", "raw \xF4\x90\x80\x80"), Parser::refuses},
        {"a cut sequence", replaced("raw text", "raw \xE2\x82"), Parser::refuses},
        {"a control character", replaced("raw text", "raw\ttext"), Parser::refuses},
        {"an unknown status", replaced(R"("done")", R"("lost")"), Parser::refuses},
        {"a missing member", replaced(R"("raw":"raw text",)", ""), Parser::refuses},
        {"a text for a flag", replaced(R"("needsUpload":false)", R"("needsUpload":"no")"), Parser::refuses},
        {"a cut end", plain.substr(0, plain.size() - 1), Parser::refuses},
        {"trailing text", plain + "x", Parser::refuses},
    };
    for (const auto& [what, json, parser] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(PlainStoredEntry::decode(json), std::nullopt);
        // The nullopt above does not tell a valid document from a broken one; the parser has to
        // make that distinction.
        if (parser == Parser::reads)
            EXPECT_NO_THROW(HistoryEntry::decode(json));
        else
            EXPECT_THROW(HistoryEntry::decode(json), JsonDecodeError);
    }
}

} // namespace
} // namespace zorvi
