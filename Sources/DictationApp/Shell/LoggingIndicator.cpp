/*
 * Keeps the latest indicator state and logs the notice in it, if it has one. An offered notice is
 * wrapped in a state and takes the same path through show.
 */
#include "Shell/LoggingIndicator.h"

#include "Interface/NoticeCopy.h"
#include "Notices/NoticeKind.h"

#include <string>

namespace zorvi::app {

LoggingIndicator::LoggingIndicator(Diagnostics diagnostics)
    : m_diagnostics(std::move(diagnostics))
{ }

void LoggingIndicator::show(const IndicatorState& state)
{
    if (const Notice* notice = state.shownNotice()) {
        m_diagnostics.log("indicator: " + std::string(toRaw(notice->kind())) + ": "
            + NoticeCopy::text(*notice, Lang::en));
    }
    // A state without a notice is kept as well and replaces the one before.
    m_current = state;
}

} // namespace zorvi::app

namespace zorvi::app {

bool LoggingIndicator::offer(const Notice& notice, const NoticePolicy&)
{
    show(IndicatorState::notice(notice));
    return true;
}

} // namespace zorvi::app
