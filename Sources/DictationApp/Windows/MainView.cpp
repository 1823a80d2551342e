/*
 * Lays the main window's sidebar, rule and page area in one row and keeps the page and three
 * sheets in step with the store. Each store signal leads to a show method that reads the store's
 * present state, so the signals themselves carry nothing. Edit and support remember what they last
 * showed, while share looks at the sheet its overlay holds. A language change passes true, which
 * makes open sheets anew although what they show is unchanged.
 */
#include "Windows/MainView.h"

#include "Kit/PageKit/SheetOverlay.h"
#include "Models/SettingsStoreObject.h"
#include "Models/SupportSheetModel.h"
#include "QtSupport/LocalText.h"
#include "SettingsPanels/Support/SupportSheetView.h"
#include "Share/ShareCarousel.h"
#include "Windows/DividerRule.h"
#include "Windows/MainPageViews.h"
#include "Windows/MainSidebar.h"
#include "Windows/PageArea.h"
#include "Windows/SheetFilter.h"
#include "Windows/SheetView.h"

#include <QHBoxLayout>

namespace zorvi::app {

namespace {

constexpr int mainPageTop = 40;
constexpr int mainPageSides = 32;

} // namespace

MainView::MainView(SettingsStoreObject& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_models(store)
    , m_sidebar(new MainSidebar(store))
    , m_pageArea(new PageArea(store, mainPageTop, mainPageSides))
    , m_supportSheet(nullptr)
    , m_editSheet(nullptr)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_sidebar);
    row->addWidget(new DividerRule);
    row->addWidget(m_pageArea, 1);
    setMinimumSize(880, 600);
    // Made after the content, so that they lie over it.
    m_supportSheet = new SheetOverlay(this);
    // Qt stacks later children higher, so this order starts the edit sheet over the support sheet
    // and the share sheet over both.
    m_editSheet = new SheetOverlay(this);
    m_shareSheet = new SheetOverlay(this);

    connect(&m_store, &SettingsStoreObject::pageChanged, this, [this] { showPage(); });
    connect(&m_store, &SettingsStoreObject::sheetChanged, this, [this] { showEditSheet(false); });
    connect(&m_store, &SettingsStoreObject::supportChanged, this, [this] { showSupportSheet(false); });
    connect(&m_store, &SettingsStoreObject::shareChanged, this, [this] { showShareSheet(false); });
    connect(&m_store, &SettingsStoreObject::langChanged, this, [this] {
        showPage();
        showEditSheet(true);
        showSupportSheet(true);
        showShareSheet(true);
    });
    // The signals tell only of later changes, so what the store already holds is shown here.
    showPage();
    showEditSheet(false);
    showSupportSheet(false);
    showShareSheet(false);
}

void MainView::showPage()
{
    m_pageArea->setPage(MainPageViews::make(m_store.store().page(), m_models));
}

void MainView::showEditSheet(bool rebuild)
{
    const std::optional<SheetKind> wanted = SheetFilter::mainWindow(m_store.store().sheet());
    // Compared after filtering: a kind the filter turns away counts as none, so it closes an open
    // edit sheet and changes nothing when none is open.
    if (wanted == m_shownSheet && !rebuild)
        return;
    m_shownSheet = wanted;
    if (!wanted) {
        m_editSheet->dismiss();
        return;
    }
    m_editSheet->present(new SheetView(m_store, *wanted), m_store.store().lang());
}

void MainView::showShareSheet(bool rebuild)
{
    const std::shared_ptr<ShareRequest>& request = m_store.store().share();
    auto* shown = qobject_cast<ShareCarousel*>(m_shareSheet->sheet());
    if (!request) {
        m_shareSheet->dismiss();
        return;
    }
    // A new request (or a new language) gets a sheet of its own.
    if (shown && shown->model() == request && !rebuild)
        return;
    auto* carousel = new ShareCarousel(request);
    // Closing only asks the store to drop the request; the overlay is dismissed when shareChanged
    // leads back here with none.
    connect(carousel, &ShareCarousel::closeRequested, this, [this] { m_store.store().closeShare(); });
    m_shareSheet->present(carousel, m_store.store().lang());
}

void MainView::showSupportSheet(bool rebuild)
{
    const bool wanted = m_store.store().support() != nullptr;
    // Only presence is compared, so a supportChanged during an open support sheet keeps that sheet
    // and its model.
    if (wanted == m_showsSupport && !rebuild)
        return;
    m_showsSupport = wanted;
    if (!wanted) {
        m_supportSheet->dismiss();
        return;
    }
    const Lang lang = m_store.store().lang();
    // Each opening is a new sheet with a model of its own, which goes with the view.
    auto* model = new SupportSheetModel(m_store);
    auto* sheet = new SupportSheetView(*model);
    // The view's constructor needs the model, so the model comes first and can get its parent only
    // now.
    model->setParent(sheet);
    m_supportSheet->present(sheet, lang);
}

} // namespace zorvi::app
