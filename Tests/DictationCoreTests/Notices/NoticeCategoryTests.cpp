/*
 * Checks that a notice category counts as on until the boolean false is stored under its own key,
 * and that setEnabled writes what isEnabled reads.
 */
#include "Notices/NoticeCategory.h"

#include "Twins/InMemoryDefaults.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(NoticeCategory, SwitchIsOnUnlessFalseIsStored)
{
    InMemoryDefaults defaults;
    EXPECT_TRUE(isEnabled(NoticeCategory::milestones, defaults));

    // Neither value is a boolean, so the number 0 and the text "false" both leave the switch on.
    defaults.set("notify.milestones", 0);
    defaults.set("notify.suggestions", "false");
    EXPECT_TRUE(isEnabled(NoticeCategory::milestones, defaults));
    EXPECT_TRUE(isEnabled(NoticeCategory::suggestions, defaults));

    setEnabled(NoticeCategory::milestones, false, defaults);
    EXPECT_EQ(defaults.boolean("notify.milestones"), false);
    EXPECT_FALSE(isEnabled(NoticeCategory::milestones, defaults));
    EXPECT_TRUE(isEnabled(NoticeCategory::announcements, defaults));
    setEnabled(NoticeCategory::milestones, true, defaults);
    EXPECT_TRUE(isEnabled(NoticeCategory::milestones, defaults));
}

} // namespace
} // namespace zorvi
