#pragma once

#include "DataExport/DataExportState.h"
#include "History/LocalStorageMode.h"
#include "Interface/Lang.h"
#include "SettingsStore/SettingsRows.h"

#include <QObject>

namespace zorvi::app {

class SettingsStoreObject;

// What the data and privacy panel shows and does: the local storage mode with
// its confirmations, the synced data switches, the export and deleting every
// transcript, all through the settings store.
class DataPrivacyPanelModel final : public QObject {
    Q_OBJECT

public:
    explicit DataPrivacyPanelModel(SettingsStoreObject& store, QObject* parent = nullptr);

    Lang lang() const;
    std::vector<SettingsSection> sections() const;
    LocalStorageMode localStorageMode() const;
    void chooseLocalStorage(LocalStorageMode mode);
    bool profileSwitch(SettingsRowId row) const;
    void setProfileSwitch(SettingsRowId row, bool on);
    // Idle while the store has no export flow.
    DataExportState exportState() const;
    void exportAction();
    // Asks for the confirmation; nothing is deleted before it.
    void deleteAllTranscripts();
    bool animateSpinners() const;
    // The export flow polls only while the panel is on screen.
    void opened();
    void closed();

Q_SIGNALS:
    void changed();

private:
    SettingsStoreObject& m_store;
};

} // namespace zorvi::app
