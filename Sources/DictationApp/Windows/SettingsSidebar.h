#pragma once

#include <QList>
#include <QWidget>

namespace zorvi::app {

class SettingsStoreObject;
class SidebarRow;

// The settings window's list of panels. A row is selected while its panel is
// the route's (also under one of its sub-panels); a click shows its panel
// alone, closing every sub-panel, and the Account row refreshes the figures.
class SettingsSidebar final : public QWidget {
    Q_OBJECT

public:
    static constexpr int sidebarWidth = 196;

    explicit SettingsSidebar(SettingsStoreObject& store, QWidget* parent = nullptr);

    const QList<SidebarRow*>& rows() const { return m_rows; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    SettingsStoreObject& m_store;
    QWidget* m_body {nullptr};
    QList<SidebarRow*> m_rows;
};

} // namespace zorvi::app
