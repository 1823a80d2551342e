/*
 * Holds a text and its rewrite with the word diff between them, computed at construction. Each
 * column is that one diff filtered, so unchanged spans appear in both.
 */
#include "ViewChanges/ViewChanges.h"

#include "ViewChanges/ChangeDiff.h"

#include <algorithm>
#include <utility>

namespace zorvi {

// spans is declared after both texts and so initialised last; this-> reaches the members, since
// the parameters of the same names are already moved from.
ViewChanges::ViewChanges(std::string original, std::string rewritten, Origin origin, std::vector<std::string> missing)
    : original(std::move(original))
    , rewritten(std::move(rewritten))
    , origin(std::move(origin))
    , missing(std::move(missing))
    , spans(ChangeDiff::words(this->original, this->rewritten))
{ }

namespace {

std::vector<ChangeSpan> without(const std::vector<ChangeSpan>& spans, ChangeSpan::Kind kind)
{
    std::vector<ChangeSpan> kept;
    std::ranges::copy_if(spans, std::back_inserter(kept), [&](const ChangeSpan& span) { return span.kind != kind; });
    return kept;
}

} // namespace

bool ViewChanges::looksGood() const
{
    return ChangeDiff::isUnchanged(original, rewritten);
}

std::vector<ChangeSpan> ViewChanges::originalSpans() const
{
    return without(spans, ChangeSpan::Kind::added);
}

std::vector<ChangeSpan> ViewChanges::rewrittenSpans() const
{
    return without(spans, ChangeSpan::Kind::removed);
}

} // namespace zorvi
