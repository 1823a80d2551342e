#include "IndicatorPanel/Look/PillText.h"
#include "Insights/MilestoneCopy.h"
#include "Kit/KitTestSupport.h"
#include "Kit/Text/TextFace.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/ColourRole.h"
#include "Milestones/Milestone.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

// Pixels darker than the white they were drawn on.
int inkIn(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 0 && pixel.lightness() < 160)
                ++count;
        }
    }
    return count;
}

// The text as a label of its own size, on white: whatever the label clips is missing here.
QImage asLabel(QWidget* label, const app::ThemeContext& context)
{
    KitHost host(label, context);
    label->setFixedSize(label->sizeHint());
    QApplication::processEvents();
    QImage image(label->size() + QSize(0, 40), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    label->render(&painter, {}, {}, QWidget::DrawChildren);
    return image;
}

// The same text drawn with room all round.
QImage unclipped(const QString& text, const QFont& font)
{
    QImage image(600, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(20, 100), text);
    return image;
}

// The dots under a final yeh hang below the face's line box; a label one
// line high must still show them, the product's own Arabic name included.
TEST(TextInk, AnArabicLabelEndingInYehShowsItsDots)
{
    const app::ThemeContext context {.appearance = app::Appearance::light, .lang = Lang::ar};
    for (const QString& text : {QStringLiteral("زورفي"), QStringLiteral("الجديد في زورفي")}) {
        for (const double size : {14.0, 16.0, 20.0, 28.0}) {
            SCOPED_TRACE(text.toStdString() + " at " + std::to_string(size));
            const app::TextFace face = app::TextFace::fixed(size, app::FontWeight::regular);
            auto* label = new app::TextLabel(text, face, app::ColourRole::always(Qt::black));
            const int whole = inkIn(unclipped(text, face.font(Lang::ar)));
            // Placed on whole pixels the edges shade a little differently; the dots alone are some tenth of the ink.
            EXPECT_GE(inkIn(asLabel(label, context)), whole * 97 / 100) << "the label clips its ink";

            const app::PillText::Look look {.englishSize = size, .arabicSize = size, .colour = Qt::black};
            EXPECT_GE(inkIn(asLabel(new app::PillText(text, Lang::ar, look), context)), whole * 97 / 100)
                << "the indicator's text clips its ink";
        }
    }
}

// The celebration's emoji comes from the desktop's colour emoji face, not
// as the empty box of a glyph no face has.
TEST(TextInk, TheMilestonesEmojiHasAGlyph)
{
    app::FontLoader::registerBundledFonts(Diagnostics::silent());
    const QString text
        = QString::fromStdString(MilestoneCopy::title(Milestone {MilestoneKind::words, 10000}, std::nullopt, false));
    ASSERT_TRUE(text.contains(QString::fromUtf8("🎉"))) << text.toStdString();
    const app::PillText::Look look {.colour = Qt::black};
    QTextLayout layout(text, app::PillText(text, Lang::en, look).font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    bool emojiFound = false;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (const quint32 glyph : run.glyphIndexes())
            EXPECT_NE(glyph, 0u) << "a missing glyph in " << run.rawFont().familyName().toStdString();
        emojiFound = emojiFound || run.rawFont().familyName().contains(QStringLiteral("Emoji"));
    }
    EXPECT_TRUE(emojiFound) << "no emoji face drew the emoji";
}

} // namespace
} // namespace zorvi::test
