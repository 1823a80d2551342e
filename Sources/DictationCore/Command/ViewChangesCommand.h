#pragma once

#include "Command/CommandEvent.h"
#include "ViewChanges/ViewChangesAction.h"

namespace zorvi {

// What a button or key of the View Changes window asks of command mode while
// it shows a command's result: accept replaces the text, undo and close
// cancel, and the rest keep their meaning.
CommandEvent commandEventFor(const ViewChangesAction& action);

} // namespace zorvi
