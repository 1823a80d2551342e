#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zorvi {

// The first thing in a piece of path data that could not be drawn. What comes
// after it is still drawn where it can be.
struct GlyphPathProblem {
    enum class Kind {
        // A letter that is no command; the numbers after it are skipped up to
        // the next command.
        unknownCommand,
        // Fewer numbers than the command takes before the next command or the
        // end; the command is dropped.
        missingArguments,
        // Numbers after a close command, which takes none; they are skipped.
        strayNumbers,
        // A point too large to hold; that one command is dropped.
        outOfRange,
    };

    Kind kind {Kind::unknownCommand};
    // The command concerned, as written.
    std::string command;
    // The index of the token where the command starts (its letter, or its
    // first number when it repeats the previous command).
    std::size_t token {0};

    // A line for the log, naming the path data.
    std::string describe(std::string_view pathData) const;

    bool operator==(const GlyphPathProblem&) const = default;
};

} // namespace zorvi
