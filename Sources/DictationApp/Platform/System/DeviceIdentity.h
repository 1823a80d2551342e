#pragma once

#include <string>

namespace zorvi::app {

// This device's identifier towards the service.
namespace DeviceIdentity {

// The preference "deviceId" of the standard preferences when it is valid,
// otherwise a new lower-case UUID stored there. Fixed for the life of the
// process; safe from any thread.
const std::string& id();

} // namespace DeviceIdentity

} // namespace zorvi::app
