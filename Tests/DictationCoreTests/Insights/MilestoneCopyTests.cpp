#include "Insights/InsightsCopy.h"
#include "Insights/Milestone.h"
#include "Insights/MilestoneCopy.h"
#include "TestSupport/BidiMarks.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using fixtures::lri;
using fixtures::pdi;

TEST(InsightsCopy, ArabicCountedPhrasesIsolateTheFigure)
{
    EXPECT_EQ(InsightsCopy::arabicDays(2), "يومين");
    EXPECT_EQ(InsightsCopy::arabicDays(1), lri + "1" + pdi + " يوم");
    EXPECT_EQ(InsightsCopy::arabicDays(102), lri + "102" + pdi + " يوم");
    EXPECT_EQ(InsightsCopy::arabicDays(-5), lri + "-5" + pdi + " يوم");
    EXPECT_EQ(InsightsCopy::arabicDays(110), lri + "110" + pdi + " أيام");
    EXPECT_EQ(InsightsCopy::arabicDays(11), lri + "11" + pdi + " يومًا");
    EXPECT_EQ(InsightsCopy::arabicDays(99), lri + "99" + pdi + " يومًا");
    EXPECT_EQ(InsightsCopy::arabicWords(2), "كلمتين");
    EXPECT_EQ(InsightsCopy::arabicWords(12), lri + "12" + pdi + " كلمة");
    EXPECT_EQ(InsightsCopy::arabicWords(1005), lri + "1,005" + pdi + " كلمات");
}

TEST(MilestoneCopy, TitlesInBothLanguages)
{
    const Milestone tenThousand {MilestoneKind::words, 10000};
    const Milestone fiveThousand {MilestoneKind::words, 5000};
    const Milestone week {MilestoneKind::streak, 7};
    const Milestone top {MilestoneKind::topUser, 202503};

    EXPECT_EQ(MilestoneCopy::title(tenThousand, 12, false), "10,000 words dictated! 🎉");
    EXPECT_EQ(MilestoneCopy::title(fiveThousand, std::nullopt, false), "5,000 words dictated!");
    EXPECT_EQ(MilestoneCopy::title(fiveThousand, std::nullopt, true), "كتبت " + lri + "5,000" + pdi + " كلمة بصوتك!");
    EXPECT_EQ(MilestoneCopy::title(week, std::nullopt, false), "7-day streak");
    EXPECT_EQ(MilestoneCopy::title(week, std::nullopt, true), lri + "7" + pdi + " أيام على التوالي");
    EXPECT_EQ(MilestoneCopy::title(top, 300, false), "You're a Zorvi top user");
    EXPECT_EQ(MilestoneCopy::title(top, 300, true), "أنت من الأوائل في زورفي");
}

} // namespace
} // namespace zorvi
