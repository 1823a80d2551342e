#pragma once

#include "SettingsStore/MainPage.h"

#include <QList>
#include <QWidget>

class QAbstractButton;

namespace zorvi::app {

class SettingsStoreObject;
class SidebarRow;

// The main window's sidebar: a row per page, then at the bottom the hotkey
// warning (while the shortcut tap is not running), the settings entry and,
// while signed in, the account's avatar. Rows change the store's page; the
// settings entry and the avatar ask the store for the settings window. It is
// built anew from the store whenever what it shows changes.
class MainSidebar final : public QWidget {
    Q_OBJECT

public:
    static constexpr int sidebarWidth = 212;

    explicit MainSidebar(SettingsStoreObject& store, QWidget* parent = nullptr);

    // One row per page, in the pages' order.
    const QList<SidebarRow*>& pageRows() const { return m_pageRows; }
    SidebarRow* settingsRow() const { return m_settingsRow; }
    QWidget* hotkeyWarning() const { return m_hotkeyWarning; }
    QAbstractButton* avatar() const { return m_avatar; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void choose(MainPage page);
    QWidget* makeHotkeyWarning();
    QAbstractButton* makeAvatar();

    SettingsStoreObject& m_store;
    QWidget* m_body {nullptr};
    QList<SidebarRow*> m_pageRows;
    SidebarRow* m_settingsRow {nullptr};
    QWidget* m_hotkeyWarning {nullptr};
    QAbstractButton* m_avatar {nullptr};
};

} // namespace zorvi::app
