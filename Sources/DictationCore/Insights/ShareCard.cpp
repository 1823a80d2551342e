/*
 * Builds a card's two share addresses: X takes the text and the deck's link separately, while
 * LinkedIn takes one text with the link appended after a space.
 */
#include "Insights/ShareCard.h"

#include "Insights/ShareDeck.h"
#include "Insights/ShareLinks.h"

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
