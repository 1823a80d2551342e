#pragma once

namespace zorvi {

enum class ReplaceOutcome {
    replaced, // the new text is in the field
    copied, // it could only be put on the clipboard
};

} // namespace zorvi
