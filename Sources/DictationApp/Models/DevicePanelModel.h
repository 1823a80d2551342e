#pragma once

#include "Interface/Lang.h"
#include "SettingsStore/SettingsPanel.h"
#include "SettingsStore/SettingsRows.h"
#include "Shortcuts/HotkeyChoice.h"

#include <QObject>
#include <QStringList>

namespace zorvi::app {

class SettingsStoreObject;

// What the system and experimental panels show and change: the switches kept
// on this machine and the command key. `changed` follows every switch write
// and every new shortcut set.
class DevicePanelModel final : public QObject {
    Q_OBJECT

public:
    // One entry of the command-key menu.
    struct KeyChoice {
        HotkeyChoice choice;
        QString caps;
        bool ticked;
        bool enabled;
    };

    DevicePanelModel(SettingsStoreObject& store, SettingsPanel panel, QObject* parent = nullptr);

    Lang lang() const;
    SettingsPanel panel() const { return m_panel; }
    std::vector<SettingsSection> sections() const;
    bool isOn(SettingsRowId row) const;
    void setSwitch(SettingsRowId row, bool on);
    bool commandKeyOn() const;
    QStringList commandKeyCaps() const;
    std::vector<KeyChoice> commandKeyChoices() const;
    void setCommandKey(bool on);
    void chooseCommandKey(HotkeyChoice choice);

Q_SIGNALS:
    void changed();

private:
    SettingsStoreObject& m_store;
    SettingsPanel m_panel;
};

} // namespace zorvi::app
