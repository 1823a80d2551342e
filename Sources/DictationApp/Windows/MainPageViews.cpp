#include "Windows/MainPageViews.h"

#include "Interface/L10n.h"
#include "MainPages/Dictionary/DictionaryPage.h"
#include "MainPages/Home/HomePage.h"
#include "MainPages/Insights/InsightsPage.h"
#include "MainPages/Snippets/SnippetsPage.h"
#include "MainPages/Styles/StylesPage.h"
#include "MainPages/Transforms/TransformsPage.h"
#include "MainPages/Writing/WritingPage.h"
#include "Models/PageModels.h"
#include "QtSupport/LocalText.h"
#include "Windows/PagePlaceholder.h"

namespace zorvi::app::MainPageViews {

namespace {

K mainPageTitle(MainPage page)
{
    switch (page) {
    case MainPage::home:
        return K::home;
    case MainPage::insights:
        return K::insights;
    case MainPage::dictionary:
        return K::dictionary;
    case MainPage::snippets:
        return K::snippets;
    case MainPage::style:
        return K::stylePage;
    case MainPage::transforms:
        return K::transforms;
    case MainPage::writing:
        return K::writing;
    }
    return K::home;
}

} // namespace

QWidget* make(MainPage page, PageModels& models)
{
    if (page == MainPage::home)
        return new HomePage(models.home());
    if (page == MainPage::insights)
        return new InsightsPage(models.insights());
    if (page == MainPage::transforms)
        return new TransformsPage(models.transforms());
    if (page == MainPage::writing)
        return new WritingPage(models.writing());
    if (page == MainPage::style)
        return new StylesPage(models.styles());
    if (page == MainPage::dictionary)
        return new DictionaryPage(models.dictionary());
    if (page == MainPage::snippets)
        return new SnippetsPage(models.snippets());
    return PagePlaceholder::page(localText(mainPageTitle(page), models.lang()));
}

} // namespace zorvi::app::MainPageViews
