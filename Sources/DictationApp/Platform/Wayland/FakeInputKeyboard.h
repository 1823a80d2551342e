#pragma once

#include "Platform/Wayland/SymbolKeyboard.h"

#include <cstdint>
#include <memory>

struct org_kde_kwin_fake_input;

namespace zorvi {

class InjectedKeys;
class WaylandConnection;

// Types keys through KDE's fake input, which KWin offers without asking the
// user to a program whose installed desktop file names it in
// X-KDE-Wayland-Interfaces (our desktop entry does): for a Plasma without the
// desktop portal's KDE back end. KWin reads its key codes through the user's
// layout, as it reads a physical keyboard, so each symbol goes by its
// `KeycodeChord` and `reaches` says which do not reach applications. One
// keyboard for the whole process, made at once: KWin adds an input device
// for it, and the seat has a keyboard (and a layout for us to read) only
// from then on where no physical one is plugged in. Every key is recorded in
// `InjectedKeys` first, so that our key tap knows it as ours. Main thread.
class FakeInputKeyboard final : public SymbolKeyboard {
public:
    // The name KWin may show the user beside what the keyboard is for.
    static constexpr const char* applicationName = "Zorvi";

    FakeInputKeyboard(WaylandConnection& connection, std::shared_ptr<InjectedKeys> record);
    ~FakeInputKeyboard() override;
    FakeInputKeyboard(const FakeInputKeyboard&) = delete;
    FakeInputKeyboard& operator=(const FakeInputKeyboard&) = delete;

    // False where the compositor does not offer us fake input.
    bool available() const override { return m_input != nullptr; }
    bool pressSymbol(std::uint32_t keysym, const std::set<Modifier>& modifiers) override;
    bool reaches(std::uint32_t keysym) const override;

private:
    void key(std::uint16_t code, bool pressed);

    WaylandConnection& m_connection;
    std::shared_ptr<InjectedKeys> m_record;
    org_kde_kwin_fake_input* m_input {nullptr};
};

} // namespace zorvi
