#pragma once

namespace zorvi {

// Reachability of the network.
class NetworkPort {
public:
    virtual ~NetworkPort() = default;

    virtual bool isOnline() const = 0;
};

} // namespace zorvi
