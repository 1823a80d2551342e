#pragma once

#include "Ports/KeyPresserPort.h"

namespace zorvi {

class SyntheticKeys;

// Presses Return in the focused application, with modifiers held: on X11 an
// event carries no flags of its own, so they are pressed as keys around it.
class KeyPresser final : public KeyPresserPort {
public:
    explicit KeyPresser(SyntheticKeys& keys);

    void pressReturn(const std::set<Modifier>& modifiers) override;

private:
    SyntheticKeys& m_keys;
};

} // namespace zorvi
