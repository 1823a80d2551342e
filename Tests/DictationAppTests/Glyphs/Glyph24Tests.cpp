#include "Glyphs/Glyph24.h"
#include "Glyphs/GlyphPath.h"
#include "Glyphs/StrokeGlyph.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace zorvi;
using namespace zorvi::app;

namespace {

QRectF glyph24Bounds(Glyph24::Kind kind)
{
    const QRectF bounds = Glyph24(kind).path(QRectF(0, 0, 24, 24)).boundingRect();
    // Rounded to 1/1000 of a unit; curves may bulge by a hair.
    const auto rounded = [](qreal value) { return std::round(value * 1000) / 1000; };
    return QRectF(QPointF(rounded(bounds.left()), rounded(bounds.top())),
        QPointF(rounded(bounds.right()), rounded(bounds.bottom())));
}

} // namespace

TEST(Glyph24, OutlinesSpanTheirDesignedBox)
{
    using Kind = Glyph24::Kind;
    const std::vector<std::pair<Kind, QRectF>> cases {
        {Kind::check, QRectF(QPointF(5, 7), QPointF(19, 17))},
        {Kind::xmark, QRectF(QPointF(6, 6), QPointF(18, 18))},
        {Kind::envelope, QRectF(QPointF(4, 6.5), QPointF(20, 17.5))},
        // The rounded corners stay inside the corner points they round.
        {Kind::clipboard, QRectF(QPointF(4.5, 4.5), QPointF(19.5, 20))},
        {Kind::instruction, QRectF(QPointF(3, 4.5), QPointF(21, 20.2))},
        {Kind::warning, QRectF(QPointF(2.8, 4), QPointF(21.2, 19.5))},
        {Kind::info, QRectF(QPointF(3, 3), QPointF(21, 21))},
        {Kind::external, QRectF(QPointF(5, 5), QPointF(19, 19))},
    };
    for (const auto& [kind, box] : cases)
        EXPECT_EQ(glyph24Bounds(kind), box) << static_cast<int>(kind);
}

TEST(Glyph24, RoundsTheClipboardsCornersWithArcs)
{
    const GlyphPath outline = Glyph24::outline(Glyph24::Kind::clipboard);
    int curves = 0;
    for (const auto& segment : outline.segments())
        curves += std::holds_alternative<GlyphCurve>(segment);
    EXPECT_EQ(curves, 4);
    EXPECT_EQ(outline.currentPoint(), (Point {16.5, 6}));
    // The path passes through the tangent points: down the left side from (4.5, 7.5).
    const QPainterPath path = Glyph24(Glyph24::Kind::clipboard).path(QRectF(0, 0, 24, 24));
    bool passesTangentPoint = false;
    for (int index = 0; index < path.elementCount(); ++index)
        passesTangentPoint |= QPointF(path.elementAt(index)) == QPointF(4.5, 7.5);
    EXPECT_TRUE(passesTangentPoint);
}

TEST(Glyph24, DrawsInTheTopLeftSquareOfAWideRectangle)
{
    const Glyph24 check(Glyph24::Kind::check);
    EXPECT_EQ(check.path(QRectF(0, 0, 48, 24)).boundingRect(), QRectF(QPointF(5, 7), QPointF(19, 17)));
    EXPECT_EQ(check.path(QRectF(10, 10, 12, 48)).boundingRect(), QRectF(QPointF(12.5, 13.5), QPointF(19.5, 18.5)));
}

TEST(StrokeGlyph, StrokesInDesignUnitsScaledToItsFrame)
{
    const StrokeGlyph warning {Glyph24::Kind::warning, 15, 2};
    const QPen pen = warning.pen(Qt::red);
    EXPECT_DOUBLE_EQ(pen.widthF(), 1.25);
    EXPECT_EQ(pen.capStyle(), Qt::RoundCap);
    EXPECT_EQ(pen.joinStyle(), Qt::RoundJoin);
    EXPECT_EQ(pen.miterLimit(), 10);
    EXPECT_EQ(warning.frameSize(), QSizeF(15, 15));

    // The info mark at 48 points: its dot shows with round caps, its ring around it.
    QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    StrokeGlyph {Glyph24::Kind::info, 48, 1.8}.paint(painter, QPointF(6, 6), Qt::black);
    painter.end();
    EXPECT_GT(qAlpha(image.pixel(6 + 24, 6 + 33)), 200); // the dot at (12, 16.6)
    EXPECT_GT(qAlpha(image.pixel(6 + 6, 6 + 24)), 200); // the ring's left edge at x = 3
    EXPECT_EQ(qAlpha(image.pixel(6 + 24, 6 + 30)), 0); // between the stem and the dot
    EXPECT_EQ(qAlpha(image.pixel(3, 3)), 0);
}
