/*
 * Derives the log's wording from whether a version is waiting.
 */
#include "Updates/UpdateStatus.h"

namespace zorvi {

std::string UpdateStatus::logText() const
{
    return m_readyVersion ? "ready " + *m_readyVersion : std::string("up-to-date");
}

} // namespace zorvi
