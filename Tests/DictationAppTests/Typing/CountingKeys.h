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
        const bool sent = m_keys.paste(chord);
        // Looked at before the event loop turns again, in which the hold may end.
        m_spareKeysAtLastPaste = m_injector.holdsSpareKeys();
        return sent;
    }
    bool copy() override { return m_keys.copy(); }
    bool pressReturn(const std::set<Modifier>& modifiers) override { return m_keys.pressReturn(modifiers); }

    int pastes() const { return static_cast<int>(m_chords.size()); }
    const std::vector<PasteChord>& chords() const { return m_chords; }
    // Spare keys stood for a key of the chord right after the last paste.
    bool spareKeysAtLastPaste() const { return m_spareKeysAtLastPaste; }
    XTestKeyInjector& injector() { return m_injector; }

private:
    XTestKeyInjector m_injector;
    InjectorKeys m_keys;
    std::vector<PasteChord> m_chords {};
    bool m_spareKeysAtLastPaste {false};
};

} // namespace zorvi::test
