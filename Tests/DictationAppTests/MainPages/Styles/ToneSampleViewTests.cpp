/*
 * Renders tone samples in a test host and inspects pixels and sizes. One test looks for the
 * bubble's colour along the middle row to show that the picture mirrors with the language; the
 * other runs a table of shapes to show that a long text does not change a box's height.
 */
#include "Kit/KitTestSupport.h"
#include "Kit/Theme/Palette.h"
#include "MainPages/Styles/ToneSampleView.h"

#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

using Shape = ToneSamples::Shape;

// The columns of the image where the bubble's colour shows, as a share of the width.
std::pair<double, double> bubbleSpan(const QImage& image, QColor bubble)
{
    // Both start outside the image, so a colour that is never found leaves first above last and
    // the caller's ASSERT_LE fails. In an image 300 wide, a bubble from column 12 to 99 gives 0.04
    // and 0.33.
    int first = image.width();
    int last = -1;
    const int row = image.height() / 2;
    for (int x = 0; x < image.width(); ++x) {
        if (test::sameColour(image.pixelColor(x, row), bubble, 2)) {
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
    return {static_cast<double>(first) / image.width(), static_cast<double>(last) / image.width()};
}

TEST(ToneSampleViewTests, TheChatBubbleSitsAtTheLeadingSide)
{
    const ToneSample sample {
        .tone = Tone::casual, .arabic = "تمام", .english = "Sure", .greeting = std::nullopt, .signOff = std::nullopt};
    for (const Lang lang : {Lang::en, Lang::ar}) {
        auto* view = new ToneSampleView(Shape::chatBubble, sample, false);
        test::KitHost host(view, ThemeContext {.lang = lang}, QSize(300, 96));
        const auto [first, last] = bubbleSpan(host.imageOf(*view), Palette::light().chatBubble);
        ASSERT_LE(first, last) << "the bubble is drawn";
        if (lang == Lang::en)
            EXPECT_LT(last, 0.5);
        else
            EXPECT_GT(first, 0.5);
    }
}

TEST(ToneSampleViewTests, TheBoxKeepsItsHeightAndCutsALongSample)
{
    // Sixty repeats are far more than a box 300 wide can show, so the text has to be cut.
    std::string longText;
    for (int index = 0; index < 60; ++index)
        longText += "الاجتماع اتأجل لبكرة ";
    const ToneSample sample {
        .tone = Tone::formal, .arabic = longText, .english = "Long", .greeting = std::nullopt, .signOff = std::nullopt};
    struct Case {
        Shape shape;
        bool big;
        int height;
    };
    const Case cases[] = {
        {Shape::chatBubble, false, 96},
        {Shape::workMessage, false, 96},
        {Shape::emailCard, false, 128},
        {Shape::documentLine, false, 96},
        {Shape::emailCard, true, 150},
    };
    for (const Case& test : cases) {
        auto* holder = new QWidget;
        auto* view = new ToneSampleView(test.shape, sample, test.big, holder);
        // The holder has no layout, so the host's 300 by 300 applies to the holder and the view
        // keeps the height of its own hint.
        view->setGeometry(0, 0, 300, view->sizeHint().height());
        test::KitHost host(holder, {}, QSize(300, 300));
        EXPECT_EQ(view->height(), test.height);
        const QImage image = host.imageOf(*view);
        // Rounded corners are cut out: nothing is drawn past the box.
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
        EXPECT_EQ(image.pixelColor(0, test.height - 1).alpha(), 0);
    }
}

} // namespace
} // namespace zorvi::app
