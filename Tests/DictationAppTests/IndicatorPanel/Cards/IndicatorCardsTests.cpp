/*
 * Builds the indicator's cards as real widgets and reads back their icons, sizes, buttons and
 * positions. Each card is made over a model object that holds the language, then placed in a test
 * host whose theme uses the same language, and only after that is its geometry read. The icon test
 * needs no widget, since the icon follows from the notice alone.
 */
#include "IndicatorPanel/Cards/CardButton.h"
#include "IndicatorPanel/Cards/CardIcon.h"
#include "IndicatorPanel/Cards/MilestoneCard.h"
#include "IndicatorPanel/Cards/NoticeCard.h"
#include "IndicatorPanel/Look/CharacterFrames.h"
#include "IndicatorPanel/Look/IndicatorGlyphs.h"
#include "Kit/KitTestSupport.h"
#include "Models/IndicatorModelObject.h"

#include <QAbstractButton>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

TEST(CardIcon, DependsOnlyOnTheNoticesCase)
{
    // One row per notice with the glyph and colour it must get. The rows with free text, such as
    // "USB" and "anything", get their icon from the kind of notice and not from the words.
    const struct {
        Notice notice;
        const char* glyph;
        QColor fg;
    } rows[] = {
        {NoticeKind::micMuted, IndicatorGlyphs::microphone, CardIcon::warnFg()},
        {NoticeKind::micDisconnected, IndicatorGlyphs::microphoneOff, CardIcon::warnFg()},
        {NoticeKind::timeLeft, IndicatorGlyphs::clock, CardIcon::warnFg()},
        {NoticeKind::signedIn, IndicatorGlyphs::check, QColor(47, 168, 102)},
        {NoticeKind::pressEnterPrompt, IndicatorGlyphs::star, QColor(255, 155, 122)},
        {Notice::switchMicrophone("USB"), IndicatorGlyphs::headset, CardIcon::quietFg()},
        {NoticeKind::hiddenForAnHour, IndicatorGlyphs::undo, CardIcon::quietFg()},
        {NoticeKind::newVersionCopied, IndicatorGlyphs::clipboard, CardIcon::quietFg()},
        {NoticeKind::transformNoTextBox, IndicatorGlyphs::textBox, CardIcon::quietFg()},
        {NoticeKind::transformRunning, IndicatorGlyphs::pencil, CardIcon::quietFg()},
        {Notice::server("anything"), IndicatorGlyphs::warning, CardIcon::warnFg()},
        {NoticeKind::updateRequired, IndicatorGlyphs::warning, CardIcon::warnFg()},
    };
    for (const auto& row : rows) {
        const CardIcon icon = CardIcon::of(row.notice);
        EXPECT_STREQ(icon.glyph, row.glyph) << row.notice.kindName();
        EXPECT_EQ(icon.fg, row.fg) << row.notice.kindName();
    }
}

// Sets the model's language before a card is built on it. The tests declare it ahead of the
// KitHost, so it is destroyed after the host and the model outlasts the hosted card.
struct CardHost {
    IndicatorModelObject object {CharacterFrames::shared()};

    explicit CardHost(Lang lang) { object.model().setLang(lang); }
};

TEST(MilestoneCard, TheTopUserCardIsWiderWithItsButtonsUnderTheTexts)
{
    CardHost host(Lang::en);
    auto* topUser = new MilestoneCard(host.object, Notice::milestone({MilestoneKind::topUser, 202609}, 48210));
    test::KitHost topHost(topUser, ThemeContext {.appearance = Appearance::dark, .lang = Lang::en});
    EXPECT_EQ(topUser->width(), 360);
    ASSERT_EQ(topUser->buttons().size(), 2U);
    EXPECT_TRUE(topUser->buttons()[0]->look().networkLogo);
    EXPECT_EQ(topUser->buttons()[0]->height(), 28);
    // Under the texts: both buttons start to the right of the badge tile, in one row.
    const QPoint first = topUser->buttons()[0]->mapTo(topUser, QPoint());
    // mapTo() gives both positions in the card's coordinates, so they can be compared even if the
    // buttons sit in nested widgets.
    EXPECT_EQ(first.y(), topUser->buttons()[1]->mapTo(topUser, QPoint()).y());
    // The 12-point margin and the 48-point tile end at x = 60, so the first button must start
    // beyond that.
    EXPECT_GT(first.x(), 12 + 48);

    auto* words = new MilestoneCard(host.object, Notice::milestone({MilestoneKind::words, 10000}));
    test::KitHost wordsHost(words, ThemeContext {.appearance = Appearance::dark, .lang = Lang::en});
    // With a width of 300, a button in the trailing column has to end beyond 300 - 12 - 2 = 286,
    // which is the margin plus two points of slack.
    EXPECT_EQ(words->width(), 300);
    ASSERT_EQ(words->buttons().size(), 1U);
    EXPECT_EQ(words->buttons()[0]->height(), 26);
    // In the trailing column.
    EXPECT_GT(words->buttons()[0]->mapTo(words, QPoint(words->buttons()[0]->width(), 0)).x(), 300 - 12 - 2);
    EXPECT_EQ(MilestoneCard::subline(NoticeKind::voiceProfileUpdated, Lang::ar), "اكتشف من أنت هذه المرة");
}

TEST(NoticeCard, GrowsWithItsTextAndKeepsItsTrailingRoomWithoutAClose)
{
    for (const Lang lang : {Lang::en, Lang::ar}) {
        CardHost host(lang);
        auto* shortCard = new NoticeCard(host.object, NoticeKind::cancelled, false);
        // The run of 300 letters has no place to break and is far too long for one line, so the
        // card can only take it by growing taller.
        auto* longCard = new NoticeCard(host.object, Notice::server(std::string(300, 'x') + " y z"), true);
        test::KitHost shortHost(shortCard, ThemeContext {.appearance = Appearance::light, .lang = lang});
        test::KitHost longHost(longCard, ThemeContext {.appearance = Appearance::light, .lang = lang});
        // The last constructor argument decides whether there is a close button. Without one the
        // accessor returns null, so callers have to check before using it.
        EXPECT_EQ(shortCard->closeButton(), nullptr);
        EXPECT_TRUE(shortCard->buttons().empty()) << "no empty button row";
        EXPECT_EQ(shortCard->width(), 360);
        EXPECT_GT(longCard->height(), shortCard->height());
        // The close button sits 10 points in from the top and trailing corner.
        const QRect close = longCard->closeButton()->geometry();
        EXPECT_EQ(close.top(), 10);
        // QRect::right() is left + width - 1, hence the extra 1: a button 20 wide at x = 330 has
        // right() 349, and 360 - 349 - 1 = 10. Arabic runs right to left, so there the trailing
        // gap is the left one.
        EXPECT_EQ(lang == Lang::ar ? close.left() : 360 - close.right() - 1, 10);
        // Arabic text is set one point larger than English.
        EXPECT_EQ(NoticeCard::textSize(lang), lang == Lang::ar ? 14 : 13);
    }
}

} // namespace
} // namespace zorvi::app
