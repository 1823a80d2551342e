#pragma once

#include "Adapters/Typing/SyntheticKeys.h"

namespace zorvi {

class XTestKeyInjector;

// Our key strokes through the X test extension, each recorded as our own.
class InjectorKeys final : public SyntheticKeys {
public:
    explicit InjectorKeys(XTestKeyInjector& injector);

    bool paste() override;
    bool copy() override;
    bool pressReturn(const std::set<Modifier>& modifiers) override;

private:
    XTestKeyInjector& m_injector;
};

} // namespace zorvi
