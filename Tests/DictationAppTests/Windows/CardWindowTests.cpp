#include "Windows/AboutWindow.h"
#include "Windows/WhatsNewView.h"
#include "Windows/WhatsNewWindow.h"

#include "Kit/Controls/AppButton.h"
#include "Updates/WhatsNew.h"

#include <QApplication>
#include <QKeySequence>
#include <QTest>
#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

WhatsNewEntry entryOf(std::size_t lines)
{
    return {"2.0", std::vector<std::string>(lines, "Faster start"), std::vector<std::string>(lines, "بدء أسرع")};
}

// Return is the card's default action and Escape its cancel action: each
// hides the window, which the next show brings back with the focus on the
// card's button.
TEST(CardWindow, ReturnEnterAndEscapeHideTheWindowAndTheNextShowFocusesTheButton)
{
    app::WhatsNewWindow whatsNew;
    app::AboutWindow about;
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        whatsNew.show(entryOf(2), Lang::en, app::Appearance::light);
        about.show(QStringLiteral("2.0"), Lang::ar, app::Appearance::dark);
        for (QWidget* window : {whatsNew.window(), about.window()}) {
            ASSERT_TRUE(window->isVisible());
            auto* button = window->findChild<app::AppButton*>();
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(window->focusWidget(), button);
            QTest::keyClick(button, key);
            EXPECT_FALSE(window->isVisible());
        }
    }
}

// The window is as wide as its card and as tall as the card needs at that
// width: a longer list makes a taller window, never a clipped one.
TEST(CardWindow, TheWindowIsAsTallAsItsCardNeedsAtTheCardsWidth)
{
    app::WhatsNewWindow window;
    window.show(entryOf(1), Lang::en, app::Appearance::light);
    const int oneLine = window.window()->height();
    EXPECT_EQ(window.window()->width(), app::WhatsNewView::cardWidth);

    window.show(entryOf(WhatsNew::maxLines), Lang::ar, app::Appearance::light);
    QWidget* shown = window.window();
    EXPECT_EQ(shown->width(), app::WhatsNewView::cardWidth);
    EXPECT_GT(shown->height(), oneLine + static_cast<int>(WhatsNew::maxLines - 1) * 10);
    auto* card = shown->findChild<app::WhatsNewView*>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(shown->height(), card->heightForWidth(app::WhatsNewView::cardWidth));
    EXPECT_EQ(shown->findChildren<app::WhatsNewView*>().size(), 1) << "the last card is replaced, not stacked";
    shown->hide();
}

} // namespace
} // namespace zorvi::test
