#include "Output/TerminalRole.h"

namespace zorvi::TerminalRole {

const PasteKeys::Program* entry(const PasteKeys::Program* known, std::string_view role)
{
    if (known)
        return known;
    return role == name ? &unknownProgram : nullptr;
}

} // namespace zorvi::TerminalRole
