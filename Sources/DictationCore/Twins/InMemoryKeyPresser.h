#pragma once

#include "Ports/KeyPresserPort.h"

#include <vector>

namespace zorvi {

// A key presser that keeps the modifiers of every Return it was asked to press.
class InMemoryKeyPresser final : public KeyPresserPort {
public:
    void pressReturn(const std::set<Modifier>& modifiers) override { m_presses.push_back(modifiers); }

    const std::vector<std::set<Modifier>>& presses() const { return m_presses; }

private:
    std::vector<std::set<Modifier>> m_presses {};
};

} // namespace zorvi
