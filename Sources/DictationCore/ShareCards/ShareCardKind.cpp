/*
 * Reduces a card's payload to its tag by visiting the variant. There is no catch-all lambda, so a
 * new payload alternative does not compile until it is given a tag here.
 */
#include "ShareCards/ShareCardKind.h"

#include "Support/Overloaded.h"

namespace zorvi {

ShareCardTag ShareCardKind::tag() const
{
    return std::visit(Overloaded {
                          [](const MonthWords&) { return ShareCardTag::monthWords; },
                          [](const Saved&) { return ShareCardTag::timeSaved; },
                          [](const Streak&) { return ShareCardTag::streak; },
                          [](const Voice&) { return ShareCardTag::voiceProfile; },
                          [](const Reached&) { return ShareCardTag::milestone; },
                      },
        payload);
}

} // namespace zorvi
