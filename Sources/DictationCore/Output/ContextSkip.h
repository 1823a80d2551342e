#pragma once

namespace zorvi {

// Why the focused field is not read, in the order the rules are tried.
enum class ContextSkip {
    unknownApp,
    ownApp,
    noSkipList,
    skipListed,
    secure,
    numeric,
    urlBar,
};

} // namespace zorvi
