#pragma once

#include "Platform/Wayland/SymbolKeyboard.h"

#include <memory>

namespace zorvi {

// The keyboard we type on, which another can take the place of while our
// keys hold on to this one: a desktop portal whose user refused its remote
// desktop, or that made no session, gives way to another keyboard that works
// here (KDE's fake input, a kernel keyboard). Main thread.
class ReplaceableKeyboard final : public SymbolKeyboard {
public:
    explicit ReplaceableKeyboard(std::unique_ptr<SymbolKeyboard> keyboard);

    // Types on `next` from now on; hands back the keyboard it replaces, for
    // the caller to end once nothing of it runs.
    std::unique_ptr<SymbolKeyboard> replace(std::unique_ptr<SymbolKeyboard> next);

    bool available() const override { return m_keyboard->available(); }
    bool pressSymbol(std::uint32_t keysym, const std::set<Modifier>& modifiers) override
    {
        return m_keyboard->pressSymbol(keysym, modifiers);
    }
    bool reaches(std::uint32_t keysym) const override { return m_keyboard->reaches(keysym); }

private:
    std::unique_ptr<SymbolKeyboard> m_keyboard;
};

} // namespace zorvi
