#pragma once

#include "Adapters/Typing/InjectorKeys.h"
#include "KeyTap/InjectedKeys.h"
#include "Platform/X11/XTestKeyInjector.h"

#include <chrono>
#include <memory>
#include <vector>

namespace zorvi::test {

// The application's own key strokes, counted, with the chord of each paste.
class CountingKeys final : public SyntheticKeys {
public:
    // `record` is shared with a key tap that is to skip these strokes.
    explicit CountingKeys(std::chrono::milliseconds spareKeyHold = InjectorKeys::spareKeyHold,
        std::shared_ptr<InjectedKeys> record = std::make_shared<InjectedKeys>())
        : m_injector(std::move(record))
        , m_keys(m_injector, spareKeyHold)
    { }

    bool available() const override { return m_keys.available(); }
    bool paste(PasteChord chord) override
    {
        m_chords.push_back(chord);
        return m_keys.paste(chord);
    }
    bool copy() override { return m_keys.copy(); }
    bool pressReturn(const std::set<Modifier>& modifiers) override { return m_keys.pressReturn(modifiers); }

    int pastes() const { return static_cast<int>(m_chords.size()); }
    const std::vector<PasteChord>& chords() const { return m_chords; }
    XTestKeyInjector& injector() { return m_injector; }

private:
    XTestKeyInjector m_injector;
    InjectorKeys m_keys;
    std::vector<PasteChord> m_chords {};
};

} // namespace zorvi::test
