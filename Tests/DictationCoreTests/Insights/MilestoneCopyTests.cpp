/*
 * Checks the English and Arabic wording of the insights page and of milestone notices. The
 * expected strings spell out the invisible direction marks: a figure inside Arabic text is wrapped
 * in an isolate so that its digits, sign and percent keep their order in a right-to-left line. The
 * cases also settle which form of the Arabic noun follows a number, how figures are rounded and
 * grouped, and when a line is left out.
 */
#include "Insights/InsightsCopy.h"
#include "Insights/MilestoneCopy.h"
#include "Milestones/Milestone.h"
#include "TestSupport/BidiMarks.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using fixtures::fsi;
using fixtures::lri;
using fixtures::pdi;

TEST(InsightsCopy, ArabicCountedPhrasesIsolateTheFigure)
{
    // Two has its own noun form, which already says the number, so no figure and no isolate are
    // written.
    EXPECT_EQ(InsightsCopy::arabicDays(2), "يومين");
    EXPECT_EQ(InsightsCopy::arabicDays(1), lri + "1" + pdi + " يوم");
    // The last two digits choose the form, but 02 does not bring back the dual: only exactly 2
    // does.
    EXPECT_EQ(InsightsCopy::arabicDays(102), lri + "102" + pdi + " يوم");
    EXPECT_EQ(InsightsCopy::arabicDays(-5), lri + "-5" + pdi + " يوم");
    // 110 ends in 10 and takes the plural used from 3 to 10; 11 and 99 take the form used from 11
    // to 99.
    EXPECT_EQ(InsightsCopy::arabicDays(110), lri + "110" + pdi + " أيام");
    EXPECT_EQ(InsightsCopy::arabicDays(11), lri + "11" + pdi + " يومًا");
    EXPECT_EQ(InsightsCopy::arabicDays(99), lri + "99" + pdi + " يومًا");
    EXPECT_EQ(InsightsCopy::arabicWords(2), "كلمتين");
    EXPECT_EQ(InsightsCopy::arabicWords(12), lri + "12" + pdi + " كلمة");
    // 1005 ends in 05, so it takes the plural. The thousands comma stays inside the isolate.
    EXPECT_EQ(InsightsCopy::arabicWords(1005), lri + "1,005" + pdi + " كلمات");
}

TEST(MilestoneCopy, TitlesInBothLanguages)
{
    const Milestone tenThousand {MilestoneKind::words, 10000};
    const Milestone fiveThousand {MilestoneKind::words, 5000};
    const Milestone week {MilestoneKind::streak, 7};
    const Milestone top {MilestoneKind::topUser, 202503};

    // The second argument, 12 here and 300 below, does not appear in the title.
    EXPECT_EQ(MilestoneCopy::title(tenThousand, 12, false), "10,000 words dictated! 🎉");
    EXPECT_EQ(MilestoneCopy::title(fiveThousand, std::nullopt, false), "5,000 words dictated!");
    EXPECT_EQ(MilestoneCopy::title(fiveThousand, std::nullopt, true), "كتبت " + lri + "5,000" + pdi + " كلمة بصوتك!");
    EXPECT_EQ(MilestoneCopy::title(week, std::nullopt, false), "7-day streak");
    // The title uses the same noun rule as the counted phrases: 7 takes the plural.
    EXPECT_EQ(MilestoneCopy::title(week, std::nullopt, true), lri + "7" + pdi + " أيام على التوالي");
    EXPECT_EQ(MilestoneCopy::title(top, 300, false), "You're a Zorvi top user");
    EXPECT_EQ(MilestoneCopy::title(top, 300, true), "أنت من الأوائل في زورفي");
}

TEST(InsightsCopy, FiguresOfThePageInBothLanguages)
{
    EXPECT_EQ(InsightsCopy::top(0.94, false), "Top 0.9% compared with typing");
    // Arabic states the share of people who are slower: 100 minus the rounded 0.9 is 99.1.
    EXPECT_EQ(InsightsCopy::top(0.94, true), "أسرع من " + lri + "99.1%" + pdi + " من الناس وهم يكتبون");
    // Below 1 the figure has one decimal; 0.95 rounds up to 1 and is then written without it.
    EXPECT_EQ(InsightsCopy::top(0.95, false), "Top 1% compared with typing");
    EXPECT_EQ(InsightsCopy::top(12.5, false), "Top 13% compared with typing");
    // The subtraction follows the rounding: 12.5 becomes 13 and leaves 87. Rounding 87.5 itself
    // would give 88, and the two languages would disagree.
    EXPECT_EQ(InsightsCopy::top(12.5, true), "أسرع من " + lri + "87%" + pdi + " من الناس وهم يكتبون");
    // This is the share a typist at exactly the mean gets, and it must read as a plain 50.
    EXPECT_EQ(InsightsCopy::top(49.99999995, false), "Top 50% compared with typing");
    EXPECT_EQ(InsightsCopy::monthChip(12345, false), "+12,345 this month");
    // The plus sign is inside the isolate, so it stays in front of the number.
    EXPECT_EQ(InsightsCopy::monthChip(12345, true), lri + "+12,345" + pdi + " هذا الشهر");
    EXPECT_EQ(InsightsCopy::streak(1, false), "1-day streak");
    EXPECT_EQ(InsightsCopy::longest(1, false), "Longest: 1 day");
    EXPECT_EQ(InsightsCopy::longest(4, true), "أطول سلسلة: " + lri + "4" + pdi + " أيام");
    EXPECT_EQ(InsightsCopy::wordsToGo(1, false), "1 word to go.");
    EXPECT_EQ(InsightsCopy::wordsToGo(2, true), "تبقّى كلمتين.");
    EXPECT_EQ(InsightsCopy::nextUpdate(1500, false), "Next update in 1,500 more words.");
    EXPECT_EQ(InsightsCopy::nextUpdate(1500, true), "التحديث التالي بعد " + lri + "1,500" + pdi + " كلمة.");
    // The count stops at the goal, so a ring is never shown as more than full.
    EXPECT_EQ(InsightsCopy::ring(2500, 2000), (InsightsCopy::Ring {"2,000", "/ 2,000"}));
    EXPECT_EQ(InsightsCopy::ring(1200, 2000), (InsightsCopy::Ring {"1,200", "/ 2,000"}));
}

TEST(MilestoneCopy, SecondLinesBadgesAndTheVoiceProfileNotice)
{
    EXPECT_EQ(MilestoneCopy::subline({MilestoneKind::words, 1000}, std::nullopt, false), "Your first thousand");
    EXPECT_EQ(MilestoneCopy::subline({MilestoneKind::words, 50000}, std::nullopt, false), "Halfway to 100,000");
    EXPECT_EQ(MilestoneCopy::subline({MilestoneKind::words, 50000}, std::nullopt, true),
        "نصف الطريق إلى " + lri + "100,000" + pdi);
    EXPECT_EQ(MilestoneCopy::subline({MilestoneKind::streak, 100}, std::nullopt, true), "لم تعد تكتب بيدك");
    // Only certain values have a second line; other milestones give nothing rather than a general
    // phrase.
    EXPECT_EQ(MilestoneCopy::subline({MilestoneKind::words, 2000}, std::nullopt, false), std::nullopt);
    EXPECT_EQ(MilestoneCopy::subline({MilestoneKind::streak, 21}, std::nullopt, false), std::nullopt);
    EXPECT_EQ(MilestoneCopy::subline({MilestoneKind::streak, 1000}, std::nullopt, false), std::nullopt)
        << "a streak of the value of a word milestone has no line";

    const Milestone top {MilestoneKind::topUser, 202505};
    // The top user line is built around the 30-day count, so without one there is no line.
    EXPECT_EQ(MilestoneCopy::subline(top, std::nullopt, false), std::nullopt);
    EXPECT_EQ(
        MilestoneCopy::subline(top, 1, false), "1 word dictated in the last 30 days. Add it to your LinkedIn profile.");
    // The product name gets an isolate that finds its own direction, while the figures get a
    // left-to-right one.
    EXPECT_EQ(MilestoneCopy::subline(top, 12000, true),
        "كتبت " + lri + "12,000" + pdi + " كلمة بصوتك في آخر " + lri + "30" + pdi + " يومًا. أضفها إلى ملفك الشخصي على "
            + fsi + "LinkedIn" + pdi + ".");

    // The last two digits are the month: 202505 gives 05, May. The spaces around the dot do not
    // break, so the badge stays on one line.
    EXPECT_EQ(MilestoneCopy::badge(202505, false), "Top user\u00A0·\u00A0May");
    EXPECT_EQ(MilestoneCopy::badge(202512, true), "من الأوائل\u00A0·\u00A0ديسمبر");
    // Months 00 and 13 and a negative value name no month, so the badge keeps only its first part.
    EXPECT_EQ(MilestoneCopy::badge(202500, false), "Top user");
    EXPECT_EQ(MilestoneCopy::badge(202513, false), "Top user");
    EXPECT_EQ(MilestoneCopy::badge(-202505, false), "Top user");
    EXPECT_EQ(MilestoneCopy::voiceProfileTitle(false), "Your new Voice Profile is ready");
    EXPECT_EQ(MilestoneCopy::voiceProfileSubline(true), "اكتشف من أنت هذه المرة");
}

} // namespace
} // namespace zorvi
