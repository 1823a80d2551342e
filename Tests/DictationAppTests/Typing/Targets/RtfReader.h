#pragma once

#include <string>
#include <string_view>
#include <vector>

// What a rich-text field of the test desktop takes from RTF on the clipboard:
// paragraphs with their direction, and runs of bold, italic and linked text.
// Reads the common subset that word processors exchange: groups, \b, \i,
// \par, \pard, \rtlpar, \ltrpar, \tab, \line, \uN with its fallback, \'hh,
// HYPERLINK fields; font and colour tables and unknown destinations are skipped.
namespace RtfReader {

struct Run {
    std::string text;
    bool bold {false};
    bool italic {false};
    std::string link;
};

struct Paragraph {
    bool rightToLeft {false};
    std::vector<Run> runs;
};

std::vector<Paragraph> read(std::string_view rtf);

} // namespace RtfReader
