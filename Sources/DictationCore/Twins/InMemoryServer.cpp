/*
 * Parses the recorded text frames on demand, one entry per frame in sending order, and empties
 * both recordings together.
 */
#include "Twins/InMemoryServer.h"

#include <nlohmann/json.hpp>

namespace zorvi {

std::vector<Json> InMemoryServer::messages() const
{
    std::vector<Json> parsed;
    for (const Bytes& frame : m_frames)
        parsed.push_back(parseJson(textOf(frame)).value_or(Json {}));
    return parsed;
}

void InMemoryServer::clearSent()
{
    m_frames.clear();
    m_audio.clear();
}

} // namespace zorvi
