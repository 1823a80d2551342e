/*
 * Opens and closes the support sheet, hooks up the data export flow and lends out the shortcut
 * editor, which is made at first use. Setters store their value before they call notify, so a
 * listener that reads the store sees the new state. The revision counters carry no data: raise
 * adds one and notifies, which tells readers to ask the device, export or permission source again.
 */
#include "SettingsStore/SettingsStore.h"

#include "DataExport/DataExportFlow.h"
#include "Interface/L10n.h"
#include "Microphone/MicrophoneManager.h"
#include "Settings/PermissionProbePort.h"
#include "ShortcutDisplay/ShortcutEditor.h"
#include "SupportMessages/SupportSheet.h"

namespace zorvi {

// Ignored while a sheet is open, so a second request cannot replace a message being written, and
// ignored when there is no port to send through.
void SettingsStore::openSupport(SupportEntry entry)
{
    if (m_support || !m_supportPort)
        return;
    // The sheet closed last is let go only now, long after any callback of its own has returned.
    m_closedSupport.reset();
    auto sheet = std::make_shared<SupportSheet>(entry, *m_supportPort);
    // The sheet sends through the port it was made with, so its callback keeps that port alive.
    sheet->setOnChange(m_alive.weakly([this, port = m_supportPort, model = std::weak_ptr<SupportSheet>(sheet)] {
        // The sheet stores this callback, so the link back to it is weak: a strong one would be a
        // cycle that never frees the sheet.
        const auto shown = model.lock();
        // A message sent from a sheet that was closed or replaced since shows nothing.
        if (!shown || shown != m_support)
            return;
        if (!std::holds_alternative<SupportSheet::Sent>(shown->phase())) {
            notify(StoreChange::support);
            return;
        }
        // The callback is called by the sheet itself. Once it returns, the local pointer is gone,
        // so m_closedSupport keeps the sheet from being destroyed while its own code may still be
        // running.
        m_closedSupport = std::exchange(m_support, nullptr);
        notify(StoreChange::support);
        showKey(K::supportSent);
    }));
    m_support = std::move(sheet);
    notify(StoreChange::support);
}

void SettingsStore::closeSupport()
{
    if (!m_support)
        return;
    m_closedSupport = std::exchange(m_support, nullptr);
    notify(StoreChange::support);
}

void SettingsStore::setDataExport(std::shared_ptr<DataExportFlow> flow)
{
    // Null is accepted and detaches the flow; exportAction then treats the export as idle.
    m_dataExport = std::move(flow);
    if (m_dataExport)
        m_dataExport->setOnChange(m_alive.weakly([this] { raiseExportRevision(); }));
}

void SettingsStore::setDataSheet(std::optional<DataSheet> sheet)
{
    m_dataSheet = sheet;
    notify(StoreChange::dataSheet);
}

void SettingsStore::raiseMicRevision()
{
    raise(m_micRevision, StoreChange::micRevision);
}

void SettingsStore::raiseDeviceRevision()
{
    raise(m_deviceRevision, StoreChange::deviceRevision);
}

void SettingsStore::raiseExportRevision()
{
    raise(m_exportRevision, StoreChange::exportRevision);
}

void SettingsStore::setHistoryReset(bool reset)
{
    if (m_historyReset == reset)
        return;
    m_historyReset = reset;
    notify(StoreChange::historyReset);
}

void SettingsStore::setHistoryPaused(bool paused)
{
    if (m_historyPaused == paused)
        return;
    m_historyPaused = paused;
    notify(StoreChange::historyPaused);
}

void SettingsStore::raisePermissionTick()
{
    raise(m_permissionTick, StoreChange::permissionTick);
}

void SettingsStore::raise(int& counter, StoreChange change)
{
    ++counter;
    notify(change);
}

bool SettingsStore::permissionGranted(Permission permission) const
{
    return m_permissions->granted(permission);
}

void SettingsStore::setLoginEnabled(bool enabled)
{
    m_loginEnabled = enabled;
    notify(StoreChange::loginEnabled);
}

ShortcutEditor& SettingsStore::shortcutEditor()
{
    if (!m_shortcutEditor) {
        // The editor gets a function that reads m_shortcuts, not a copy, so it sees the current
        // set at each call. That function must return a value, so it checks the token itself and
        // gives an empty set once the token is no longer alive.
        m_shortcutEditor = std::make_shared<ShortcutEditor>(
            [this, token = m_alive.token()] { return token.alive() ? m_shortcuts : ShortcutSet {}; },
            m_alive.weakly([this](const ShortcutSet& set) { applyShortcutSet(set); }));
        m_shortcutEditor->onChange = m_alive.weakly([this] { notify(StoreChange::shortcutEditor); });
        m_shortcutEditor->onRecordingChanged = m_alive.weakly([this](ShortcutEditor::Recording recording) {
            // Reset at both the start and the end of a recording, so keys from one do not run into
            // the next.
            m_chordRecorder.reset();
            if (onRecordShortcut)
                onRecordShortcut(recording == ShortcutEditor::Recording::started);
        });
    }
    return *m_shortcutEditor;
}

std::optional<MicDevice> SettingsStore::microphoneDevice(const std::string& name) const
{
    if (!m_microphones)
        return std::nullopt;
    // With two devices of the same name the first one listed wins.
    for (const MicDevice& device : m_microphones->devices()) {
        if (device.name == name)
            return device;
    }
    return std::nullopt;
}

} // namespace zorvi
