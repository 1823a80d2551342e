#pragma once

#include "ShareCards/ShareCardKind.h"

#include <string>

namespace zorvi {

// One square picture card to share: the big figure, the line under it, the
// text posted with the picture and the file name the picture is saved under.
struct ShareCard {
    ShareCardKind kind;
    // May carry isolate marks, so that an Arabic figure keeps its order.
    std::string value;
    std::string label;
    // Plain text: the cards a deck builds carry no directional marks here.
    std::string shareText;
    std::string fileName;

    // The post composer of X carrying the text and the product's address.
    std::string xURL() const;
    // LinkedIn's share page carrying the text followed by the product's address.
    std::string linkedInURL() const;

    bool operator==(const ShareCard&) const = default;
};

} // namespace zorvi
