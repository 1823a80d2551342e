#include "Windows/AboutWindow.h"

#include "Kit/Controls/AppButton.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Themed.h"
#include "Windows/AboutView.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

// The about box is a window of the application's own: titled, in the
// interface language and appearance, with the version, and closed by its
// button; the next show reuses it.
TEST(AboutWindow, IsTitledInTheLanguageDrawnInTheAppearanceAndClosesByItsButton)
{
    app::AboutWindow about;
    about.show(QStringLiteral("1.4.2"), Lang::en, app::Appearance::dark);
    QWidget* window = about.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("About Zorvi"));
    const auto* themed = qobject_cast<const app::Themed*>(window);
    ASSERT_NE(themed, nullptr);
    EXPECT_EQ(themed->context().appearance, app::Appearance::dark);
    auto* version = window->findChild<app::TextLabel*>(QStringLiteral("version"));
    ASSERT_NE(version, nullptr);
    EXPECT_TRUE(version->text().contains(QStringLiteral("1.4.2"))) << version->text().toStdString();
    EXPECT_GE(window->width(), app::AboutView::cardWidth);
    EXPECT_GT(window->height(), 150) << "not a tiny box";
    // Painted with the dark palette's window colour, not the desktop's.
    const QImage picture = window->grab().toImage();
    EXPECT_EQ(picture.pixelColor(2, 2), themed->context().palette().window);

    auto* close = window->findChild<app::AppButton*>(QStringLiteral("close"));
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_FALSE(window->isVisible());

    about.show(QStringLiteral("1.4.2"), Lang::ar, app::Appearance::light);
    EXPECT_EQ(about.window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("حول زورفي"));
    EXPECT_EQ(window->layoutDirection(), Qt::RightToLeft);
    window->hide();
}

} // namespace
} // namespace zorvi::test
