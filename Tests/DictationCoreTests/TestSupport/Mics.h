#pragma once

#include "Audio/MicDevice.h"

#include <string>

namespace zorvi::fixtures {

// A microphone with the given name; its id is "id-<name>" unless given.
inline MicDevice mic(std::string name, std::string id = {})
{
    return MicDevice {id.empty() ? "id-" + name : std::move(id), std::move(name)};
}

} // namespace zorvi::fixtures
