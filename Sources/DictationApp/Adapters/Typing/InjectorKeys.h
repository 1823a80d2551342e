#pragma once

#include "Adapters/Typing/SyntheticKeys.h"

#include <QTimer>

#include <chrono>

namespace zorvi {

class XTestKeyInjector;

// Our key strokes through the X test extension, each recorded as our own.
// Spare keys bound to symbols the layout lacks are given back a while after
// the last stroke, once the target has surely read the map it needed.
class InjectorKeys final : public SyntheticKeys {
public:
    static constexpr std::chrono::milliseconds spareKeyHold {1000};

    explicit InjectorKeys(XTestKeyInjector& injector);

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
