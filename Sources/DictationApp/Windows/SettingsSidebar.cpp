/*
 * Shows the settings panels as a column of rows, built whole again when the route or the language
 * changes. A click leaves the rows alone: it changes the route in the store, whose signal then
 * rebuilds them with the new selection. The rows live in one body widget and go with it, so the
 * list of rows has to be emptied whenever the body is replaced.
 */
#include "Windows/SettingsSidebar.h"

#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "Models/SettingsStoreObject.h"
#include "QtSupport/LocalText.h"
#include "Windows/SidebarRow.h"

#include <QPainter>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

const char* settingsPanelIcon(SettingsPanel panel)
{
    switch (panel) {
    case SettingsPanel::general:
        return "gearshape";
    case SettingsPanel::system:
        return "display";
    case SettingsPanel::experimental:
        return "flask";
    case SettingsPanel::account:
        return "person";
    case SettingsPanel::dataPrivacy:
        return "checkmark.shield";
    }
    // A value without a case above gets the general panel's icon.
    return "gearshape";
}

} // namespace

SettingsSidebar::SettingsSidebar(SettingsStoreObject& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
    setFixedWidth(sidebarWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&m_store, &SettingsStoreObject::settingsRouteChanged, this, [this] { rebuild(); });
    connect(&m_store, &SettingsStoreObject::langChanged, this, [this] { rebuild(); });
    rebuild();
}

void SettingsSidebar::rebuild()
{
    // A rebuild may run inside the click of a row in this very body, so the body is hidden at once
    // but deleted only later.
    if (m_body != nullptr) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_rows.clear();
    const SettingsStore& store = m_store.store();
    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(12, 50, 12, 14);
    column->setSpacing(2);
    for (const SettingsPanel panel : store.settingsPanels()) {
        const std::string_view name = title(panel, store.lang());
        auto* row = new SidebarRow(qtText(name), settingsPanelIcon(panel), store.settingsRoute().panel == panel);
        const std::string_view raw = toRaw(panel);
        // The raw value does not depend on the language, so a row keeps its object name when its
        // title changes.
        row->setObjectName(qtText(raw));
        connect(row, &QAbstractButton::clicked, this, [this, panel] {
            // Also on the current panel: a click closes every sub-panel.
            m_store.store().showPanel(panel);
            // Comes after showPanel, so that the store already has the clicked panel as its route.
            m_store.store().settingsPanelShown();
        });
        column->addWidget(row);
        m_rows.append(row);
    }
    column->addStretch(1);
    layout()->addWidget(m_body);
}

void SettingsSidebar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ThemeContext::of(this).palette().sidebar);
}

} // namespace zorvi::app
