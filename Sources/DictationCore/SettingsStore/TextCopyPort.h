#pragma once

#include <string>

namespace zorvi {

// The clipboard as the settings windows' copy buttons use it: one plain text
// in place of whatever it held.
class TextCopyPort {
public:
    virtual ~TextCopyPort() = default;

    virtual void copy(const std::string& text) = 0;
};

} // namespace zorvi
