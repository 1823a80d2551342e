#pragma once

#include "Ports/KeyPresserPort.h"

namespace zorvi {

// Presses no key. The default wherever none is given.
class NoKeyPresser final : public KeyPresserPort {
public:
    void pressReturn(const std::set<Modifier>&) override { }
};

} // namespace zorvi
