/*
 * Draws illustrations in light and dark windows and counts background pixels to tell a drawn
 * picture from a missing one.
 */
#include "Kit/Illustration.h"
#include "KitTestSupport.h"

#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

using namespace zorvi::app;

TEST(Illustration, DrawsItsPictureForTheAppearanceAndOnlyItsBackgroundWithoutOne)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        const QColor background = appearance == Appearance::dark ? QColor(Qt::black) : QColor(249, 247, 245);
        auto* face = Illustration::face();
        KitHost host(face, ThemeContext {.appearance = appearance}, QSize(96, 96));
        const QImage drawn = host.imageOf(*face);
        // Of 9216 pixels fewer than 6912 may be background, so more than a quarter must belong to
        // the face.
        EXPECT_LT(countColour(drawn, background, 2), 96 * 96 * 3 / 4) << "the face covers part of the view";

        auto* missing = new Illustration(QStringLiteral("no-such-picture"), QColor(249, 247, 245), Qt::black);
        KitHost empty(missing, ThemeContext {.appearance = appearance}, QSize(40, 40));
        // With tolerance 0 each of the 1600 pixels must be exactly the background of the current
        // appearance.
        EXPECT_EQ(countColour(empty.imageOf(*missing), background, 0), 40 * 40);
    }
    EXPECT_TRUE(Illustration::picture(QStringLiteral("no-such-picture")).isNull());
    EXPECT_FALSE(Illustration::picture(QStringLiteral("banner-face-dark")).isNull());
}

} // namespace
} // namespace zorvi::test
