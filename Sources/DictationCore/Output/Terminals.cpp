/*
 * Narrows a PasteKeys lookup to terminals: a program of another kind gives null, like no match.
 */
#include "Output/Terminals.h"

namespace zorvi::Terminals {

const PasteKeys::Program* find(std::initializer_list<std::string_view> names)
{
    const PasteKeys::Program* program = PasteKeys::find(names);
    return program && program->kind == PasteKeys::Kind::terminal ? program : nullptr;
}

} // namespace zorvi::Terminals
