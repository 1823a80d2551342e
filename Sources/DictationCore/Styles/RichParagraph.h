#pragma once

#include "Styles/RichList.h"
#include "Styles/RichRun.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorvi {

// What a formatted snippet holds between two line feeds; no run holds a line feed.
struct RichParagraph {
    RichList list;
    std::vector<RichRun> runs;

    // Runs cut where the link changes: neighbours with the same address form
    // one group, every unlinked run is a group of its own.
    struct LinkGroup {
        std::optional<std::string> link;
        std::vector<RichRun> runs;
        bool operator==(const LinkGroup&) const = default;
    };

    // The runs' texts, joined.
    std::string text() const;
    std::vector<LinkGroup> linkGroups() const;
    // Adds a run in normal form: an empty one is dropped, one formatted like
    // the last run is merged into it.
    void append(RichRun run);

    bool operator==(const RichParagraph&) const = default;
};

} // namespace zorvi
