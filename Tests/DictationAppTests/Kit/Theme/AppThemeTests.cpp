/*
 * Drives one AppTheme through a run of theme choices and checks the resolved appearance, the
 * application-wide Qt palette and the change signal.
 */
#include "Kit/Theme/AppTheme.h"
#include "Kit/Theme/Palette.h"

#include <QApplication>
#include <QPalette>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

TEST(AppThemeTests, TheUsersChoiceOverridesAndSystemFollowsTheDesktopAgain)
{
    // Without a desktop source the desktop counts as light.
    AppTheme theme;
    QSignalSpy changes(&theme, &AppTheme::appearanceChanged);
    EXPECT_EQ(theme.appearance(), Appearance::light);
    theme.apply(ThemeChoice::dark);
    EXPECT_EQ(theme.appearance(), Appearance::dark);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), Palette::dark().window);
    // Dark is already in effect, so this call must stay silent. Of the four calls, the first and
    // the third change the appearance, which gives the two signals expected below.
    theme.apply(ThemeChoice::dark);
    theme.apply(ThemeChoice::system);
    EXPECT_EQ(theme.appearance(), Appearance::light);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), Palette::light().window);
    theme.apply(ThemeChoice::light);
    // Only real changes are announced.
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes.at(0).at(0).value<Appearance>(), Appearance::dark);
    EXPECT_EQ(changes.at(1).at(0).value<Appearance>(), Appearance::light);
}

} // namespace
} // namespace zorvi::app
