/*
 * Passes states on to a port made at the first one that is not hidden.
 */
#include "Shell/ViewChangesOnDemand.h"

#include <utility>
#include <variant>

namespace zorvi::app {

ViewChangesOnDemand::ViewChangesOnDemand(std::function<ViewChangesPort&()> make)
    : m_make(std::move(make))
{ }

void ViewChangesOnDemand::show(const ViewChangesState& state)
{
    if (!m_window) {
        if (std::holds_alternative<ViewChangesState::Hidden>(state.value))
            return;
        // Only a pointer is kept: the object must outlive this one.
        m_window = &m_make();
    }
    m_window->show(state);
}

} // namespace zorvi::app
