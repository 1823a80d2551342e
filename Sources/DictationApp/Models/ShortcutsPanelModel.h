#pragma once

#include "Interface/Lang.h"
#include "KeyTap/TapInput.h"
#include "ShortcutDisplay/ShortcutEditing.h"
#include "ShortcutDisplay/ShortcutPanelRow.h"

#include <QObject>
#include <QStringList>
#include <optional>

namespace zorvi::app {

class SettingsStoreObject;

// What the keyboard-shortcuts panel shows and does: its rows, the recording
// in progress (the store's shortcut editor), the hovered row, the reset and
// the alternative key preset.
class ShortcutsPanelModel final : public QObject {
    Q_OBJECT

public:
    explicit ShortcutsPanelModel(SettingsStoreObject& store, QObject* parent = nullptr);

    Lang lang() const;
    std::vector<ShortcutPanelRow> rows() const;
    // Whether the desktop's shortcut service holds the keys: nothing is recorded then.
    bool desktopHolds() const;
    // The recording of this row, if it is the one recording.
    std::optional<ShortcutEditing> recording(const ShortcutRowTarget& target) const;
    const std::optional<std::string>& hovered() const;
    void setHovered(std::optional<std::string> key);
    // Sets none only while the key is still the hovered one.
    void leave(const std::string& key);
    bool alternativeOn() const;
    bool usesFn() const;
    QStringList pressedCaps(const KeyChord& chord) const;
    QString errorText(const ShortcutError& error) const;

    void edit(const ShortcutRowTarget& target);
    void add(const ShortcutRowTarget& target);
    void remove(const KeyChord& chord, const ShortcutRowTarget& target);
    void cancel();
    void reset();
    void setAlternative(bool on);
    // A key from the window itself: it counts only while the key tap does not run,
    // which then gives the recorder every key.
    void windowInput(const TapInput& input);

Q_SIGNALS:
    void changed();

private:
    SettingsStoreObject& m_store;
};

} // namespace zorvi::app
