#pragma once

#include "Platform/Wayland/SymbolKeyboard.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

struct zwp_virtual_keyboard_v1;

namespace zorvi {

class InjectedKeys;
class WaylandConnection;
class WaylandKeymap;

// Types keys into whatever has the keyboard focus on a wlroots desktop, through
// the compositor's virtual keyboard. One keyboard for the whole process, made
// at once: a compositor drops the first keys of a keyboard it has just met.
// It carries the user's own layout as the compositor gives it to clients
// (applications match their shortcuts in it: Ctrl+V must come from the
// layout's own V), and follows a change of it. Each key is recorded in
// `InjectedKeys` first, so that our key tap knows it as ours. Main thread.
class VirtualKeyboard final : public QObject, public SymbolKeyboard {
    Q_OBJECT
public:
    VirtualKeyboard(WaylandConnection& connection, std::shared_ptr<InjectedKeys> record, QObject* parent = nullptr);
    ~VirtualKeyboard() override;

    // False where the compositor offers no virtual keyboard.
    bool available() const override { return m_keyboard != nullptr; }

    // A symbol the layout lacks goes by a spare key added to the layout,
    // until the user's layout changes.
    bool pressSymbol(std::uint32_t keysym, const std::set<Modifier>& modifiers) override;

private:
    void uploadKeymap();
    bool sendKeymap(const WaylandKeymap& keymap);

    WaylandConnection& m_connection;
    std::shared_ptr<InjectedKeys> m_record;
    zwp_virtual_keyboard_v1* m_keyboard {nullptr};
    // The keymap the keyboard carries now.
    std::unique_ptr<WaylandKeymap> m_keymap;
};

} // namespace zorvi
