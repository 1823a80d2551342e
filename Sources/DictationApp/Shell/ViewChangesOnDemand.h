#pragma once

#include "ViewChanges/ViewChangesPort.h"

#include <functional>

namespace zorvi::app {

// The View Changes port the engine holds from launch: the window behind it
// is made by `make` on the first state that shows something, so a start that
// never uses it builds none of its views. A hidden state before then has
// nothing to hide. Main thread only.
class ViewChangesOnDemand final : public ViewChangesPort {
public:
    explicit ViewChangesOnDemand(std::function<ViewChangesPort&()> make);

    void show(const ViewChangesState& state) override;
    bool made() const { return m_window != nullptr; }

private:
    std::function<ViewChangesPort&()> m_make;
    ViewChangesPort* m_window {nullptr};
};

} // namespace zorvi::app
