#include "Settings/DeleteConfirmation.h"

#include "Text/Unicode.h"

namespace zorvi::DeleteConfirmation {

bool isConfirmed(std::string_view typed)
{
    return Unicode::trimWhitespaceAndNewlines(typed) == word;
}

} // namespace zorvi::DeleteConfirmation
