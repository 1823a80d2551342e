/*
 * Checks how a chosen file becomes a preview of rows, each with a number, a target list and a
 * status. The bytes pass the file checks first: size, readable text, any rows at all, then the row
 * count. A failed check gives an ImportFileError instead of a preview. Word files are then read as
 * CSV and snippet files as a JSON list, and valid rows are compared by normal form with the
 * current entries and with earlier rows. The room left in each list decides the rest, and
 * serverRows builds the upload from the rows that aren't invalid.
 */
#include "ProfileImport/ImportPreview.h"
#include "Text/Unicode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

using namespace std::literals;

using Made = std::variant<ImportPreview, ImportFileError>;
using Status = ImportRowStatus;

// A refused file is recorded as a failure and gives an empty preview, because ADD_FAILURE doesn't
// leave the test and the caller still needs a value.
ImportPreview previewOf(ImportKind kind, std::string_view text, const ImportCurrent& current = {})
{
    const Made made = ImportPreview::make(kind, bytesOf(text), current);
    if (const auto* error = std::get_if<ImportFileError>(&made)) {
        ADD_FAILURE() << "no preview: error " << static_cast<int>(*error) << " for " << text;
        return {};
    }
    return std::get<ImportPreview>(made);
}

ImportFileError errorOf(ImportKind kind, const Bytes& data)
{
    const Made made = ImportPreview::make(kind, data, {});
    EXPECT_TRUE(std::holds_alternative<ImportFileError>(made));
    // When a preview was made there is no error to return, and empty stands in for it. The check
    // above has failed the test by then, so a caller expecting empty can't pass by mistake.
    return std::holds_alternative<ImportFileError>(made) ? std::get<ImportFileError>(made) : ImportFileError::empty;
}

// Repeats a piece of any length, which std::string(count, char) can't do for a row with its line
// end or for an emoji of several bytes.
std::string importRepeated(std::string_view piece, std::size_t count)
{
    std::string text;
    for (std::size_t index = 0; index < count; ++index)
        text += piece;
    return text;
}

TEST(ImportPreview, FilesAreRefusedForSizeThenTextThenRowsThenCount)
{
    // One row of this length is far over the limit for a word, but that costs only the row. The
    // file has exactly the allowed size, so it still gives a preview.
    const Bytes exactly(ImportLimits::maxBytes, 'a');
    EXPECT_TRUE(std::holds_alternative<ImportPreview>(ImportPreview::make(ImportKind::dictionary, exactly, {})));

    // Without its mark this file is nothing but line ends, so a later check would call it empty,
    // or unreadable as JSON. Getting tooLarge for both kinds shows that size is checked first.
    Bytes over = bytesOf("\xEF\xBB\xBF");
    over.resize(ImportLimits::maxBytes + 1, '\n');
    EXPECT_EQ(errorOf(ImportKind::dictionary, over), ImportFileError::tooLarge)
        << "the limit counts the bytes as read, mark and blank lines included";
    EXPECT_EQ(errorOf(ImportKind::snippets, over), ImportFileError::tooLarge);

    // The sv suffix keeps the zero bytes inside the UTF-16 samples, where a plain C string would
    // end at the first one. The last sample has a lone E9 byte, which is not complete UTF-8.
    for (const std::string_view utf16 : {"\xFF\xFEh\0i\0"sv, "\xFE\xFF\0h\0i"sv, "caf\xE9"sv})
        EXPECT_EQ(errorOf(ImportKind::dictionary, bytesOf(utf16)), ImportFileError::unreadable);

    EXPECT_EQ(errorOf(ImportKind::dictionary, {}), ImportFileError::empty);
    EXPECT_EQ(errorOf(ImportKind::dictionary, bytesOf("\xEF\xBB\xBF \n\t\r\n")), ImportFileError::empty);
    // The same empty input has two answers: a word file with no bytes is just empty, but no bytes
    // are not a JSON list. For snippets, empty is the answer to a list without elements.
    EXPECT_EQ(errorOf(ImportKind::snippets, {}), ImportFileError::unreadable) << "no JSON at all";
    EXPECT_EQ(errorOf(ImportKind::snippets, bytesOf("[]")), ImportFileError::empty);
    EXPECT_EQ(errorOf(ImportKind::snippets, bytesOf(R"({"name": "a", "text": "b"})")), ImportFileError::unreadable);
    EXPECT_EQ(errorOf(ImportKind::snippets, bytesOf("\"a list\"")), ImportFileError::unreadable);
    EXPECT_EQ(errorOf(ImportKind::snippets, bytesOf("[1,")), ImportFileError::unreadable);
}

TEST(ImportPreview, AThousandRowsPassEvenWhenAllAreInvalidAndOneMoreIsTooMany)
{
    // Three cells make a row invalid, yet it still counts towards the limit of 1000. The limit is
    // therefore on the rows in the file, not on those that could be imported.
    const ImportPreview invalid = previewOf(ImportKind::dictionary, importRepeated("a,b,c\n", 1000));
    EXPECT_EQ(invalid.invalidCount, 1000);
    EXPECT_EQ(invalid.rows.back().number, 1000);
    EXPECT_EQ(errorOf(ImportKind::dictionary, bytesOf(importRepeated("a,b,c\n", 1001))), ImportFileError::tooManyRows);
    // These 2,000,000 bytes must get past the size check to be refused for their rows, so lowering
    // the byte limit below that changes this answer.
    EXPECT_EQ(errorOf(ImportKind::dictionary, bytesOf(importRepeated("x\n", 1'000'000))), ImportFileError::tooManyRows);

    // 999 times "1," and a last "1" make 1000 elements. A number is no snippet, but it takes a row
    // like any other element.
    const std::string thousand = "[" + importRepeated("1,", 999) + "1]";
    EXPECT_EQ(previewOf(ImportKind::snippets, thousand).invalidCount, 1000);
    EXPECT_EQ(
        errorOf(ImportKind::snippets, bytesOf("[" + importRepeated("1,", 1000) + "1]")), ImportFileError::tooManyRows);
}

// Files joined end to end leave a second byte-order mark inside: no word keeps it.
TEST(ImportPreview, ByteOrderMarksAreDroppedFromTheStartAndFromEveryWord)
{
    // The literals are split after the mark because a hex escape runs on through every hex digit:
    // "\xBF" followed directly by the a of "apple" or the e of "er" would be read as one longer
    // escape.
    const ImportPreview preview = previewOf(ImportKind::dictionary,
        "\xEF\xBB\xBF"
        "apple\nbe\xEF\xBB\xBF"
        "er\n\xEF\xBB\xBFpear,\xEF\xBB\xBFp\u00E9ar");
    ASSERT_EQ(preview.rows.size(), 3u);
    EXPECT_EQ(preview.rows[0].first, "apple");
    EXPECT_EQ(preview.rows[1].first, "beer");
    EXPECT_EQ(preview.rows[1].target, ImportTarget::dictionary);
    EXPECT_EQ(preview.rows[2].first, "pear");
    EXPECT_EQ(preview.rows[2].second, "p\u00E9ar");
    EXPECT_EQ(previewOf(ImportKind::snippets, "\xEF\xBB\xBF[{\"name\": \"a\", \"text\": \"b\"}]").newCount, 1);

    const ImportPreview snippets
        = previewOf(ImportKind::snippets, R"([{"name": "\ufeffsig", "text": "Best,\ufeff\nYasser"}])");
    EXPECT_EQ(
        snippets.rows, (std::vector<ImportRow> {{1, "sig", "Best,\nYasser", ImportTarget::snippets, Status::fresh}}));
}

// A control character inside a word is damage: the row is invalid, counted and
// shown by its number without it, and never uploaded.
TEST(ImportPreview, AWordHoldingAControlCharacterIsAnInvalidRow)
{
    // The s suffix keeps the zero byte in "wo\0rd", and the literals are split where the next
    // letter is a hex digit. C2 85 is the control character U+0085: it comes out as a space,
    // giving "c d", while the other controls leave nothing behind.
    const ImportPreview preview = previewOf(ImportKind::dictionary,
        "apple\n"s + "wo\0rd\n"s
            + "teh,th\x01"
              "e\n"
            + "be\x7Fll\n"
            + "c\xC2\x85"
              "d\n"
            + "pear");
    const std::vector<ImportRow> expected {
        {1, "apple", std::nullopt, ImportTarget::dictionary, Status::fresh},
        {2, "word", std::nullopt, std::nullopt, Status::invalid},
        {3, "teh", "the", std::nullopt, Status::invalid},
        {4, "bell", std::nullopt, std::nullopt, Status::invalid},
        {5, "c d", std::nullopt, std::nullopt, Status::invalid},
        {6, "pear", std::nullopt, ImportTarget::dictionary, Status::fresh},
    };
    EXPECT_EQ(preview.rows, expected);
    EXPECT_EQ(preview.invalidCount, 4);
    // Two of the six rows remain. The repaired spellings such as "word" are for display only and
    // must not reach the upload.
    EXPECT_EQ(preview.serverRows(), (std::vector<Json> {Json::array({"apple"}), Json::array({"pear"})}));

    // A snippet's text may hold tabs and line ends, and no other control.
    const ImportPreview snippets = previewOf(ImportKind::snippets,
        R"([{"name": "ok", "text": "a\tb\r\nc"}, {"name": "nul", "text": "a\u0000b"}, {"name": "c\u0007ue", "text": "x"}])");
    // Both bad snippets are invalid but are shown differently: the text keeps its zero byte, while
    // the name loses its control character and becomes "cue".
    EXPECT_EQ(snippets.rows,
        (std::vector<ImportRow> {{1, "ok", "a\tb\r\nc", ImportTarget::snippets, Status::fresh},
            {2, "nul", "a\0b"s, std::nullopt, Status::invalid}, {3, "cue", "x", std::nullopt, Status::invalid}}));
}

TEST(ImportPreview, CsvCellsFollowQuotesCommasAndLineEnds)
{
    using Cells = std::vector<std::vector<std::string>>;
    // parseCSV only splits, without trimming cells or limiting their number. A blank line gives no
    // row, but a lone comma gives two empty cells and an empty pair of quotes gives one. Text next
    // to a quoted part joins the same cell, so "ab"cd becomes abcd. An open quote takes in
    // everything to the end, line ends included.
    const std::vector<std::pair<std::string, Cells>> cases {
        {"apple\n\npear", {{"apple"}, {"pear"}}},
        {"a\r\nb\rc\n", {{"a"}, {"b"}, {"c"}}},
        {"teh,the", {{"teh", "the"}}},
        {",", {{"", ""}}},
        {"\"\"", {{""}}},
        {"  \t\n \u3000 ", {}},
        {"\"New York, NY\"", {{"New York, NY"}}},
        {"\"say \"\"hi\"\"\"", {{"say \"hi\""}}},
        {"\"ab\"cd,x\"y\"", {{"abcd", "xy"}}},
        {"\"open\nstill, open\r\n", {{"open\nstill, open\r\n"}}},
        {"a,b,c", {{"a", "b", "c"}}},
        {"word,\n", {{"word", ""}}},
    };
    for (const auto& [text, cells] : cases)
        EXPECT_EQ(ImportPreview::parseCSV(text), cells) << text;
}

TEST(ImportPreview, CsvRowsBecomeWordsCorrectionsOrInvalidRows)
{
    struct Case {
        std::string line;
        std::string first;
        std::optional<std::string> second;
        std::optional<ImportTarget> target;
    };
    // An empty second cell counts as absent, so "word," is a word. "Hello,hello!" is invalid, and
    // both its sides have the normal form hello. The length limit is 50 UTF-16 units: 25 emoji of
    // two units each just fit, and one more letter makes 51, though that is only 26 characters.
    const std::vector<Case> cases {
        {"apple", "apple", std::nullopt, ImportTarget::dictionary},
        {"teh,the", "teh", "the", ImportTarget::replacements},
        {" teh , the ", "teh", "the", ImportTarget::replacements},
        {"Hello,hello!", "Hello", "hello!", std::nullopt},
        {"a,b,c", "a", "b", std::nullopt},
        {"word,", "word", std::nullopt, ImportTarget::dictionary},
        {"word,  ", "word", std::nullopt, ImportTarget::dictionary},
        {",", "", std::nullopt, std::nullopt},
        {"\"\"", "", std::nullopt, std::nullopt},
        {",the", "", "the", std::nullopt},
        {"\"New York, NY\"", "New York, NY", std::nullopt, ImportTarget::dictionary},
        {"\"say \"\"hi\"\"\"", "say \"hi\"", std::nullopt, ImportTarget::dictionary},
        {std::string(50, 'w'), std::string(50, 'w'), std::nullopt, ImportTarget::dictionary},
        {std::string(51, 'w'), std::string(51, 'w'), std::nullopt, std::nullopt},
        {importRepeated("\U0001F600", 25), importRepeated("\U0001F600", 25), std::nullopt, ImportTarget::dictionary},
        {importRepeated("\U0001F600", 25) + "x", importRepeated("\U0001F600", 25) + "x", std::nullopt, std::nullopt},
        {"x," + std::string(51, 'y'), "x", std::string(51, 'y'), std::nullopt},
    };
    for (const Case& test : cases) {
        const ImportPreview preview = previewOf(ImportKind::dictionary, test.line);
        ASSERT_EQ(preview.rows.size(), 1u) << test.line;
        const ImportRow& row = preview.rows.front();
        EXPECT_EQ(row.first, test.first) << test.line;
        EXPECT_EQ(row.second, test.second) << test.line;
        EXPECT_EQ(row.target, test.target) << test.line;
        // Invalid and having no target must always go together, so code may test either one.
        EXPECT_EQ(row.status == Status::invalid, !test.target) << test.line;
    }

    // The quote opened in row 2 takes in the line break and "b,c", so no third row appears and the
    // comma doesn't split. The break is shown as a space, and the row is invalid even though the
    // shown text looks like a plain phrase.
    const ImportPreview opened = previewOf(ImportKind::dictionary, "a\n\"never closed\nb,c\n");
    ASSERT_EQ(opened.rows.size(), 2u);
    EXPECT_EQ(opened.rows[1].first, "never closed b,c") << "an unclosed quote runs to the end of the file";
    EXPECT_EQ(opened.rows[1].status, Status::invalid) << "no word holds a line break";
    EXPECT_EQ(opened.rows[1].number, 2);
}

TEST(ImportPreview, SnippetElementsNeedANameAndAText)
{
    // The spaces count towards the limit of 4000. 3998 letters and two spaces make exactly 4000
    // and fit; 4000 letters and two spaces make 4002 and don't, although trimming would bring them
    // back to 4000.
    const std::string text3998 = " " + std::string(3998, 't') + " ";
    const std::string text4000 = " " + std::string(4000, 't') + " ";
    const Json list = Json::array({
        {{"name", " Sig "}, {"text", "Best,\nYasser"}, {"rich", "**x**"}},
        {{"name", "long"}, {"text", text3998}},
        {{"name", "longer"}, {"text", text4000}},
        {{"name", "no text"}},
        {{"name", 7}, {"text", "numbered name"}},
        {{"name", "blank"}, {"text", " \n "}},
        {{"name", std::string(61, 'c')}, {"text", "cue too long"}},
        {{"name", std::string(60, 'c')}, {"text", "cue at the limit"}},
        "a string",
        nullptr,
    });
    const ImportPreview preview = previewOf(ImportKind::snippets, list.dump());
    ASSERT_EQ(preview.rows.size(), 10u);
    // An element that can't be used still keeps its place and number, with an empty name when it
    // has none that is text. Names are trimmed and texts are not, so " Sig " becomes "Sig" but the
    // blank text stays " \n ". The rich value leaves no trace in row 1.
    const std::vector<ImportRow> expected {
        {1, "Sig", "Best,\nYasser", ImportTarget::snippets, Status::fresh},
        {2, "long", text3998, ImportTarget::snippets, Status::fresh},
        {3, "longer", text4000, std::nullopt, Status::invalid},
        {4, "no text", std::nullopt, std::nullopt, Status::invalid},
        {5, "", "numbered name", std::nullopt, Status::invalid},
        {6, "blank", " \n ", std::nullopt, Status::invalid},
        {7, std::string(61, 'c'), "cue too long", std::nullopt, Status::invalid},
        {8, std::string(60, 'c'), "cue at the limit", ImportTarget::snippets, Status::fresh},
        {9, "", std::nullopt, std::nullopt, Status::invalid},
        {10, "", std::nullopt, std::nullopt, Status::invalid},
    };
    EXPECT_EQ(preview.rows, expected);
    // Index 1 is the row named "long", since both rows up to it are valid. Its outer spaces must
    // survive the upload.
    EXPECT_EQ(preview.serverRows()[1], (Json {{"name", "long"}, {"text", text3998}})) << "sent untrimmed";
}

TEST(ImportPreview, AJsonFileChosenForWordsIsReadAsCsv)
{
    // The quotes only switch quoting on and off, and the one comma outside them splits the line in
    // two. The kind chosen by the user decides how the file is read, not its content, so this
    // becomes an ordinary correction.
    const ImportPreview preview = previewOf(ImportKind::dictionary, R"([{"name": "a", "text": "b"}])");
    ASSERT_EQ(preview.rows.size(), 1u);
    EXPECT_EQ(preview.rows.front().first, "[{name: a");
    EXPECT_EQ(preview.rows.front().second, "text: b}]");
    EXPECT_EQ(preview.rows.front().target, ImportTarget::replacements);
}

TEST(ImportPreview, NormalFormsFoldWhatPeopleWriteEitherWay)
{
    // Both forms lower the case, join a letter with its accent, drop Arabic vowel marks and turn
    // punctuation into gaps. Only basic folds Arabic letter variants, turns Arabic digits into 0
    // to 9 and sets the article apart from a Latin word. Only light drops the invisible direction
    // marks, so neither form can replace the other.
    struct Case {
        std::string input;
        std::string light;
        std::string basic;
    };
    const std::vector<Case> cases {
        {"أخبار", "أخبار", "اخبار"},
        {"مدرسة", "مدرسة", "مدرسه"},
        {"كِتَاب", "كتاب", "كتاب"},
        {"٣٤", "٣٤", "34"},
        {"۱۲", "۱۲", "12"},
        {"مستشفى", "مستشفى", "مستشفي"},
        {"بالZoom", "بالzoom", "بال zoom"},
        {"  Don't stop!  ", "don t stop", "don t stop"},
        {"\u2067كتاب\u2069 \u200Fـــ", "كتاب", "\u2067كتاب\u2069 \u200F"},
        {"Cafe\u0301", "café", "café"},
        {"A\u2028b\tc\u00A0d", "a b c d", "a b c d"},
        {"$5 + 3 = 8 ©", "5 3 8", "5 3 8"},
        {"ؤئ", "ؤئ", "ؤئ"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(ImportPreview::lightNormalize(test.input), test.light) << test.input;
        EXPECT_EQ(ImportPreview::basicNormalize(test.input), test.basic) << test.input;
    }
}

TEST(ImportPreview, AnArabicArticleIsSetApartFromALatinWordOnlyAtAWordStart)
{
    // The split needs a known prefix at the start of the word and a Latin letter right after it.
    // "مالapp" starts with another letter, "ال1" goes on with a digit and "بال" has nothing after
    // it, so all three stay whole.
    const std::vector<std::pair<std::string, std::string>> cases {
        {"بالzoom", "بال zoom"},
        {"للteam", "لل team"},
        {"الapp والweb", "ال app وال web"},
        {"الكتاب", "الكتاب"},
        {"كالapp فالx لالy", "كال app فال x لال y"},
        {"مالapp", "مالapp"},
        {"بال", "بال"},
        {"ال1", "ال1"},
    };
    for (const auto& [input, output] : cases)
        EXPECT_EQ(ImportPreview::basicNormalize(input), output) << input;
}

TEST(ImportPreview, RowsAreKnownByTheirNormalFormAndCountedOnce)
{
    // Known entries are given per list: words, then corrections, then snippet names. "apple."
    // meets "Apple" and "pear" meets the "Pear" of the row before. "teh,then" is existing whatever
    // its second cell says, because a correction is known by its first cell. That leaves Pear and
    // recieve as the 2 new rows.
    const ImportCurrent current {{"Apple"}, {"teh"}, {"Sig"}};
    const ImportPreview words
        = previewOf(ImportKind::dictionary, "apple.\nPear\npear\nteh,then\nTEH!,x\nrecieve,receive", current);
    std::vector<Status> statuses;
    for (const ImportRow& row : words.rows)
        statuses.push_back(row.status);
    EXPECT_THAT(statuses,
        testing::ElementsAre(
            Status::existing, Status::fresh, Status::existing, Status::existing, Status::existing, Status::fresh));
    EXPECT_EQ(words.newCount, 2);
    EXPECT_EQ(words.existingCount, 4);
    EXPECT_TRUE(words.fullTargets.empty());

    // The two Arabic names differ in their last letter, which basicNormalize folds and
    // lightNormalize keeps. Comparing by the light form would make the third row fresh.
    const ImportPreview snippets = previewOf(ImportKind::snippets,
        R"([{"name": "sig.", "text": "a"}, {"name": "مدرسة", "text": "b"}, {"name": "مدرسه", "text": "c"}])", current);
    EXPECT_EQ(snippets.rows[0].status, Status::existing);
    EXPECT_EQ(snippets.rows[1].status, Status::fresh);
    EXPECT_EQ(snippets.rows[2].status, Status::existing);
}

TEST(ImportPreview, RoomIsCountedPerListAndAFullListStillKnowsItsEntries)
{
    // With 499 words there is one place left, which "first" takes, so "second" and "third" don't
    // fit. Known words are still recognised after that, among them the repeated "first".
    // Corrections have their own room, so new1 and new2 stay fresh while the dictionary is full.
    // The counts cover all 8 rows: 3 new, 2 without room and 3 existing.
    ImportCurrent current;
    for (int index = 0; index < 499; ++index)
        current.words.push_back("word" + std::to_string(index));
    for (int index = 0; index < 10; ++index)
        current.corrections.push_back("wrong" + std::to_string(index));
    const ImportPreview preview = previewOf(
        ImportKind::dictionary, "first\nsecond\nword3\nthird\nnew1,right\nwrong2,right\nnew2,right\nfirst", current);
    std::vector<Status> statuses;
    for (const ImportRow& row : preview.rows)
        statuses.push_back(row.status);
    EXPECT_THAT(statuses,
        testing::ElementsAre(Status::fresh, Status::wontFit, Status::existing, Status::wontFit, Status::fresh,
            Status::existing, Status::fresh, Status::existing));
    EXPECT_EQ(preview.fullTargets, std::set<ImportTarget> {ImportTarget::dictionary});
    EXPECT_EQ(preview.wontFitCount, 2);
    EXPECT_EQ(preview.newCount, 3);
    EXPECT_EQ(preview.existingCount, 3);

    ImportCurrent snippetsFull;
    // The 200 equal names share one normal form but still count as 200 entries, so the room left
    // has to come from the list's length and not from the number of different names.
    snippetsFull.snippets.assign(200, "same");
    const ImportPreview snippets = previewOf(
        ImportKind::snippets, R"([{"name": "same", "text": "x"}, {"name": "other", "text": "y"}])", snippetsFull);
    EXPECT_EQ(snippets.rows[0].status, Status::existing) << "a known row uses no room, however full the list";
    EXPECT_EQ(snippets.rows[1].status, Status::wontFit);
    EXPECT_EQ(snippets.fullTargets, std::set<ImportTarget> {ImportTarget::snippets});
}

TEST(ImportPreview, EveryReadableRowIsUploadedInTheRequestFormat)
{
    ImportCurrent current {{"known"}, {}, {}};
    // resize keeps "known" and adds 499 fillers, which makes the list full. Both the known word
    // and the one without room are uploaded all the same; only the row with three cells is left
    // out.
    current.words.resize(500, "filler");
    const ImportPreview words = previewOf(ImportKind::dictionary, "known\nnew\nteh,the\na,b,c", current);
    EXPECT_EQ(words.rows[1].status, Status::wontFit);
    EXPECT_EQ(words.serverRows(),
        (std::vector<Json> {Json::array({"known"}), Json::array({"new"}), Json::array({"teh", "the"})}));

    const ImportPreview snippets = previewOf(
        ImportKind::snippets, R"([{"name": "a", "text": " x "}, {"name": "b"}, {"name": "c", "text": "y"}])");
    EXPECT_EQ(
        snippets.serverRows(), (std::vector<Json> {{{"name", "a"}, {"text", " x "}}, {{"name", "c"}, {"text", "y"}}}));
}

// Equality looks at kind and rows and leaves the counts out, so a changed newCount alone doesn't
// make two previews differ.
TEST(ImportPreview, PreviewsAreEqualByKindAndRows)
{
    ImportPreview first = previewOf(ImportKind::dictionary, "a\nb");
    ImportPreview second = first;
    second.newCount = 9;
    EXPECT_EQ(first, second);
    second.kind = ImportKind::snippets;
    EXPECT_NE(first, second);
}

TEST(ImportPreview, AFileOverTheLimitIsNeverRead)
{
    std::vector<std::size_t> reads;
    // Notes the limit of each call and returns at most 10 bytes, so the test sees how much was
    // asked for without building a large file.
    auto readAtMost = [&](std::size_t maxBytes) -> std::optional<Bytes> {
        reads.push_back(maxBytes);
        return Bytes(std::min<std::size_t>(maxBytes, 10), 'a');
    };
    // A size known to be over the limit must lead to no read at all. The result still has to hold
    // a value that make refuses as tooLarge, so the caller needs no separate path for this case.
    const auto over = ImportPreview::readBounded(ImportLimits::maxBytes + 1, readAtMost);
    EXPECT_TRUE(reads.empty());
    ASSERT_TRUE(over);
    EXPECT_EQ(ImportPreview::make(ImportKind::dictionary, *over, {}), Made(ImportFileError::tooLarge));

    // A file exactly at the limit and one of unknown size are both read with a bound of maxBytes +
    // 1. The extra byte is what lets make see that a file is too large; a bound of maxBytes would
    // cut it to a size that passes.
    ImportPreview::readBounded(ImportLimits::maxBytes, readAtMost);
    ImportPreview::readBounded(std::nullopt, readAtMost);
    EXPECT_THAT(reads, testing::ElementsAre(ImportLimits::maxBytes + 1, ImportLimits::maxBytes + 1))
        << "a file that grew after its size was taken is read one byte over the limit at most";
}

} // namespace
} // namespace zorvi
