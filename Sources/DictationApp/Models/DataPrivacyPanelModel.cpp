/*
 * Connects the data and privacy panel to the settings store, forwarding reads and writes without
 * keeping any state. The export flow needs more care, since the store may have none: each use here
 * tests the pointer first. The view has to report when it appears and disappears, because opened()
 * and closed() pass that on to the flow.
 */
#include "Models/DataPrivacyPanelModel.h"

#include "DataExport/DataExportFlow.h"
#include "Models/SettingsStoreObject.h"

namespace zorvi::app {

DataPrivacyPanelModel::DataPrivacyPanelModel(SettingsStoreObject& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    // Five causes end in one signal, so the view cannot tell which part changed and has to read
    // everything again, the export state included.
    for (const auto signal : {&SettingsStoreObject::profileChanged, &SettingsStoreObject::fetchedAccountChanged,
             &SettingsStoreObject::signedInChanged, &SettingsStoreObject::langChanged,
             &SettingsStoreObject::exportRevisionChanged})
        connect(&m_store, signal, this, &DataPrivacyPanelModel::changed);
}

Lang DataPrivacyPanelModel::lang() const
{
    return m_store.store().lang();
}

std::vector<SettingsSection> DataPrivacyPanelModel::sections() const
{
    return m_store.store().settingsRows().sections(SettingsPanel::dataPrivacy);
}

LocalStorageMode DataPrivacyPanelModel::localStorageMode() const
{
    return m_store.store().localStorageMode();
}

void DataPrivacyPanelModel::chooseLocalStorage(LocalStorageMode mode)
{
    m_store.store().chooseLocalStorage(mode);
}

bool DataPrivacyPanelModel::profileSwitch(SettingsRowId row) const
{
    return m_store.store().profileSwitch(row);
}

void DataPrivacyPanelModel::setProfileSwitch(SettingsRowId row, bool on)
{
    m_store.store().setProfileSwitch(row, on);
}

DataExportState DataPrivacyPanelModel::exportState() const
{
    const DataExportFlow* flow = m_store.store().dataExport();
    // The state is returned by value, so what the view holds does not follow the flow; it must ask
    // again after changed.
    return flow ? flow->state() : DataExportState {ExportIdle {}};
}

void DataPrivacyPanelModel::exportAction()
{
    m_store.store().exportAction();
}

void DataPrivacyPanelModel::deleteAllTranscripts()
{
    m_store.store().setDataSheet(DataSheet::deleteAll);
}

bool DataPrivacyPanelModel::animateSpinners() const
{
    return m_store.store().animateSpinners();
}

// Does nothing while the account is unknown, so the view has to call it again once the account is
// there. Repeated calls do no harm, as an open flow is skipped.
void DataPrivacyPanelModel::opened()
{
    SettingsStore& store = m_store.store();
    // A flow already open has asked for this opening: asking again would
    // undo the answer to a request made since (a refused copy reading idle).
    if (store.dataExport() && store.accountKnown() && !store.dataExport()->isOpen())
        store.dataExport()->panelOpened();
}

// Unlike opened(), this does not ask about the account, so a flow is still told of the closing
// after the account has gone.
void DataPrivacyPanelModel::closed()
{
    if (DataExportFlow* flow = m_store.store().dataExport())
        flow->panelClosed();
}

} // namespace zorvi::app
