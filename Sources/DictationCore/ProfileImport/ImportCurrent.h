#pragma once

#include <string>
#include <vector>

namespace zorvi {

// What the account already holds, to tell new rows from known ones and to
// count the room left in each list.
struct ImportCurrent {
    // The term of every dictionary entry.
    std::vector<std::string> words;
    // The misheard side of every correction.
    std::vector<std::string> corrections;
    // The cue of every snippet.
    std::vector<std::string> snippets;

    bool operator==(const ImportCurrent&) const = default;
};

} // namespace zorvi
