/*
 * Checks the mapping from each button of the changes window to the command event it triggers, by
 * comparing whole events so that a transform's id must survive as well.
 */
#include "Command/ViewChangesCommand.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zorvi {
namespace {

// Undo and close must both cancel: neither may replace the user's text.
TEST(ViewChangesCommand, EachWindowActionReachesCommandModeAsItsEvent)
{
    const std::vector<std::pair<ViewChangesAction, CommandEvent>> table {
        {{ViewChangesAction::Accept {}}, {CommandEvent::Replace {}}},
        {{ViewChangesAction::Undo {}}, {CommandEvent::Cancel {}}},
        {{ViewChangesAction::Close {}}, {CommandEvent::Cancel {}}},
        {{ViewChangesAction::Copy {}}, {CommandEvent::Copy {}}},
        {{ViewChangesAction::Retry {}}, {CommandEvent::Retry {}}},
        {{ViewChangesAction::Transform {"formal"}}, {CommandEvent::Transform {"formal"}}},
    };
    for (const auto& [action, event] : table)
        EXPECT_EQ(commandEventFor(action), event) << action.value.index();
}

} // namespace
} // namespace zorvi
