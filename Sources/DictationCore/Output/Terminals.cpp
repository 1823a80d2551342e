#include "Output/Terminals.h"

#include "Text/Unicode.h"

#include <algorithm>

namespace zorvi::Terminals {

const Entry* find(std::initializer_list<std::string_view> names)
{
    for (std::string_view name : names) {
        if (name.empty())
            continue;
        const std::string folded = Unicode::lowercased(name);
        const auto* found
            = std::find_if(table.begin(), table.end(), [&](const Entry& entry) { return entry.id == folded; });
        if (found != table.end())
            return found;
    }
    return nullptr;
}

PasteChord pasteChord(std::initializer_list<std::string_view> names)
{
    const Entry* entry = find(names);
    return entry ? entry->chord : PasteChord::controlV;
}

} // namespace zorvi::Terminals
