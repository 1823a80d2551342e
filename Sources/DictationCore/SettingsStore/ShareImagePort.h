#pragma once

#include "Interface/Lang.h"
#include "Support/Bytes.h"

#include <optional>

namespace zorvi {

struct ShareCard;

// Draws a share card as the square picture that is shared.
class ShareImagePort {
public:
    virtual ~ShareImagePort() = default;

    // The card as PNG data, painted with the dark or light palette; none when
    // it cannot be drawn or encoded.
    virtual std::optional<Bytes> png(const ShareCard& card, Lang lang, bool dark) = 0;
    // Puts the card's picture on the clipboard in place of what was there;
    // false when it cannot be drawn.
    virtual bool copy(const ShareCard& card, Lang lang, bool dark) = 0;
};

} // namespace zorvi
