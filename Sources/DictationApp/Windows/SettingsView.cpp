/*
 * Joins the settings sidebar to the page area and shows what the store's route, sheet and data
 * sheet call for. Back links and the data sheet's callbacks only change the store, and its signals
 * bring the show methods round to read the new state. Every route change makes a new panel view,
 * while a sheet is touched only when what is wanted changes or a new language forces a rebuild.
 */
#include "Windows/SettingsView.h"

#include "Kit/PageKit/SheetOverlay.h"
#include "MainPages/Account/DeleteAccountSheetView.h"
#include "Models/AccountPanelModel.h"
#include "Models/SettingsStoreObject.h"
#include "QtSupport/LocalText.h"
#include "SettingsPanels/DataPrivacy/DataConfirmSheet.h"
#include "Windows/DividerRule.h"
#include "Windows/PageArea.h"
#include "Windows/SettingsPanelViews.h"
#include "Windows/SettingsSidebar.h"
#include "Windows/SheetFilter.h"

#include <QHBoxLayout>

namespace zorvi::app {

namespace {

constexpr int settingsPageTop = 40;
constexpr int settingsPageSides = 28;

} // namespace

SettingsView::SettingsView(SettingsStoreObject& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_models(store)
    , m_sidebar(new SettingsSidebar(store))
    , m_pageArea(new PageArea(store, settingsPageTop, settingsPageSides))
    , m_dataSheet(nullptr)
    , m_deletionSheet(nullptr)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_sidebar);
    row->addWidget(new DividerRule);
    row->addWidget(m_pageArea, 1);
    setMinimumSize(720, 520);
    m_dataSheet = new SheetOverlay(this);
    m_deletionSheet = new SheetOverlay(this);

    connect(&m_store, &SettingsStoreObject::settingsRouteChanged, this, [this] { showPanel(); });
    connect(&m_store, &SettingsStoreObject::sheetChanged, this, [this] { showDeletionSheet(false); });
    connect(&m_store, &SettingsStoreObject::dataSheetChanged, this, [this] { showDataSheet(false); });
    connect(&m_store, &SettingsStoreObject::langChanged, this, [this] {
        showPanel();
        showDeletionSheet(true);
        showDataSheet(true);
    });
    showPanel();
    showDeletionSheet(false);
    showDataSheet(false);
}

void SettingsView::showPanel()
{
    const SettingsStore& store = m_store.store();
    const SettingsRoute& route = store.settingsRoute();
    std::optional<PanelHeader::Link> back;
    // Without a back title the link stays empty. The callback pops whatever is on top when it is
    // clicked, and the view holding the link outlives that call because setPage deletes it later.
    if (const std::optional<std::string> title = route.backTitle(store.lang()))
        back = PanelHeader::Link {QString::fromStdString(*title), [this] { m_store.store().pop(); }};
    if (const std::optional<SettingsSubpanel> top = route.top())
        m_pageArea->setPage(SettingsPanelViews::subpanel(*top, m_models, std::move(back)));
    else
        m_pageArea->setPage(SettingsPanelViews::panel(route.panel, m_models));
}

void SettingsView::showDeletionSheet(bool rebuild)
{
    // The main view hears the same signal and reads the same store value. The filter picks out
    // what belongs to this window, so any other kind counts as none and takes an open deletion
    // sheet down.
    const bool wanted = SheetFilter::settingsWindow(m_store.store().sheet()).has_value();
    if (wanted == m_showsDeletion && !rebuild)
        return;
    m_showsDeletion = wanted;
    if (!wanted) {
        m_deletionSheet->dismiss();
        return;
    }
    const Lang lang = m_store.store().lang();
    // The view uses the window's own account model, as the account panel does, so a rebuild makes
    // a new view over the same model.
    m_deletionSheet->present(new DeleteAccountSheetView(m_models.account()), lang);
}

void SettingsView::showDataSheet(bool rebuild)
{
    const std::optional<DataSheet> wanted = m_store.store().dataSheet();
    // Kinds are compared, not mere presence, so going straight from one data sheet to another
    // presents the second without a dismissal between them.
    if (wanted == m_shownData && !rebuild)
        return;
    m_shownData = wanted;
    if (!wanted) {
        m_dataSheet->dismiss();
        return;
    }
    const Lang lang = m_store.store().lang();
    // Neither callback touches the overlay. The first clears the store's data sheet, which comes
    // back here as nothing wanted and dismisses it; the second leaves the outcome to the store.
    m_dataSheet->present(new DataConfirmSheet(
                             *wanted, lang, [this] { m_store.store().setDataSheet(std::nullopt); },
                             [this] { m_store.store().confirmDataSheet(); }),
        lang);
}

} // namespace zorvi::app
