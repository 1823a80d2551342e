/*
 * Builds a card's two posting links: X takes the address as its own parameter, LinkedIn at the end
 * of the text.
 */
#include "ShareCards/ShareCard.h"

#include "ShareCards/ShareDeck.h"
#include "ShareCards/ShareLinks.h"

namespace zorvi {

std::string ShareCard::xURL() const
{
    return ShareLinks::x(shareText, ShareDeck::shareLink);
}

std::string ShareCard::linkedInURL() const
{
    return ShareLinks::linkedIn(shareText + " " + std::string(ShareDeck::shareLink));
}

} // namespace zorvi
