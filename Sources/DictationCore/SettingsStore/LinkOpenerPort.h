#pragma once

#include <string>

namespace zorvi {

// Opens a web address in the user's browser.
class LinkOpenerPort {
public:
    virtual ~LinkOpenerPort() = default;

    // False when no browser took the address.
    virtual bool open(const std::string& url) = 0;
};

} // namespace zorvi
