#pragma once

#include "Adapters/Typing/InjectorKeys.h"
#include "KeyTap/InjectedKeys.h"
#include "Platform/XTestKeyInjector.h"

#include <memory>

namespace zorvi::test {

// The application's own key strokes, counted.
class CountingKeys final : public SyntheticKeys {
public:
    bool paste() override
    {
        ++m_pastes;
        return m_keys.paste();
    }
    bool copy() override { return m_keys.copy(); }
    bool pressReturn(const std::set<Modifier>& modifiers) override { return m_keys.pressReturn(modifiers); }

    int pastes() const { return m_pastes; }

private:
    XTestKeyInjector m_injector {std::make_shared<InjectedKeys>()};
    InjectorKeys m_keys {m_injector};
    int m_pastes {0};
};

} // namespace zorvi::test
