/*
 * Fills a comparison and computes its word diff from the stored texts.
 */
#include "Indicator/ViewChanges.h"

#include "Indicator/ChangeDiff.h"

#include <utility>

namespace zorvi {

// The diff reads through `this->` because the parameters of the same names are already moved from.
ViewChanges::ViewChanges(std::string original, std::string rewritten, Origin origin, std::vector<std::string> missing)
    : original(std::move(original))
    , rewritten(std::move(rewritten))
    , origin(std::move(origin))
    , missing(std::move(missing))
    , spans(ChangeDiff::words(this->original, this->rewritten))
{ }

} // namespace zorvi
