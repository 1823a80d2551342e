/*
 * Gives recorded frames back as parsed JSON and empties the records of frames and audio.
 */
#include "Engine/InMemoryServer.h"

#include <string_view>

namespace zorvi {

std::vector<Json> InMemoryServer::messages() const
{
    std::vector<Json> parsed;
    for (const Bytes& frame : m_frames) {
        const std::string_view text(reinterpret_cast<const char*>(frame.data()), frame.size());
        // A frame that does not parse still adds a default value, so positions match those in
        // m_frames.
        parsed.push_back(parseJson(text).value_or(Json {}));
    }
    return parsed;
}

void InMemoryServer::clearSent()
{
    m_frames.clear();
    m_audio.clear();
}

} // namespace zorvi
