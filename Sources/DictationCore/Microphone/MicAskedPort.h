#pragma once

#include <string>
#include <vector>

namespace zorvi {

// The identifiers of devices the user was already offered, oldest first.
class MicAskedPort {
public:
    virtual ~MicAskedPort() = default;
    virtual std::vector<std::string> load() = 0;
    virtual void save(const std::vector<std::string>& ids) = 0;
};

} // namespace zorvi
