/*
 * Answers for one settings panel, picked at construction and fixed from then on, so the same class
 * can serve several panels. Rows, switches and the command key are read from the store on demand,
 * and writes go back to it. Here store strings become Qt strings and the command-key menu is put
 * together.
 */
#include "Models/DevicePanelModel.h"

#include "Models/SettingsStoreObject.h"
#include "SettingsStore/CommandKeyRow.h"
#include "SettingsStore/SystemSettingsControl.h"
#include "ShortcutDisplay/ShortcutList.h"

namespace zorvi::app {

DevicePanelModel::DevicePanelModel(SettingsStoreObject& store, SettingsPanel panel, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_panel(panel)
{
    for (const auto signal : {&SettingsStoreObject::deviceRevisionChanged, &SettingsStoreObject::shortcutsChanged,
             &SettingsStoreObject::langChanged})
        connect(&m_store, signal, this, &DevicePanelModel::changed);
}

Lang DevicePanelModel::lang() const
{
    return m_store.store().lang();
}

std::vector<SettingsSection> DevicePanelModel::sections() const
{
    return m_store.store().settingsRows().sections(m_panel);
}

bool DevicePanelModel::isOn(SettingsRowId row) const
{
    // Reads come from the store's system control, while setSwitch() writes through the store
    // itself.
    return m_store.store().system().isOn(row);
}

void DevicePanelModel::setSwitch(SettingsRowId row, bool on)
{
    m_store.store().setSwitch(row, on);
}

bool DevicePanelModel::commandKeyOn() const
{
    return CommandKeyRow::isOn(m_store.store().shortcuts());
}

QStringList DevicePanelModel::commandKeyCaps() const
{
    QStringList caps;
    for (const std::string& cap : m_store.store().commandKeyCaps())
        caps.push_back(QString::fromStdString(cap));
    return caps;
}

// Builds the menu afresh from the current shortcut set, in the order of CommandKeyRow::choices. A
// choice that is not available stays in the list with enabled false, so entries keep their places.
std::vector<DevicePanelModel::KeyChoice> DevicePanelModel::commandKeyChoices() const
{
    const ShortcutSet& set = m_store.store().shortcuts();
    // May be empty, in which case it equals no choice and no entry is ticked.
    const std::optional<HotkeyChoice> ticked = CommandKeyRow::choice(set);
    std::vector<KeyChoice> choices;
    for (const HotkeyChoice choice : CommandKeyRow::choices) {
        QStringList caps;
        for (const std::string& cap : ShortcutList::caps(HotkeyChoices::chord(choice), lang()))
            caps.push_back(QString::fromStdString(cap));
        // The caps become one text with spaces between them: "Ctrl" and "Space" would read "Ctrl
        // Space".
        choices.push_back(
            {choice, caps.join(QLatin1Char(' ')), ticked == choice, CommandKeyRow::available(choice, set)});
    }
    return choices;
}

void DevicePanelModel::setCommandKey(bool on)
{
    m_store.store().setCommandKey(on);
}

void DevicePanelModel::chooseCommandKey(HotkeyChoice choice)
{
    m_store.store().chooseCommandKey(choice);
}

} // namespace zorvi::app
