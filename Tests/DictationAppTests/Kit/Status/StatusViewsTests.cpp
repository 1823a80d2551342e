/*
 * Checks the small status views: notices, empty states, toasts, progress dashes, correction marks,
 * section headers and permission chips. Each view is given to a KitHost, whose tree owns it and
 * sets its language and appearance. The tests then ask the view for its parts, where a null
 * pointer means that the part is absent, and compare positions, symbols or pixels. Tests that run
 * in both languages work out the leading and trailing side per language, since Arabic swaps left
 * and right.
 */
#include "Kit/Controls/AppButton.h"
#include "Kit/Controls/KeyCaps.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/KitTestSupport.h"
#include "Kit/Status/CorrectionMark.h"
#include "Kit/Status/EmptyState.h"
#include "Kit/Status/NoticeBar.h"
#include "Kit/Status/PermissionChip.h"
#include "Kit/Status/ProgressDashes.h"
#include "Kit/Status/SectionHeader.h"
#include "Kit/Status/ToastView.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"

#include <QLayout>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

TEST(NoticeBarTests, AButtonNeedsBothATitleAndAnActionAndOnlyAWarningHasTheTriangle)
{
    struct Case {
        NoticeBar::Tone tone;
        std::optional<QString> title;
        bool action;
        bool button;
    };
    // A title without an action and an action without a title both give no button, while either
    // tone gets one when both are there.
    const Case cases[] = {
        {NoticeBar::Tone::warning, QStringLiteral("Allow"), true, true},
        {NoticeBar::Tone::warning, QStringLiteral("Allow"), false, false},
        {NoticeBar::Tone::warning, std::nullopt, true, false},
        {NoticeBar::Tone::neutral, QStringLiteral("Turn on"), true, true},
        {NoticeBar::Tone::neutral, std::nullopt, false, false},
    };
    for (const auto& item : cases) {
        int pressed = 0;
        // An empty function stands for no action.
        auto* bar = new NoticeBar(QStringLiteral("Something"), item.tone, item.title,
            item.action ? std::function<void()>([&] { ++pressed; }) : std::function<void()> {});
        test::KitHost host(bar, {}, QSize(500, 60));
        EXPECT_EQ(bar->button() != nullptr, item.button);
        EXPECT_EQ(bar->symbol() != nullptr, item.tone == NoticeBar::Tone::warning);
        EXPECT_GE(bar->height(), 40);
        if (bar->button() != nullptr) {
            QTest::mouseClick(bar->button(), Qt::LeftButton);
            EXPECT_EQ(pressed, 1);
            EXPECT_EQ(bar->button()->style().kind,
                item.tone == NoticeBar::Tone::warning ? AppButtonStyle::Kind::secondary : AppButtonStyle::Kind::quiet);
            EXPECT_EQ(bar->button()->height(), 30);
        }
    }
}

TEST(NoticeBarTests, TheTextLeadsAndTheButtonTrailsInEitherDirection)
{
    for (const Lang lang : {Lang::en, Lang::ar}) {
        auto* bar
            = new NoticeBar(QStringLiteral("Something"), NoticeBar::Tone::warning, QStringLiteral("Allow"), [] {});
        test::KitHost host(bar, {.appearance = Appearance::light, .lang = lang}, QSize(500, 60));
        const int symbol = bar->symbol()->geometry().center().x();
        const int button = bar->button()->geometry().center().x();
        // Symbol left of the button must hold in English and fail in Arabic; one comparison states
        // both.
        EXPECT_EQ(symbol < button, lang == Lang::en);
        // 14 on the leading side, 6 on the trailing side.
        const QMargins margins = bar->layout()->contentsMargins();
        // The margins swap with the language: left 14 and right 6 in English, left 6 and right 14
        // in Arabic.
        EXPECT_EQ(lang == Lang::en ? margins.left() : margins.right(), 14);
        EXPECT_EQ(lang == Lang::en ? margins.right() : margins.left(), 6);
    }
}

TEST(EmptyStateTests, TheButtonNeedsAnActionAndNoExampleStartsWithTheTitle)
{
    const EmptyState::Content content {
        .title = QStringLiteral("Teach it your words"),
        .message = QStringLiteral("Add names."),
        .button = QStringLiteral("Add a word"),
        .icon = "plus",
        .example = EmptyExample::none(),
    };
    // The content has a button title, but without an action there is nothing to press, so no
    // button is made.
    auto* without = new EmptyState(content);
    test::KitHost host(without, {}, QSize(600, 400));
    EXPECT_EQ(without->button(), nullptr);
    EXPECT_EQ(without->illustration(), nullptr);

    int pressed = 0;
    auto* with = new EmptyState(content, [&] { ++pressed; });
    test::KitHost second(with, {}, QSize(600, 400));
    ASSERT_NE(with->button(), nullptr);
    QTest::mouseClick(with->button(), Qt::LeftButton);
    EXPECT_EQ(pressed, 1);
    // A little above the middle.
    EXPECT_LT(with->button()->geometry().bottom(), 400 - 40);
}

TEST(EmptyStateTests, ArrowsPointInTheReadingDirection)
{
    for (const Lang lang : {Lang::en, Lang::ar}) {
        auto* empty = new EmptyState({.title = QStringLiteral("T"),
            .message = QStringLiteral("M"),
            .button = std::nullopt,
            .icon = {},
            .example = EmptyExample::correction(QStringLiteral("Figmaa"))});
        test::KitHost host(empty, {.appearance = Appearance::light, .lang = lang}, QSize(600, 400));
        ASSERT_NE(empty->arrow(), nullptr);
        // The arrow leads from the wrong form to the right one, so it points left where reading
        // runs to the left.
        EXPECT_EQ(empty->arrow()->shownSymbol(), lang == Lang::ar ? "arrow.left" : "arrow.right");
        auto* mark = new CorrectionMark(QStringLiteral("a"), QStringLiteral("b"), CorrectionMark::Look::chip);
        test::KitHost markHost(mark, {.appearance = Appearance::light, .lang = lang});
        EXPECT_EQ(mark->arrow()->shownSymbol(), lang == Lang::ar ? "arrow.left" : "arrow.right");
    }
}

TEST(ToastViewTests, APlainToastShowsUndoOnlyWithAnUndoActionAndPadsItsTrailingSideToMatch)
{
    for (const Lang lang : {Lang::en, Lang::ar}) {
        for (const bool undoable : {true, false}) {
            int undone = 0;
            Toast toast;
            toast.text = "Removed";
            if (undoable)
                toast.undo = [&] { ++undone; };
            auto* view = new ToastView(toast);
            test::KitHost host(view, {.appearance = Appearance::light, .lang = lang});
            ASSERT_EQ(view->undoButton() != nullptr, undoable);
            // The layout's margins include the room kept for the shadow; taking it away leaves the
            // padding inside the shape.
            const QMargins padding = view->layout()->contentsMargins() - view->shadowMargins();
            // 6 beside the undo button and 16 beside bare text, on the left in Arabic and on the
            // right in English.
            EXPECT_EQ(lang == Lang::ar ? padding.left() : padding.right(), undoable ? 6 : 16);
            EXPECT_EQ(lang == Lang::ar ? padding.right() : padding.left(), 16);
            EXPECT_EQ(view->shapeRect().height(), 40);
            if (undoable) {
                EXPECT_EQ(
                    view->undoButton()->text(), lang == Lang::ar ? QString::fromUtf8("تراجع") : QStringLiteral("Undo"));
                QTest::mouseClick(view->undoButton(), Qt::LeftButton);
                EXPECT_EQ(undone, 1);
            }
        }
    }
}

TEST(ToastViewTests, AConfirmationNeverShowsUndoAndKeepsItsKeyCapsLeftToRight)
{
    Toast toast;
    toast.text = "Copied";
    // An undo action is set here, and the check still wins over it.
    toast.undo = [] {};
    toast.check = true;
    toast.hint = "Paste it again";
    toast.keys = {"Ctrl", "Alt", "V"};
    auto* view = new ToastView(toast);
    test::KitHost host(view, {.appearance = Appearance::light, .lang = Lang::ar});
    EXPECT_EQ(view->undoButton(), nullptr);
    ASSERT_NE(view->keyCaps(), nullptr);
    // findChildren() lists siblings in the order they were added, so the first entry is the first
    // key wherever it is drawn.
    const auto caps = view->keyCaps()->findChildren<TextLabel*>();
    ASSERT_EQ(caps.size(), 3);
    EXPECT_EQ(caps[0]->text(), QStringLiteral("Ctrl"));
    // In an Arabic window an ordinary row would run from the right; rising x shows that the caps
    // stay Ctrl, Alt, V from the left.
    EXPECT_LT(caps[0]->mapTo(view, QPoint()).x(), caps[1]->mapTo(view, QPoint()).x());
    EXPECT_LT(caps[1]->mapTo(view, QPoint()).x(), caps[2]->mapTo(view, QPoint()).x());

    Toast plain = toast;
    // The copy still has its three keys, yet without the hint neither the hint label nor the caps
    // are made.
    plain.hint.reset();
    auto* bare = new ToastView(plain);
    test::KitHost bareHost(bare, {});
    EXPECT_EQ(bare->keyCaps(), nullptr);
    EXPECT_EQ(bare->hintLabel(), nullptr);
}

TEST(ToastViewTests, TheConfirmationIsNearBlackInBothAppearances)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        Toast toast;
        toast.text = "Copied";
        toast.check = true;
        auto* view = new ToastView(toast);
        test::KitHost host(view, {.appearance = appearance, .lang = Lang::en});
        const QImage image = host.imageOf(*view);
        // The shape lies inside the view with room for its shadow around it. Six pixels in from
        // its left edge, at half its height, the plain ground shows.
        const QPoint inside = view->shapeRect().toRect().topLeft() + QPoint(6, view->shapeRect().toRect().height() / 2);
        EXPECT_TRUE(test::sameColour(image.pixelColor(inside), QColor(26, 23, 20)))
            << image.pixelColor(inside).name().toStdString();
        // Only the outline depends on the appearance.
        const QPoint edge = view->shapeRect().toRect().topLeft() + QPoint(view->shapeRect().toRect().width() / 2, 0);
        // In light the outline matches the body within 6 per channel; in dark it must differ.
        EXPECT_EQ(test::sameColour(image.pixelColor(edge), QColor(26, 23, 20), 6), appearance == Appearance::light);
    }
}

TEST(ProgressDashesTests, TheFilledDashesStartAtTheReadingSideAndGivenWidthsKeepTheirGaps)
{
    const Palette& palette = Palette::light();
    for (const Lang lang : {Lang::en, Lang::ar}) {
        // One of three dashes is filled, with gaps of 10. Sharing 320 gives (320 - 2 * 10) / 3 =
        // 100 each, so 5 pixels from an end is well inside a dash.
        auto* shared = new ProgressDashes(1, 3, 10);
        test::KitHost host(shared, {.appearance = Appearance::light, .lang = lang}, QSize(320, 4));
        const QImage image = host.imageOf(*shared);
        const int leadingX = lang == Lang::ar ? image.width() - 5 : 5;
        const int trailingX = lang == Lang::ar ? 5 : image.width() - 5;
        EXPECT_TRUE(test::sameColour(image.pixelColor(leadingX, 2), palette.accent)) << int(lang);
        EXPECT_TRUE(test::sameColour(image.pixelColor(trailingX, 2), palette.control)) << int(lang);
    }

    auto* fixed = new ProgressDashes(2, 5, 6);
    fixed->setDashWidth(28);
    test::KitHost host(fixed, {.appearance = Appearance::light, .lang = Lang::en}, QSize(320, 4));
    const QImage image = host.imageOf(*fixed);
    // Five dashes and four gaps give 164, so the view keeps to that width inside a window of 320.
    ASSERT_EQ(image.width(), 5 * 28 + 4 * 6);
    EXPECT_TRUE(test::sameColour(image.pixelColor(14, 2), palette.accent));
    // Dash and gap repeat every 28 + 6 = 34 pixels. Column 31 lies in the first gap, 28 to 33; the
    // centres of the first three dashes are at 14, 48 and 82, and the third is unfilled.
    EXPECT_EQ(image.pixelColor(31, 2).alpha(), 0) << "the gap after the first dash";
    EXPECT_TRUE(test::sameColour(image.pixelColor(34 + 14, 2), palette.accent));
    EXPECT_TRUE(test::sameColour(image.pixelColor(2 * 34 + 14, 2), palette.control));
}

TEST(CorrectionMarkTests, ALongRightFormIsCutWhileTheWrongFormKeepsItsWidth)
{
    auto* mark = new CorrectionMark(QStringLiteral("meating"),
        QStringLiteral("a meeting about the quarterly figures and the plan for next year"),
        CorrectionMark::Look::plain);
    // Both texts do not fit into 220, so the missing width has to be taken from one label: the
    // right form.
    test::KitHost host(mark, {}, QSize(220, 30));
    EXPECT_EQ(mark->fromLabel()->width(), mark->fromLabel()->sizeHint().width());
    EXPECT_LT(mark->toLabel()->width(), mark->toLabel()->sizeHint().width());
    // A wrapped right form would make the mark higher than the single line of the wrong form.
    EXPECT_EQ(mark->height(), mark->fromLabel()->height()) << "one line";
}

TEST(CorrectionMarkTests, ThePlainLookMarksTheQueryInTheRightForm)
{
    auto* mark = new CorrectionMark(
        QStringLiteral("cafe"), QStringLiteral("Café au lait"), CorrectionMark::Look::plain, QStringLiteral("CAFE"));
    test::KitHost host(mark, {.appearance = Appearance::dark, .lang = Lang::en});
    // The soft accent is the ground of the marked match. Tolerance 0 leaves out blended pixels,
    // and the query CAFE finds Café whatever the case and accent.
    EXPECT_GT(test::countColour(host.imageOf(*mark->toLabel()), Palette::dark().accentSoft, 0), 20);
}

TEST(SectionHeaderTests, TheTrailingFigureSitsOnTheTitlesBaselineAtTheTrailingEnd)
{
    for (const Lang lang : {Lang::en, Lang::ar}) {
        auto* header = new SectionHeader(QStringLiteral("Today"), QStringLiteral("helper"), QStringLiteral("12"));
        test::KitHost host(header, {.appearance = Appearance::light, .lang = lang}, QSize(400, 60));
        // A label's baseline is counted from its own top, so its y is added before the two are
        // compared; labels of different heights can then still line up.
        const double titleBaseline = header->titleLabel()->y() + header->titleLabel()->firstBaseline();
        const double figureBaseline = header->trailingLabel()->y() + header->trailingLabel()->firstBaseline();
        EXPECT_NEAR(titleBaseline, figureBaseline, 1.0);
        EXPECT_EQ(header->trailingLabel()->x() > header->titleLabel()->x(), lang == Lang::en);
    }
}

TEST(PermissionChipTests, SymbolColoursAndBackgroundChangeTogether)
{
    auto* chip = new PermissionChip(QStringLiteral("Microphone"), true);
    test::KitHost host(chip, {});
    EXPECT_EQ(chip->symbol()->shownSymbol(), "checkmark");
    EXPECT_EQ(chip->height(), 28);
    // Three pixels in, at half of the height of 28, the ground shows clear of the symbol.
    EXPECT_TRUE(test::sameColour(host.imageOf(*chip).pixelColor(3, 14), Palette::light().successSoft));
    // The same chip is changed while shown, so a colour kept from the allowed state would still be
    // found in the second image.
    chip->setAllowed(false);
    EXPECT_EQ(chip->symbol()->shownSymbol(), "exclamationmark.triangle");
    const QImage image = host.imageOf(*chip);
    EXPECT_TRUE(test::sameColour(image.pixelColor(3, 14), Palette::light().warningSoft));
    EXPECT_GT(test::countColour(image, Palette::light().warningInk, 8), 0);
    // The tolerance of 8 counts near shades as well, so no trace of the success ink may be left.
    EXPECT_EQ(test::countColour(image, Palette::light().successInk, 8), 0);
}

} // namespace
} // namespace zorvi::app
