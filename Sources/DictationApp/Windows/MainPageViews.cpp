/*
 * Turns a page value into a newly allocated view bound to that page's model. The view has no
 * parent yet, so the caller must give it one or delete it. The models are handed on from the
 * caller's object.
 */
#include "Windows/MainPageViews.h"

#include "MainPages/Dictionary/DictionaryPage.h"
#include "MainPages/Home/HomePage.h"
#include "MainPages/Insights/InsightsPage.h"
#include "MainPages/Snippets/SnippetsPage.h"
#include "MainPages/Styles/StylesPage.h"
#include "MainPages/Transforms/TransformsPage.h"
#include "MainPages/Writing/WritingPage.h"
#include "Models/PageModels.h"

#include <QtGlobal>

namespace zorvi::app::MainPageViews {

QWidget* make(MainPage page, PageModels& models)
{
    // Without a default case, a compiler can warn about a page value that has no view here.
    switch (page) {
    case MainPage::home:
        return new HomePage(models.home());
    case MainPage::insights:
        return new InsightsPage(models.insights());
    case MainPage::transforms:
        return new TransformsPage(models.transforms());
    case MainPage::writing:
        return new WritingPage(models.writing());
    case MainPage::style:
        return new StylesPage(models.styles());
    case MainPage::dictionary:
        return new DictionaryPage(models.dictionary());
    case MainPage::snippets:
        return new SnippetsPage(models.snippets());
    }
    // A page is only ever one of the store's own values.
    Q_UNREACHABLE();
    return nullptr;
}

} // namespace zorvi::app::MainPageViews
