/*
 * Feeds strings in SVG path syntax to the glyph parser and checks the Qt paths that come out by
 * their bounds, element types and painted pixels. The strings are drawn on a 24-unit square, which
 * is scaled into the rectangle passed in. The cache test adds a log recorder, so that entries and
 * reported problems can be counted.
 */
#include "Glyphs/DesignGlyph.h"
#include "Glyphs/DesignGlyphCache.h"
#include "Support/CapturedDiagnostics.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace zorvi;
using namespace zorvi::app;

TEST(DesignGlyph, ScalesByTheSmallerSideFromTheTopLeftCorner)
{
    const DesignGlyph cross("M6 6l12 12M18 6 6 18");
    // 15 / 24 = 0.625, anchored at (10, 20), not centred in the wider rectangle.
    EXPECT_EQ(cross.path(QRectF(10, 20, 30, 15)).boundingRect(), QRectF(13.75, 23.75, 7.5, 7.5));
    // 48 / 24 = 2, so the cross's span from 6 to 18 becomes 12 to 36, which is 24 wide.
    EXPECT_EQ(cross.path(QRectF(0, 0, 48, 48)).boundingRect(), QRectF(12, 12, 24, 24));
}

TEST(DesignGlyph, ConvertsArcsToCurvesOnTheCircle)
{
    // Two half circles of radius 8.5 around (12, 12), then the clock's hands.
    const QPainterPath clock
        = DesignGlyph("M12 3.5a8.5 8.5 0 1 0 0 17 8.5 8.5 0 0 0 0-17zM12 7.5V12l3 2").path(QRectF(0, 0, 24, 24));
    // Each half circle takes two cubic curves, so two arcs give four. Qt marks just the first of a
    // cubic's three elements as CurveToElement, so counting that type counts whole curves.
    int curves = 0;
    for (int index = 0; index < clock.elementCount(); ++index)
        curves += clock.elementAt(index).type == QPainterPath::CurveToElement;
    EXPECT_EQ(curves, 4);
    const QRectF bounds = clock.boundingRect();
    EXPECT_NEAR(bounds.left(), 3.5, 0.01);
    EXPECT_NEAR(bounds.right(), 20.5, 0.01);
    EXPECT_NEAR(bounds.top(), 3.5, 0.01);
    EXPECT_NEAR(bounds.bottom(), 20.5, 0.01);
}

TEST(DesignGlyphCache, ParsesEachStringOnceAndLogsAProblemOnce)
{
    CapturedDiagnostics log;
    DesignGlyphCache cache(log.diagnostics());
    const QPainterPath first = cache.path("Q L5 5");
    const QPainterPath second = cache.path("Q L5 5");
    EXPECT_EQ(first, second);
    EXPECT_EQ(cache.size(), 1u);
    // The line after the unknown command is drawn, and the problem is named once.
    EXPECT_EQ(first.boundingRect(), QRectF(0, 0, 5, 5));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, DiagnosticLevel::fault);
    EXPECT_TRUE(log.contains("unknown command \"Q\"")) << log.texts()[0];

    cache.path("m5 12.5 4.5 4.5L19 7.5");
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(DesignGlyph, StrokesTheWarningDotWithRoundCaps)
{
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    DesignGlyph("M12 4 2.8 19.5h18.4zM12 10v4.2M12 17.2h.01").stroke(painter, QRectF(0, 0, 48, 48), 3, Qt::black);
    painter.end();
    // The 0.01-unit stroke shows as a dot at (24.01, 34.4) in the doubled frame.
    EXPECT_EQ(qAlpha(image.pixel(24, 34)), 255);
    // Row 31 lies in the gap: the stem's cap ends at 28.4 + 1.5 = 29.9 and the dot starts at 34.4
    // - 1.5 = 32.9. The width of 3 is in target pixels; doubled to 6, it would touch this row.
    EXPECT_EQ(qAlpha(image.pixel(24, 31)), 0);
}
