/*
 * Checks the English and Arabic text tables as a whole, then single rows, lookup with its
 * fallbacks, language parsing, key names and the filling of placeholders. The whole-table tests
 * turn each index below textKeyCount into a key, so they rely on the keys being numbered from 0
 * without gaps, and a newly added key is covered without a change here. The helper placeholders()
 * reduces a text to the tokens in it, which lets two translations be compared without regard to
 * word order.
 */
#include "Interface/L10n.h"
#include "Interface/TextTable.h"
#include "TestSupport/BidiMarks.h"
#include "Text/BidiText.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace zorvi {
namespace {

using fixtures::fsi;
using fixtures::lri;
using fixtures::pdi;

std::multiset<std::string> placeholders(std::string_view text)
{
    // Finds "%@" and a single digit in braces, so "{0}" counts but "{10}" does not. The multiset
    // keeps repeats: a text with "{0}" twice does not equal one that has it once.
    static const std::regex pattern(R"(%@|\{[0-9]\})");
    std::multiset<std::string> found;
    // The regex iterators point into this string, so it has to live until the loop ends.
    const std::string copy(text);
    for (auto it = std::sregex_iterator(copy.begin(), copy.end(), pattern); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

TEST(L10n, BothTablesAreCompleteWithTheSamePlaceholders)
{
    EXPECT_EQ(L10n::englishRows().size(), textKeyCount);
    EXPECT_EQ(L10n::arabicRows().size(), textKeyCount);
    // These two stop the test on failure, unlike the row counts above, because the loop below
    // looks up a text for each index.
    ASSERT_EQ(L10n::en().size(), textKeyCount);
    ASSERT_EQ(L10n::ar().size(), textKeyCount);
    for (std::size_t index = 0; index < textKeyCount; ++index) {
        const auto key = static_cast<K>(index);
        const auto english = L10n::en().text(key);
        const auto arabic = L10n::ar().text(key);
        // Both optionals are dereferenced from here on, so an absent text must end the test at
        // this point.
        ASSERT_TRUE(english && arabic) << keyName(key);
        EXPECT_FALSE(english->empty()) << keyName(key);
        EXPECT_FALSE(arabic->empty()) << keyName(key);
        EXPECT_EQ(placeholders(*english), placeholders(*arabic)) << keyName(key);
        // A text uses one kind of placeholder, never both.
        const auto used = placeholders(*english);
        // Fails when "%@" occurs along with something else: "%@" twice gives 2 of 2 and passes,
        // "%@" with "{0}" gives 1 of 2 and fails. Looking at English is enough, since the Arabic
        // tokens were just compared with it.
        EXPECT_FALSE(used.count("%@") && used.size() > used.count("%@")) << keyName(key);
    }
}

TEST(L10n, PlaceholdersSitWhereOtherCodeFillsThem)
{
    for (K key : {K::noMatches, K::serverChangedRestart, K::signedInAs, K::tryIt, K::menuWordsDictated,
             K::supportTooLong, K::vcGoodLine, K::restHint, K::exportReadyUntil})
        EXPECT_EQ(placeholders(L10n::t(key, Lang::en)), std::multiset<std::string> {"%@"}) << keyName(key);
    for (K key : {K::shortcutNotAllowed, K::minutesValue, K::historyEmpty, K::historyNoMatches, K::desktopSplit,
             K::tryChip, K::tfSample, K::micUsing, K::obHoldSub, K::obDblSub, K::obP1Sub, K::obP2Sub, K::obTipHold,
             K::obTipHoldXClientsOnly, K::historyEmptyXClientsOnly})
        EXPECT_EQ(placeholders(L10n::t(key, Lang::en)), std::multiset<std::string> {"{0}"}) << keyName(key);
    EXPECT_EQ(placeholders(L10n::t(K::micStep, Lang::ar)), (std::multiset<std::string> {"{0}", "{1}", "{2}"}));
}

TEST(L10n, LooksUpTextsAsTheyStand)
{
    // The names of the languages stay in their own script, whatever language is asked for.
    EXPECT_EQ(L10n::t(K::arabic, Lang::en), "العربية");
    EXPECT_EQ(L10n::t(K::english, Lang::ar), "English");
    EXPECT_EQ(L10n::t(K::restHint, Lang::en), "Click or hold %@ to dictate");
    EXPECT_EQ(L10n::t(K::micStep, Lang::en), "Mic {0} of {1} · {2}");
    EXPECT_EQ(L10n::t(K::quit, Lang::ar), "إنهاء زورفي");
    // The space at the end here, and the one at the start of the next text, belong to the rows; a
    // lookup that trimmed them would fail.
    EXPECT_EQ(L10n::t(K::termsLead, Lang::en), "By continuing you agree to the ");
    EXPECT_EQ(L10n::t(K::typeTrail, Lang::en), " to confirm");
    EXPECT_EQ(L10n::t(K::historyNoMatches, Lang::ar).find("«{0}»") != std::string_view::npos, true);
}

TEST(L10n, ArabicRowsKeepLatinPartsInIsolates)
{
    struct Case {
        K key;
        std::string arabic;
    };
    // The rows use two kinds of opening mark, lri and fsi, and the comparison tells them apart
    // although neither can be seen.
    const Case cases[] = {
        {K::beta, lri + "Beta" + pdi},
        {K::shareSavePng, "احفظ " + fsi + "PNG" + pdi},
        {K::shareToX, "شارك على " + fsi + "X" + pdi},
        {K::addToLinkedIn, "أضف إلى " + fsi + "LinkedIn" + pdi},
        {K::englishLetters, "بحروف إنجليزية · " + fsi + "meeting" + pdi},
        {K::errWebsite, "اكتب موقعًا مثل " + lri + "example.com" + pdi},
        {K::localDay, "احذف البيانات المحلية تلقائيًا كل " + lri + "24" + pdi + " ساعة"},
        {K::pressEnterVoice, "اضغط " + lri + "Enter" + pdi + " بصوتك"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(L10n::t(c.key, Lang::ar), c.arabic) << keyName(c.key);
    // The reverse case: an Arabic phrase inside English, opened with U+2067, the right-to-left
    // isolate.
    EXPECT_EQ(L10n::t(K::pressEnterVoiceSub, Lang::en),
        "Say “send it” or \u2067«ابعت»" + pdi + " at the end and Zorvi presses Enter for you.");
}

TEST(L10n, TextsUseTheDesktopsWording)
{
    EXPECT_EQ(L10n::t(K::openDesktopSettings, Lang::en), "Open Settings");
    EXPECT_EQ(L10n::t(K::obIconSub, Lang::en), "It sits above your panel, quiet until you talk.");
    EXPECT_EQ(L10n::t(K::shortcutNeedsModifier, Lang::ar),
        "يجب أن يتضمن الاختصار مفتاحًا مثل " + lri + "Alt" + pdi + " أو " + lri + "Ctrl" + pdi);
    EXPECT_EQ(L10n::t(K::localServerNotResponding, Lang::en),
        "Server not responding — restarting it; see ~/.local/state/Zorvi/Logs/server.log");
    for (std::size_t index = 0; index < textKeyCount; ++index) {
        for (Lang lang : {Lang::en, Lang::ar}) {
            const std::string_view text = L10n::t(static_cast<K>(index), lang);
            // A plain, case-sensitive substring search over both languages, so "Dock" would also
            // be found inside a longer word such as "Docker". The failure message names the key
            // but not the language.
            for (std::string_view original : {"⌘", "⌥", "⌃", "Dock", "System Settings", "Library/", "menu bar"})
                EXPECT_EQ(text.find(original), std::string_view::npos) << keyName(static_cast<K>(index));
        }
    }
}

TEST(L10n, TablesAreBuiltFromListsNamingEachKeyOnce)
{
    const TextRow rows[] = {{K::home, "Home"}, {K::save, "Save"}};
    const TextTable table(rows);
    EXPECT_EQ(table.text(K::save), "Save");
    EXPECT_EQ(table.text(K::quit), std::nullopt);

    const TextRow arabicRows[] = {{K::home, "الرئيسية"}};
    const TextTable arabic(arabicRows);
    const TextTable none(std::span<const TextRow> {});
    // The lookup tries the first table, then the second, then falls back to the key's own name:
    // home is found in Arabic, save comes from English, and quit, which is in neither, reads
    // "quit".
    EXPECT_EQ(L10n::lookup(K::home, arabic, table), "الرئيسية");
    EXPECT_EQ(L10n::lookup(K::save, arabic, table), "Save");
    EXPECT_EQ(L10n::lookup(K::quit, arabic, table), "quit");
    EXPECT_EQ(L10n::lookup(K::home, none, table), "Home");
    EXPECT_EQ(L10n::lookup(K::openZorvi, none, none), "openZorvi");

    // The two rows for home have different texts. Building the table throws, so neither row can
    // silently win over the other.
    const TextRow twice[] = {{K::home, "Home"}, {K::save, "Save"}, {K::home, "House"}};
    EXPECT_THROW(TextTable {twice}, std::logic_error);
    EXPECT_TRUE(none.empty());
}

TEST(L10n, LanguageParsingIsExact)
{
    EXPECT_EQ(fromRaw<Lang>("ar"), Lang::ar);
    EXPECT_EQ(fromRaw<Lang>("en"), Lang::en);
    // Case, a region suffix, a leading space and the empty string each make the parse fail; none
    // of them falls back to a default language.
    for (std::string_view other : {"AR", "En", "ar-EG", "en_GB", "", " ar", "arabic"})
        EXPECT_EQ(fromRaw<Lang>(other), std::nullopt) << other;
    EXPECT_EQ(toRaw(Lang::ar), "ar");
}

TEST(L10n, KeyNamesAreTheCaseNames)
{
    EXPECT_EQ(keyName(K::openZorvi), "openZorvi");
    EXPECT_EQ(keyName(K::home), "home");
    EXPECT_EQ(keyName(K::openLinkedIn), "openLinkedIn");
    // The set drops duplicates, so a size equal to the key count proves that no two keys share a
    // name.
    std::set<std::string_view> names;
    for (std::size_t index = 0; index < textKeyCount; ++index)
        names.insert(keyName(static_cast<K>(index)));
    EXPECT_EQ(names.size(), textKeyCount);
}

TEST(L10n, FillingNeverReadsTheValueAsAFormat)
{
    // The inserted value holds a "%@" of its own, which has to stay as it is: filling must not
    // scan again what it has just put in. The next line shows that one value goes into each "%@"
    // of the format.
    EXPECT_EQ(L10n::format("No matches for “%@”", "100%@ %s %d {0}"), "No matches for “100%@ %s %d {0}”");
    EXPECT_EQ(L10n::format("%@ and %@", "x"), "x and x");
    // The "{0}" put in for "{1}" stays, and the "{0}" that stood there before is not touched
    // either.
    EXPECT_EQ(L10n::replacing("Mic {0} of {1} · {2}", "{1}", "{0}"), "Mic {0} of {0} · {2}");
    EXPECT_EQ(L10n::replacing("Hold {0}, then {0}", "{0}", "%@"), "Hold %@, then %@");
    EXPECT_EQ(L10n::replacing("no token", "{0}", "x"), "no token");
}

} // namespace
} // namespace zorvi
