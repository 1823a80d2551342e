#pragma once

#include <string>

namespace zorvi {

// Per account: an export was asked for and the user has not seen it ready yet.
// Kept across launches so that the background watch picks it up again.
class ExportRequestFlagStore {
public:
    virtual ~ExportRequestFlagStore() = default;

    virtual bool isSet(const std::string& account) const = 0;
    virtual void set(const std::string& account, bool value) = 0;
};

} // namespace zorvi
