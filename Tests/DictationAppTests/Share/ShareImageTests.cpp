/*
 * Checks the share picture by sampling pixels at places where one plain colour is expected, in
 * both palettes and both reading directions. The same sample card is then followed through PNG
 * encoding and the clipboard, decoding the bytes each time to prove that they hold a full picture.
 * The last tests cover the size of the figure and the rounded card, painted directly through
 * ShareCardView.
 */
#include "Insights/InsightsModel.h"
#include "Kit/Drawing/Illustration.h"
#include "Kit/Text/FontLoader.h"
#include "Kit/Theme/Palette.h"
#include "Share/ShareCardView.h"
#include "Share/ShareImage.h"
#include "ShareCards/ShareDeck.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

// Takes the first card of the deck; at() throws if the deck is empty, so a change in the deck
// rules fails loudly here.
ShareCard sampleShareCard(bool arabic = false)
{
    InsightsModel model;
    return ShareDeck::make(model, 12345, std::nullopt, arabic, "2025-05").cards.at(0);
}

// The fonts are registered before each test, so that cards are not drawn with whatever face the
// system substitutes.
class ShareImageTests : public testing::Test {
protected:
    void SetUp() override { FontLoader::registerBundledFonts(Diagnostics::silent()); }
};

TEST_F(ShareImageTests, ThePictureIs1080PixelsSquareInTheCardsOwnPalette)
{
    for (const bool dark : {false, true}) {
        const QImage picture = ShareImage::image(sampleShareCard(), Lang::en, dark);
        ASSERT_EQ(picture.size(), QSize(1080, 1080));
        // At a ratio of 1.0 the size in pixels is also the logical size, whatever the scaling of
        // the screen.
        EXPECT_EQ(picture.devicePixelRatio(), 1.0);
        // Square corners, no border: the corner pixel is the window colour (the glow is gone there).
        const Palette& palette = dark ? Palette::dark() : Palette::light();
        EXPECT_EQ(picture.pixelColor(0, 0), palette.window) << (dark ? "dark" : "light");
        EXPECT_EQ(picture.pixelColor(1079, 1079), palette.window);
        EXPECT_EQ(picture.pixelColor(1079, 0), palette.window);
        // The face picture's plain corner lies at the top leading corner, 58 pixels in.
        EXPECT_EQ(picture.pixelColor(90, 70), Illustration::faceBackground(dark));
        // With the face starting 58 pixels in, (90, 70) is 32 across and 12 down inside it, while
        // (40, 40) is still in the padding.
        EXPECT_NE(picture.pixelColor(40, 40), Illustration::faceBackground(dark)) << "the padding around the face";
    }
}

TEST_F(ShareImageTests, ArabicCardsPutTheFaceAtTheRight)
{
    const QImage arabic = ShareImage::image(sampleShareCard(true), Lang::ar, false);
    // The same spot mirrored: 1079 - 90 = 989. The next check makes sure that the face moved and
    // was not drawn on both sides.
    EXPECT_EQ(arabic.pixelColor(1079 - 90, 70), Illustration::faceBackground(false));
    EXPECT_NE(arabic.pixelColor(90, 70), Illustration::faceBackground(false));
}

TEST_F(ShareImageTests, PngDataDecodesToThePicture)
{
    const std::optional<QByteArray> data = ShareImage::png(sampleShareCard(), Lang::en, true);
    ASSERT_TRUE(data);
    // The hex escape ends at P, which is no hex digit, so this compares the byte 0x89 followed by
    // PNG, the start of the PNG signature.
    EXPECT_TRUE(data->startsWith("\x89PNG"));
    const QImage decoded = QImage::fromData(*data, "PNG");
    EXPECT_EQ(decoded.size(), QSize(1080, 1080));
    EXPECT_EQ(decoded.pixelColor(0, 0), Palette::dark().window);
}

TEST_F(ShareImageTests, CopyPutsThePngOnTheClipboard)
{
    // Text is put there first; on an empty clipboard the check that no text remains would prove
    // nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    ASSERT_TRUE(ShareImage::copy(sampleShareCard(), Lang::en, false));
    // The clipboard owns this object, so it must not be deleted here or used after the contents
    // change.
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasFormat(QStringLiteral("image/png")));
    EXPECT_FALSE(mime->hasText()) << "the earlier text is gone";
    const QImage pasted = QImage::fromData(mime->data(QStringLiteral("image/png")), "PNG");
    EXPECT_EQ(pasted.size(), QSize(1080, 1080));
    EXPECT_TRUE(mime->hasImage());
}

// The limit counts characters as a reader sees them, not code points: the sixteen accented letters
// below are 32 code points and still get the large size.
TEST_F(ShareImageTests, TheFigureShrinksAfterSixteenCharacters)
{
    EXPECT_EQ(ShareCardView::valueSize("1234567890123456"), 38);
    EXPECT_EQ(ShareCardView::valueSize("12345678901234567"), 25);
    // Each isolate mark counts as one character.
    EXPECT_EQ(ShareCardView::valueSize("\u206612,345,678,901\u2069"), 38);
    // Fifteen digits and commas plus two marks make 17, one over the limit; the line before has 14
    // + 2 = 16.
    EXPECT_EQ(ShareCardView::valueSize("\u206612,345,678,9012\u2069"), 25);
    // A letter with its accent is one character.
    EXPECT_EQ(
        ShareCardView::valueSize("e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301"
                                 "e\u0301e\u0301e\u0301e\u0301"),
        38);
    EXPECT_EQ(ShareCardView::domain(), QStringLiteral("zorvi.app"));
}

TEST_F(ShareImageTests, ARoundedCardIsClippedAndBorderedOnlyWhereItShouldBe)
{
    const ShareCard card = sampleShareCard();
    const auto draw = [&](bool dark, bool selected) {
        QImage image(260, 260, QImage::Format_ARGB32_Premultiplied);
        // Starts transparent, so a pixel the card leaves unpainted keeps alpha 0 and the cut
        // corners can be told apart.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        ShareCardView::paint(
            painter, card, {.lang = Lang::en, .dark = dark, .side = 260, .rounded = true, .selected = selected});
        return image;
    };
    const QImage light = draw(false, false);
    EXPECT_EQ(qAlpha(light.pixel(0, 0)), 0) << "rounded corners are cut";
    // Row 259 is the last of 260 and x = 130 is its middle, so this samples the bottom edge well
    // away from the rounded corners.
    EXPECT_EQ(light.pixelColor(130, 259), Palette::light().divider) << "a hairline on the light palette";
    const QImage selected = draw(false, true);
    EXPECT_EQ(selected.pixelColor(130, 259), Palette::light().accent);
    const QImage dark = draw(true, false);
    EXPECT_EQ(dark.pixelColor(130, 259), Palette::dark().window) << "no border on the dark palette";
}

} // namespace
} // namespace zorvi::app
