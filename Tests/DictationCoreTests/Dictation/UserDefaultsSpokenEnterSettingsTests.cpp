/*
 * Checks that the spoken Enter settings start as off and not shown, and that changes reach the
 * shared defaults store.
 */
#include "Dictation/UserDefaultsSpokenEnterSettings.h"

#include "Twins/InMemoryDefaults.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(UserDefaultsSpokenEnterSettings, AbsentKeysReadAsOffAndNotShown)
{
    auto defaults = std::make_shared<InMemoryDefaults>();
    // An integer 1 is not a stored boolean, so the setting still reads as off.
    defaults->set("experimental.pressEnter", std::int64_t {1});
    UserDefaultsSpokenEnterSettings settings(defaults);
    EXPECT_FALSE(settings.isOn());
    EXPECT_FALSE(settings.promptShown());

    settings.markPromptShown();
    settings.answerPrompt(true);
    EXPECT_EQ(defaults->boolean("experimental.pressEnterPromptShown"), true);
    EXPECT_TRUE(settings.isOn());
    settings.setOn(false);
    EXPECT_EQ(defaults->boolean("experimental.pressEnter"), false);
}

} // namespace
} // namespace zorvi
