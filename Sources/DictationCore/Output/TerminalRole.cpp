#include "Output/TerminalRole.h"

namespace zorvi::TerminalRole {

const Terminals::Entry* entry(const Terminals::Entry* known, std::string_view role)
{
    if (known)
        return known;
    return role == name ? &unknownProgram : nullptr;
}

} // namespace zorvi::TerminalRole
