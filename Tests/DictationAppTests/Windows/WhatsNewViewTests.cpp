#include "Windows/WhatsNewView.h"

#include "Kit/KitTestSupport.h"
#include "Updates/WhatsNew.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

WhatsNewEntry entryOf(std::size_t lines, const std::string& line)
{
    return {"1.4", std::vector<std::string>(lines, line), std::vector<std::string>(lines, line)};
}

// The card's list is drawn as one text, so that its cost does not grow by a
// widget per line: the longest list the resource may hold is drawn whole,
// taller than a short one, with as many widgets.
TEST(WhatsNewView, TheLinesAreOneDrawnListHoweverManyTheyAre)
{
    std::string widest;
    for (std::size_t i = 0; i < WhatsNew::maxLineScalars / 6; ++i)
        widest += i % 2 == 0 ? "زورفي " : "words ";
    for (const Lang lang : {Lang::en, Lang::ar}) {
        SCOPED_TRACE(lang == Lang::ar ? "ar" : "en");
        const app::ThemeContext context {.appearance = app::Appearance::light, .lang = lang};
        KitHost one(new app::WhatsNewView(entryOf(1, "Faster start"), lang), context);
        KitHost most(new app::WhatsNewView(entryOf(WhatsNew::maxLines, widest), lang), context);
        EXPECT_EQ(most.view().findChildren<QWidget*>().size(), one.view().findChildren<QWidget*>().size());
        const int oneHeight = one.view().heightForWidth(app::WhatsNewView::cardWidth);
        const int mostHeight = most.view().heightForWidth(app::WhatsNewView::cardWidth);
        EXPECT_GT(mostHeight, oneHeight + static_cast<int>(WhatsNew::maxLines) * 3 * 20);
        EXPECT_FALSE(most.image().isNull());
    }
}

} // namespace
} // namespace zorvi::test
