#pragma once

#include "Adapters/Typing/SyntheticKeys.h"

#include <QTimer>

#include <chrono>

namespace zorvi {

class XTestKeyInjector;

// Our key strokes through the X test extension, each recorded as our own.
// Spare keys bound to symbols the layout lacks are given back a while after
// the last stroke: never at once, since the target reads the changed map
// only when it handles the key, and not after every paste either, since each
// change of the map makes every application on the display read it again.
class InjectorKeys final : public SyntheticKeys {
public:
    static constexpr std::chrono::milliseconds spareKeyHold {60'000};

    explicit InjectorKeys(XTestKeyInjector& injector, std::chrono::milliseconds hold = spareKeyHold);

    bool available() const override;
    bool paste(PasteChord chord) override;
    bool copy() override;
    bool pressReturn(const std::set<Modifier>& modifiers) override;

private:
    bool afterStroke(bool sent);

    XTestKeyInjector& m_injector;
    QTimer m_releaseSpareKeys {};
};

} // namespace zorvi
