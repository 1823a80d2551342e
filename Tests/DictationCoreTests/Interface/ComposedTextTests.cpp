/*
 * Pins the exact wording of texts that are put together from parts: relative times, dictation
 * hints, tone labels, shortcut errors, transform names, quoted instructions and notes about
 * missing terms. Most are checked in English and Arabic, where plural forms, quotation marks and
 * list joins differ. Inserted text may need direction marks around it, so expected strings spell
 * out the isolates that keep it from reordering the sentence.
 */
#include "Interface/L10n.h"
#include "Styles/StyleCategory.h"
#include "Styles/Tone.h"
#include "Support/IsoDate.h"
#include "TestSupport/BidiMarks.h"
#include "Text/BidiText.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using fixtures::fsi;
using fixtures::lri;
using fixtures::pdi;

// For dates the tests themselves write: a malformed one throws, and the test fails there instead
// of going on with a wrong moment.
TimePoint at(std::string_view date)
{
    return IsoDate::parse(date).value();
}

TEST(RelativeTime, FollowsTheRuleOrder)
{
    const TimePoint now = at("2025-03-10T15:00:00.000Z");
    struct Case {
        std::string date;
        std::string english;
        std::string arabic;
    };
    // Future dates and ages under a minute come first, then whole minutes, whole hours within the
    // same day, yesterday, and last the date without a year. Amounts are cut and not rounded:
    // 14:57:30 is 150 seconds back and gives 2 minutes. One millisecond before midnight turns 15
    // hours into Yesterday. Arabic has forms of its own for one and two, a plural as for 3 and 5,
    // and the singular again for 11 and 15.
    const Case cases[] = {
        {"2025-03-10T14:59:00.100Z", "Just now", "الآن"},
        {"2025-03-10T16:00:00.000Z", "Just now", "الآن"},
        {"2025-03-10T14:59:00.000Z", "1 min ago", "منذ دقيقة"},
        {"2025-03-10T14:57:30.000Z", "2 min ago", "منذ دقيقتين"},
        {"2025-03-10T14:55:00.000Z", "5 min ago", "منذ 5 دقائق"},
        {"2025-03-10T14:49:00.000Z", "11 min ago", "منذ 11 دقيقة"},
        {"2025-03-10T14:00:01.000Z", "59 min ago", "منذ 59 دقيقة"},
        {"2025-03-10T14:00:00.000Z", "1 hour ago", "منذ ساعة"},
        {"2025-03-10T13:00:00.000Z", "2 hours ago", "منذ ساعتين"},
        {"2025-03-10T11:59:00.000Z", "3 hours ago", "منذ 3 ساعات"},
        {"2025-03-10T00:00:00.000Z", "15 hours ago", "منذ 15 ساعة"},
        {"2025-03-09T23:59:59.999Z", "Yesterday", "أمس"},
        {"2025-03-09T00:00:00.000Z", "Yesterday", "أمس"},
        {"2025-03-08T23:59:00.000Z", "8 March", "8 مارس"},
        {"2024-12-25T10:00:00.000Z", "25 December", "25 ديسمبر"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(L10n::relative(c.date, now, Lang::en, "UTC"), c.english) << c.date;
        EXPECT_EQ(L10n::relative(c.date, now, Lang::ar, "UTC"), c.arabic) << c.date;
    }
}

TEST(RelativeTime, MinutesWinOverTheDayAndDaysAreThoseOfTheTimeZone)
{
    // 23:50 the evening before, seen at 00:20 in Dubai (UTC+4).
    const TimePoint now = at("2025-03-10T20:20:00.000Z");
    // Midnight in Dubai lies between the two moments, yet an age under an hour is still told in
    // minutes.
    EXPECT_EQ(L10n::relative("2025-03-10T19:50:00.000Z", now, Lang::en, "Asia/Dubai"), "30 min ago");
    // Two hours earlier it is still the same day in UTC, but yesterday in Dubai.
    EXPECT_EQ(L10n::relative("2025-03-10T19:00:00.000Z", now, Lang::en, "UTC"), "1 hour ago");
    // 80 minutes back. In Dubai that is 23:00 of March 10 seen at 00:20 of March 11, so the day
    // rule applies before the hour rule.
    EXPECT_EQ(L10n::relative("2025-03-10T19:00:00.000Z", now, Lang::en, "Asia/Dubai"), "Yesterday");
    EXPECT_EQ(L10n::relative("2025-03-09T19:00:00.000Z", now, Lang::ar, "Asia/Dubai"), "9 مارس");
}

TEST(RelativeTime, ReadsTheServicesDatesWithAnyFractionAndRefusesTheRest)
{
    const TimePoint now = at("2025-03-10T15:00:00.000Z");
    // Each of these lies between 329 and 330 seconds back, which is cut to 5 minutes; 18:54:30 at
    // +04:00 is 14:54:30 in UTC.
    for (std::string_view date : {"2025-03-10T14:54:30Z", "2025-03-10T14:54:30.1Z", "2025-03-10T14:54:30.123456Z",
             "2025-03-10T18:54:30+04:00", "2025-03-10T14:54:30.5-00:00"})
        EXPECT_EQ(L10n::relative(date, now, Lang::en, "UTC"), "5 min ago") << date;
    // Text without a time or zone, with a space for the T, with a day that does not exist or with
    // bare digits gives an empty string, not a guess.
    for (std::string_view text : {"", "yesterday", "2025-03-10", "2025-03-10T14:55:00", "2025-03-10 14:55:00Z",
             "2025-02-30T10:00:00Z", "1741618500"})
        EXPECT_EQ(L10n::relative(text, now, Lang::ar, "UTC"), "") << text;
}

TEST(ComposedTexts, RestHint)
{
    // Without a key name the hint drops its part about holding a key.
    EXPECT_EQ(L10n::restHint("", Lang::en), "Click to dictate");
    EXPECT_EQ(L10n::restHint("", Lang::ar), "انقر للإملاء");
    EXPECT_EQ(L10n::restHint("Right Alt", Lang::en), "Click or hold Right Alt to dictate");
    // The Latin key name is isolated inside the Arabic sentence; the English one takes it without
    // marks.
    EXPECT_EQ(L10n::restHint("Right Alt", Lang::ar), "انقر أو اضغط مطوّلًا على " + fsi + "Right Alt" + pdi + " للإملاء");
    // A name that looks like a format is inserted as it stands.
    EXPECT_EQ(L10n::restHint("%@%s", Lang::en), "Click or hold %@%s to dictate");
}

TEST(ComposedTexts, ToneLabel)
{
    EXPECT_EQ(L10n::toneLabel(Tone::formal, StyleCategory::work, Lang::en), "Formal · Work");
    EXPECT_EQ(L10n::toneLabel(Tone::formal, StyleCategory::work, Lang::ar), "رسمي · عمل");
    EXPECT_EQ(L10n::toneLabel(Tone::excited, StyleCategory::other, Lang::en), "Excited! · Other");
    EXPECT_EQ(L10n::toneLabel(Tone::veryCasual, StyleCategory::email, Lang::en), "Very casual · Email");
    EXPECT_EQ(L10n::toneLabel(Tone::casual, StyleCategory::personal, Lang::en), "Casual · Personal");
}

TEST(ComposedTexts, ShortcutErrors)
{
    EXPECT_EQ(L10n::shortcutError(ShortcutNotAllowed {"Esc"}, Lang::en), "This shortcut is not allowed: Esc");
    EXPECT_EQ(
        L10n::shortcutError(ShortcutNotAllowed {"Esc"}, Lang::ar), "هذا الاختصار غير مسموح: " + lri + "Esc" + pdi);
    // A key name that looks like a placeholder must come out as it is and not be filled in again.
    EXPECT_EQ(L10n::shortcutError(ShortcutNotAllowed {"{0}"}, Lang::en), "This shortcut is not allowed: {0}");
    // The limit depends on the action: one shortcut for cancel, four for push to talk.
    EXPECT_EQ(L10n::shortcutError(ShortcutTooManyBindings {ShortcutAction::cancel}, Lang::en),
        "Cancel can have only 1 shortcut");
    EXPECT_EQ(L10n::shortcutError(ShortcutTooManyBindings {ShortcutAction::pushToTalk}, Lang::en),
        "You can add up to 4 shortcuts");
    EXPECT_EQ(L10n::shortcutError(ShortcutInUse {}, Lang::en), "This shortcut is already in use");
    EXPECT_EQ(L10n::shortcutError(ShortcutTooManyKeys {}, Lang::en), "Shortcut must contain 3 or fewer keys");
    EXPECT_EQ(L10n::shortcutError(ShortcutNeedsModifier {}, Lang::en), "Use at least one modifier key");
    EXPECT_EQ(L10n::shortcutError(ShortcutLeftAndRight {}, Lang::en),
        "Shortcut cannot contain both left and right version of the same key");
}

// A transform offered again keeps the one name it has on the transforms
// page, in the interface's language; only the list is an action of its own.
TEST(ComposedTexts, AgainName)
{
    EXPECT_EQ(L10n::againName("prompt_engineer", Lang::en), "Prompt Engineer");
    EXPECT_EQ(L10n::againName("list", Lang::en), "Turn into a list");
    EXPECT_EQ(L10n::againName("english", Lang::en), "English");
    EXPECT_EQ(L10n::againName("english", Lang::ar), "إنجليزي");
    EXPECT_EQ(L10n::againName("fusha", Lang::en), "Formal Arabic");
    EXPECT_EQ(L10n::againName("fusha", Lang::ar), "فصحى");
    // Names are matched exactly, so a capital letter or a trailing space already makes an
    // identifier unknown, and unknown ones get the name of fusha.
    for (std::string_view other : {"", "English", "list "})
        EXPECT_EQ(L10n::againName(other, Lang::en), "Formal Arabic") << other;
}

TEST(ComposedTexts, EachBuiltInTransformHasOneNamePerLanguage)
{
    // Walks the table of raw names, so a transform added there is checked too. One that againName
    // does not know would get the fallback name and fail the comparison.
    for (const Lang lang : {Lang::en, Lang::ar})
        for (const auto& [transform, raw] : rawTable<BuiltinTransform>) {
            SCOPED_TRACE(std::string(raw));
            const std::string name = L10n::transformName(transform, lang);
            EXPECT_EQ(L10n::againName(raw, lang), name);
            EXPECT_FALSE(name.empty());
        }
    EXPECT_EQ(L10n::transformName(BuiltinTransform::fusha, Lang::en), "Formal Arabic");
    EXPECT_EQ(L10n::transformName(BuiltinTransform::promptEngineer, Lang::ar), "برومبت");
}

TEST(ComposedTexts, QuotedInstructionTakesTheMarksOfItsOwnDirection)
{
    // The instruction is trimmed, and its own script picks the quotation marks, not the interface:
    // Arabic text gets guillemets in an English interface, and English text curly quotes in an
    // Arabic one.
    EXPECT_EQ(L10n::quotedInstruction("  اكتبها بالفصحى \n", Lang::en), fsi + "«اكتبها بالفصحى»" + pdi);
    EXPECT_EQ(L10n::quotedInstruction("make it shorter", Lang::ar), fsi + "“make it shorter”" + pdi);
    EXPECT_EQ(L10n::quotedInstruction("", Lang::en), fsi + "“…”" + pdi);
    // Blank text has no script to go by, so the interface's language picks the marks around the
    // ellipsis. Digits, as in the next case, get curly quotes even in Arabic.
    EXPECT_EQ(L10n::quotedInstruction(" \n\t", Lang::ar), fsi + "«…»" + pdi);
    EXPECT_EQ(L10n::quotedInstruction("2024", Lang::ar), fsi + "“2024”" + pdi);
}

TEST(ComposedTexts, CheckNote)
{
    // Blank terms are dropped before counting: two of the three remain, joined by "and" with the
    // plural verb. A single term takes "is".
    EXPECT_EQ(L10n::checkNote({"ROAS", "   ", "Figma"}, Lang::en),
        "Check: " + lri + "ROAS" + pdi + " and " + lri + "Figma" + pdi + " are missing");
    EXPECT_EQ(L10n::checkNote({" ROAS\n"}, Lang::en), "Check: " + lri + "ROAS" + pdi + " is missing");
    EXPECT_EQ(L10n::checkNote({"a", "b", "c"}, Lang::en),
        "Check: " + lri + "a" + pdi + ", " + lri + "b" + pdi + " and " + lri + "c" + pdi + " are missing");
    // The Arabic list is joined by its own comma, even before the last term. The Arabic term gets
    // the isolate that follows its first strong letter, the Latin one the left-to-right isolate.
    EXPECT_EQ(L10n::checkNote({"سامر", "ROAS"}, Lang::ar),
        "تحقّق: " + fsi + "سامر" + pdi + "، " + lri + "ROAS" + pdi + " غير موجودة");
    EXPECT_EQ(L10n::checkNote({}, Lang::en), "");
    // Terms that are all blank count as none, so no note is left with an empty list in it.
    EXPECT_EQ(L10n::checkNote({" ", "\n"}, Lang::ar), "");
}

} // namespace
} // namespace zorvi
