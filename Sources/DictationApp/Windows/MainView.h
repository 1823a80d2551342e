#pragma once

#include "Models/PageModels.h"
#include "SettingsStore/SheetKind.h"

#include <QWidget>
#include <optional>

namespace zorvi::app {

class MainSidebar;
class PageArea;
class SettingsStoreObject;
class SheetOverlay;

// The main window's content: the sidebar, a rule, and the page area showing
// the store's page; over it the edit sheets (every sheet kind but account
// deletion, which belongs to the settings window), the support sheet and the
// share sheet while the store holds a share request.
class MainView final : public QWidget {
    Q_OBJECT

public:
    explicit MainView(SettingsStoreObject& store, QWidget* parent = nullptr);

    MainSidebar* sidebar() const { return m_sidebar; }
    PageArea* pageArea() const { return m_pageArea; }
    SheetOverlay* editSheet() const { return m_editSheet; }
    SheetOverlay* supportSheet() const { return m_supportSheet; }
    SheetOverlay* shareSheet() const { return m_shareSheet; }

private:
    void showPage();
    void showEditSheet(bool rebuild);
    void showSupportSheet(bool rebuild);
    void showShareSheet(bool rebuild);

    SettingsStoreObject& m_store;
    // What the page slot hands the page it shows.
    PageModels m_models;
    MainSidebar* m_sidebar;
    PageArea* m_pageArea;
    SheetOverlay* m_supportSheet;
    SheetOverlay* m_editSheet;
    SheetOverlay* m_shareSheet {nullptr};
    // The kind the edit sheet shows now.
    std::optional<SheetKind> m_shownSheet;
    bool m_showsSupport {false};
};

} // namespace zorvi::app
