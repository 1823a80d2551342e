#pragma once

#include "Models/PageModels.h"
#include "SettingsStore/DataSheet.h"

#include <QWidget>
#include <optional>

namespace zorvi::app {

class PageArea;
class SettingsSidebar;
class SettingsStoreObject;
class SheetOverlay;

// The settings window's content: the panel sidebar, a rule, and the page area
// showing the route's top sub-panel (with a back link down the stack) or else
// its panel; over it the account deletion sheet and the data confirmation
// sheets, each presented on its own.
class SettingsView final : public QWidget {
    Q_OBJECT

public:
    explicit SettingsView(SettingsStoreObject& store, QWidget* parent = nullptr);

    SettingsSidebar* sidebar() const { return m_sidebar; }
    PageArea* pageArea() const { return m_pageArea; }
    SheetOverlay* deletionSheet() const { return m_deletionSheet; }
    SheetOverlay* dataSheet() const { return m_dataSheet; }

private:
    void showPanel();
    void showDeletionSheet(bool rebuild);
    void showDataSheet(bool rebuild);

    SettingsStoreObject& m_store;
    // What the panel slot hands the panel it shows.
    PageModels m_models;
    SettingsSidebar* m_sidebar;
    PageArea* m_pageArea;
    SheetOverlay* m_dataSheet;
    SheetOverlay* m_deletionSheet;
    bool m_showsDeletion {false};
    std::optional<DataSheet> m_shownData;
};

} // namespace zorvi::app
