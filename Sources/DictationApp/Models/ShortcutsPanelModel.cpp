/*
 * Shows the shortcuts panel as a thin layer over the settings store: queries compute their answer
 * from the store at each call and nothing is cached here. Edits to a single row go to the store's
 * shortcut editor, while the reset and the alternative preset go to the store itself. The results
 * come back as store signals, all of them joined into one changed signal that tells the view to
 * read again.
 */
#include "Models/ShortcutsPanelModel.h"

#include "Interface/L10n.h"
#include "Models/SettingsStoreObject.h"
#include "ShortcutDisplay/ShortcutEditor.h"
#include "ShortcutDisplay/ShortcutList.h"
#include "ShortcutDisplay/ShortcutPanel.h"

namespace zorvi::app {

ShortcutsPanelModel::ShortcutsPanelModel(SettingsStoreObject& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    // The list works because these signals share one type, a member function without arguments; a
    // signal with a parameter would need its own connect.
    for (const auto signal : {&SettingsStoreObject::shortcutsChanged, &SettingsStoreObject::shortcutEditorChanged,
             &SettingsStoreObject::hoveredChanged, &SettingsStoreObject::langChanged,
             &SettingsStoreObject::profileChanged})
        connect(&m_store, signal, this, &ShortcutsPanelModel::changed);
}

Lang ShortcutsPanelModel::lang() const
{
    return m_store.store().lang();
}

std::vector<ShortcutPanelRow> ShortcutsPanelModel::rows() const
{
    const SettingsStore& store = m_store.store();
    return ShortcutPanel::rows(store.shortcuts(), store.shortcutTransforms(), store.lang(), store.desktopKeys());
}

bool ShortcutsPanelModel::desktopHolds() const
{
    return m_store.store().desktopKeys().has_value();
}

std::optional<ShortcutEditing> ShortcutsPanelModel::recording(const ShortcutRowTarget& target) const
{
    const std::optional<ShortcutEditing>& editing = m_store.store().shortcutEditor().editing();
    // The store has one recording at a time, so each row asks with its own target and the others
    // get none.
    if (editing && editing->target == target)
        return editing;
    return std::nullopt;
}

const std::optional<std::string>& ShortcutsPanelModel::hovered() const
{
    return m_store.store().hovered();
}

void ShortcutsPanelModel::setHovered(std::optional<std::string> key)
{
    // Setting the key that is already hovered, or none when there is none, is skipped, so a
    // repeated pointer event does not set off another round of signals.
    if (key != hovered())
        m_store.store().setHovered(std::move(key));
}

void ShortcutsPanelModel::leave(const std::string& key)
{
    // When the pointer moves from row A to row B, B may be entered before A is left. The hovered
    // key is then B, A no longer matches, and B keeps its highlight.
    if (hovered() == key)
        m_store.store().setHovered(std::nullopt);
}

bool ShortcutsPanelModel::alternativeOn() const
{
    const SettingsStore& store = m_store.store();
    return ShortcutPanel::alternativeOn(store.shortcuts(), store.hasFnKey() ? FnKey::present : FnKey::absent);
}

bool ShortcutsPanelModel::usesFn() const
{
    return ShortcutList::usesFn(m_store.store().shortcuts());
}

QStringList ShortcutsPanelModel::pressedCaps(const KeyChord& chord) const
{
    QStringList caps;
    for (const std::string& cap : ShortcutPanel::pressedCaps(chord, lang()))
        caps.push_back(QString::fromStdString(cap));
    return caps;
}

QString ShortcutsPanelModel::errorText(const ShortcutError& error) const
{
    return QString::fromStdString(L10n::shortcutError(error, lang()));
}

void ShortcutsPanelModel::edit(const ShortcutRowTarget& target)
{
    m_store.store().shortcutEditor().edit(target);
}

void ShortcutsPanelModel::add(const ShortcutRowTarget& target)
{
    m_store.store().shortcutEditor().add(target);
}

void ShortcutsPanelModel::remove(const KeyChord& chord, const ShortcutRowTarget& target)
{
    m_store.store().shortcutEditor().remove(chord, target);
}

void ShortcutsPanelModel::cancel()
{
    m_store.store().shortcutEditor().cancel();
}

void ShortcutsPanelModel::reset()
{
    m_store.store().resetShortcuts();
}

void ShortcutsPanelModel::setAlternative(bool on)
{
    m_store.store().setAlternativeKeys(on);
}

void ShortcutsPanelModel::windowInput(const TapInput& input)
{
    // Asked anew for each key, so the window and the key tap can take turns; with both feeding the
    // recorder, one press would count twice.
    if (!m_store.store().hotkeyActive())
        m_store.store().recordInput(input);
}

} // namespace zorvi::app
