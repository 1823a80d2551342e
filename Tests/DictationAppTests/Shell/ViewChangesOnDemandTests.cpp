#include "Shell/ViewChangesOnDemand.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorvi::app {
namespace {

struct RecordingWindow final : ViewChangesPort {
    void show(const ViewChangesState& state) override { shown.push_back(state); }
    std::vector<ViewChangesState> shown;
};

const ViewChangesState hidden {ViewChangesState::Hidden {}};
const ViewChangesState working {ViewChangesState::Working {{ViewChanges::Origin::Command {"shorter"}}}};
const ViewChangesState failed {ViewChangesState::Failed {"shorter"}};

// The window is made once, by the first state that shows something, and from
// then on hears every state, hidden ones too.
TEST(ViewChangesOnDemandTest, makesTheWindowOnceOnTheFirstStateThatShows)
{
    RecordingWindow window;
    int made = 0;
    ViewChangesOnDemand port([&]() -> ViewChangesPort& {
        ++made;
        return window;
    });

    port.show(hidden);
    port.show(hidden);
    EXPECT_EQ(made, 0) << "nothing to hide before a window exists";
    EXPECT_FALSE(port.made());

    port.show(working);
    port.show(hidden);
    port.show(failed);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(port.made());
    EXPECT_EQ(window.shown, (std::vector<ViewChangesState> {working, hidden, failed}));
}

} // namespace
} // namespace zorvi::app
