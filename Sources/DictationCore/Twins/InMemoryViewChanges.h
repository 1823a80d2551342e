#pragma once

#include "ViewChanges/ViewChangesPort.h"

#include <vector>

namespace zorvi {

// A View Changes window that keeps every state it was asked to show, in order.
class InMemoryViewChanges final : public ViewChangesPort {
public:
    void show(const ViewChangesState& state) override { m_states.push_back(state); }

    const std::vector<ViewChangesState>& states() const { return m_states; }
    // What the window shows now: hidden until something was shown.
    ViewChangesState current() const { return m_states.empty() ? ViewChangesState {} : m_states.back(); }
    void clear() { m_states.clear(); }

private:
    std::vector<ViewChangesState> m_states {};
};

} // namespace zorvi
