/*
 * Checks the wording NoticeCopy gives to notices and to their action buttons in both languages.
 * One test walks all notice kinds through sample(), which supplies a payload where one is needed,
 * and looks at general properties such as the script used; another compares chosen notices with
 * their exact text. Payloads are isolated in Arabic and stand bare in English, except for a server
 * message, which passes through unchanged. The isolate marks are invisible but count in the exact
 * comparisons.
 */
#include "Interface/NoticeCopy.h"
#include "Notices/Notice.h"
#include "TestSupport/BidiMarks.h"
#include "Text/BidiText.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using fixtures::fsi;
using fixtures::lri;
using fixtures::pdi;

// A notice of the kind, with a payload where the kind carries one.
Notice sample(NoticeKind kind)
{
    // The payloads are in Latin letters on purpose. The test over all kinds wants no Arabic letter
    // in the English text, and in the Arabic text it wants one that comes from the wording and not
    // from the payload.
    switch (kind) {
    case NoticeKind::micProblem:
        return Notice::micProblem("busy");
    case NoticeKind::server:
        return Notice::server("Try later");
    case NoticeKind::learningWorks:
        return Notice::learningWorks("Kate");
    case NoticeKind::learningUnavailable:
        return Notice::learningUnavailable("Kate");
    case NoticeKind::switchingWorks:
        return Notice::switchingWorks("Kate");
    case NoticeKind::switchingCopyOnly:
        return Notice::switchingCopyOnly("Kate");
    case NoticeKind::loginChangeFailed:
        return Notice::loginChangeFailed("denied");
    case NoticeKind::profileImported:
        return Notice::profileImported({{3, 0, 1}, {}});
    case NoticeKind::dontTap:
        return Notice::dontTap("Right Alt");
    case NoticeKind::switchMicrophone:
        return Notice::switchMicrophone("USB Mic");
    case NoticeKind::milestone:
        return Notice::milestone({MilestoneKind::streak, 7}, 40);
    // Kinds without a payload end up here. A kind that carries one needs its own case above, or it
    // would be tested without it.
    default:
        return Notice(kind);
    }
}

bool hasArabicLetter(std::string_view text)
{
    // Arabic letters are two-byte sequences led by 0xD8 to 0xDB.
    for (unsigned char c : text) {
        // The four lead bytes cover U+0600 to U+06FF, so Arabic punctuation counts too: the comma
        // U+060C is 0xD8 0x8C. The loop variable must be unsigned, because as a signed char 0xD8
        // is negative and would never reach the lower bound. Later bytes of a UTF-8 sequence lie
        // between 0x80 and 0xBF and cannot match.
        if (c >= 0xD8 && c <= 0xDB)
            return true;
    }
    return false;
}

TEST(NoticeCopy, EveryCaseHasWordingInBothLanguages)
{
    for (NoticeKind kind : allNoticeKinds) {
        const Notice notice = sample(kind);
        // The sample's message is English, so the check for Arabic letters below would fail for
        // this kind.
        if (kind == NoticeKind::server) {
            // The service's message is shown as it came, in either language.
            EXPECT_EQ(NoticeCopy::text(notice, Lang::ar), "Try later");
            continue;
        }
        const std::string english = NoticeCopy::text(notice, Lang::en);
        const std::string arabic = NoticeCopy::text(notice, Lang::ar);
        EXPECT_FALSE(english.empty()) << toRaw(kind);
        EXPECT_FALSE(hasArabicLetter(english)) << toRaw(kind);
        EXPECT_TRUE(hasArabicLetter(arabic)) << toRaw(kind);
        EXPECT_EQ(english.find("⌘"), std::string::npos) << toRaw(kind);
        EXPECT_EQ(arabic.find("⌘"), std::string::npos) << toRaw(kind);
    }
}

TEST(NoticeCopy, PayloadsGoInIsolatedInArabicOnly)
{
    struct Case {
        Notice notice;
        std::string english;
        std::string arabic;
    };
    // Names and messages from outside are wrapped in fsi, key combinations in lri. A few rows pin
    // edge cases: an empty server message gives an empty text, empty paste keys choose a different
    // sentence instead of leaving a gap, and the number in the top user milestone does not appear
    // in the text. With counts of 1, the English import text uses singular nouns.
    const Case cases[] = {
        {Notice::learningWorks("Notes"), "Learning works in Notes", "التعلّم يعمل في " + fsi + "Notes" + pdi},
        {Notice::learningUnavailable("Kate"), "Learning isn't available in Kate",
            "التعلّم غير متاح في " + fsi + "Kate" + pdi},
        {Notice::switchingWorks("Firefox"), "Style switching works in Firefox",
            "تبديل الأسلوب يعمل في " + fsi + "Firefox" + pdi},
        {Notice::switchingCopyOnly("Slack"), "In Slack, a new style will be copied for you to paste",
            "في " + fsi + "Slack" + pdi + " سيُنسخ الأسلوب الجديد لتلصقه"},
        {Notice::micProblem("device busy"), "Microphone problem: device busy",
            "مشكلة في الميكروفون: " + fsi + "device busy" + pdi},
        {Notice::loginChangeFailed("denied"), "Couldn't change the login setting: denied",
            "تعذّر تغيير إعداد تسجيل الدخول: " + fsi + "denied" + pdi},
        {Notice::dontTap("Right Alt"), "Don't tap. Hold down Right Alt.",
            "لا تضغط ضغطة سريعة. اضغط مطوّلًا على " + fsi + "Right Alt" + pdi + "."},
        {Notice::switchMicrophone("USB Mic"), "USB Mic connected. Switch to it?",
            "تم توصيل " + fsi + "USB Mic" + pdi + ". هل تريد التبديل إليه؟"},
        {Notice::server("Quota reached"), "Quota reached", "Quota reached"},
        {Notice::server(""), "", ""},
        {Notice(NoticeKind::copiedPressCmdV), "Couldn't type here. Text copied, press Ctrl+V.",
            "تعذّرت الكتابة هنا. تم نسخ النص، اضغط " + lri + "Ctrl+V" + pdi + "."},
        // The keys of the application typed into; none where no key pastes there.
        {Notice::copiedPressKeys("Ctrl+Shift+V"), "Couldn't type here. Text copied, press Ctrl+Shift+V.",
            "تعذّرت الكتابة هنا. تم نسخ النص، اضغط " + lri + "Ctrl+Shift+V" + pdi + "."},
        {Notice::copiedPressKeys("Shift+Insert"), "Couldn't type here. Text copied, press Shift+Insert.",
            "تعذّرت الكتابة هنا. تم نسخ النص، اضغط " + lri + "Shift+Insert" + pdi + "."},
        {Notice::copiedPressKeys(""), "Couldn't type here: no key pastes in this app. Text copied.",
            "تعذّرت الكتابة هنا، فلا مفتاح يلصق في هذا التطبيق. تم نسخ النص."},
        {Notice(NoticeKind::newVersionCopied), "New version copied, press Ctrl+V",
            "تم نسخ النسخة الجديدة، اضغط " + lri + "Ctrl+V" + pdi},
        {Notice(NoticeKind::pressEnterPrompt), "When you end with “press enter”, Zorvi presses Enter for you",
            "عندما تقول «ابعت» في النهاية، يضغط زورفي " + lri + "Enter" + pdi + " نيابةً عنك"},
        {Notice(NoticeKind::switchingCleanup), "Please delete the test word dictation-check",
            "من فضلك احذف كلمة الاختبار " + fsi + "dictation-check" + pdi},
        {Notice::milestone({MilestoneKind::topUser, 202503}), "You're a Zorvi top user", "أنت من الأوائل في زورفي"},
        {Notice::profileImported({{1, 1, 1}, {}}),
            "Your dictionary and settings are now in your account. Added 1 word, 1 correction and 1 snippet.",
            "أصبح قاموسك وإعداداتك الآن في حسابك. أُضيف: 1 كلمة، 1 تصحيح، 1 اختصار."},
    };
    for (const auto& c : cases) {
        // The message names the kind, not the row, so rows of one kind can be told apart just by
        // the texts printed.
        EXPECT_EQ(NoticeCopy::text(c.notice, Lang::en), c.english) << c.notice.kindName();
        EXPECT_EQ(NoticeCopy::text(c.notice, Lang::ar), c.arabic) << c.notice.kindName();
    }
}

TEST(NoticeCopy, ActionTitles)
{
    EXPECT_EQ(NoticeCopy::action(NoticeAction::switchMicrophone, Lang::en), "Switch");
    EXPECT_EQ(NoticeCopy::action(NoticeAction::dontSwitch, Lang::ar), "ابقَ على الحالي");
    EXPECT_EQ(NoticeCopy::action(NoticeAction::addToLinkedIn, Lang::ar), "أضف إلى " + fsi + "LinkedIn" + pdi);
    // After the three exact titles, this covers whatever rawCases lists, so an action added there
    // without wording in either language fails here.
    for (NoticeAction action : rawCases<NoticeAction>()) {
        EXPECT_FALSE(NoticeCopy::action(action, Lang::en).empty()) << toRaw(action);
        EXPECT_TRUE(hasArabicLetter(NoticeCopy::action(action, Lang::ar))) << toRaw(action);
    }
}

} // namespace
} // namespace zorvi
