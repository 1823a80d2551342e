/*
 * Forwards the id check, so a change to HistoryQuery::isSafeId applies here too.
 */
#include "Ports/ResultDetails.h"

#include "History/HistoryQuery.h"

namespace zorvi {

bool ResultDetails::isHistoryId(std::string_view text)
{
    return HistoryQuery::isSafeId(text);
}

} // namespace zorvi
