/*
 * Turns an action of the View Changes window into the event that command mode handles, through a
 * visitor that keeps no state; only a transform carries data, its id, across.
 */
#include "Command/ViewChangesCommand.h"

namespace zorvi {

CommandEvent commandEventFor(const ViewChangesAction& action)
{
    struct Translate {
        CommandEvent operator()(const ViewChangesAction::Transform& transform) const
        {
            return CommandEvent {CommandEvent::Transform {transform.id}};
        }
        CommandEvent operator()(const ViewChangesAction::Accept&) const { return CommandEvent {CommandEvent::Replace {}}; }
        CommandEvent operator()(const ViewChangesAction::Undo&) const { return CommandEvent {CommandEvent::Cancel {}}; }
        CommandEvent operator()(const ViewChangesAction::Copy&) const { return CommandEvent {CommandEvent::Copy {}}; }
        CommandEvent operator()(const ViewChangesAction::Retry&) const { return CommandEvent {CommandEvent::Retry {}}; }
        CommandEvent operator()(const ViewChangesAction::Close&) const { return CommandEvent {CommandEvent::Cancel {}}; }
    };
    // The visitor has no catch-all overload, so an action added to the variant fails to compile
    // until it is given an event here.
    return std::visit(Translate {}, action.value);
}

} // namespace zorvi
