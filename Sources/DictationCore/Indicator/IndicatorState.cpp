/*
 * Answers questions about a state from its kind or payload.
 */
#include "Indicator/IndicatorState.h"

namespace zorvi {

bool IndicatorState::quick() const
{
    // Null unless the payload is a bool, which only the done factory stores.
    const auto* quick = std::get_if<bool>(&m_payload);
    return quick && *quick;
}

bool IndicatorState::isRecording() const
{
    switch (m_kind) {
    case Kind::warning:
    case Kind::listening:
    case Kind::listeningLocked:
    case Kind::listeningLockedWarning:
    case Kind::command:
        return true;
    default:
        return false;
    }
}

} // namespace zorvi
