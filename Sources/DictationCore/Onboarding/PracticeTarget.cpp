/*
 * Routes a dictation by the practice it started in. current() copies m_demo, the practice on
 * offer, into m_session; inserting, copying, reading ahead and watching then go to the wrapped
 * ports only while m_session is empty. livePractice compares the two, so text from a practice that
 * is no longer offered is dropped instead of typed elsewhere. Call current() at the start of each
 * dictation, before its text is delivered.
 */
#include "Onboarding/PracticeTarget.h"

#include <utility>

namespace zorvi {

PracticeTarget::PracticeTarget(std::shared_ptr<InserterPort> inserter, std::shared_ptr<FrontmostAppPort> frontmost,
    std::shared_ptr<CorrectionWatchPort> watcher)
    : m_inserter(std::move(inserter))
    , m_frontmost(std::move(frontmost))
    , m_watcher(std::move(watcher))
{ }

void PracticeTarget::setDemo(std::optional<PracticeDemo> demo)
{
    m_demo = demo;
    forgetSessionWhenIdle();
}

void PracticeTarget::setBusy(bool busy)
{
    m_busy = busy;
    forgetSessionWhenIdle();
}

void PracticeTarget::forgetSessionWhenIdle()
{
    // While busy, the session outlives a withdrawn offer, so late text does not reach the real
    // application. If the offer remains, the session stays until the next current() overwrites it.
    if (!m_demo && !m_busy)
        m_session.reset();
}

void PracticeTarget::handToPractice(const std::string& text)
{
    if (const auto practice = livePractice(); practice && m_onText)
        m_onText(*practice, text);
}

std::optional<PracticeDemo> PracticeTarget::livePractice() const
{
    // A session of personal with email now on offer is not live, just as when nothing is offered.
    if (m_session && m_session == m_demo)
        return m_session;
    return std::nullopt;
}

InsertOutcome PracticeTarget::insert(const std::string& text, InsertMode mode)
{
    if (!m_session)
        return m_inserter->insert(text, mode);
    handToPractice(text);
    // Reported even when the text was dropped or no m_onText is set.
    return InsertOutcome::inserted;
}

InsertOutcome PracticeTarget::insert(const std::string& text, InsertMode mode, const std::vector<std::string>& snippets)
{
    if (!m_session)
        return m_inserter->insert(text, mode, snippets);
    handToPractice(text);
    return InsertOutcome::inserted;
}

void PracticeTarget::copyToClipboard(const std::string& text)
{
    if (!m_session)
        m_inserter->copyToClipboard(text);
    else
        handToPractice(text);
}

void PracticeTarget::readAhead()
{
    if (!m_session)
        m_inserter->readAhead();
}

AppContext PracticeTarget::current()
{
    // Assigned before the check, so a session left from an earlier practice is cleared when
    // nothing is offered.
    m_session = m_demo;
    if (!m_demo)
        return m_frontmost->current();
    return AppContext {std::string(appId(*m_demo)), "", std::nullopt, true};
}

std::string PracticeTarget::currentAppId()
{
    if (!m_session)
        return m_frontmost->currentAppId();
    if (const auto practice = livePractice())
        return std::string(appId(*practice));
    return {};
}

// The practice field has no window of its own to compare.
std::optional<std::string> PracticeTarget::currentWindowId()
{
    if (!m_session)
        return m_frontmost->currentWindowId();
    return std::nullopt;
}

AppContext PracticeTarget::currentApplication()
{
    if (!m_session)
        return m_frontmost->currentApplication();
    AppContext now;
    if (const auto practice = livePractice()) {
        now.appId = appId(*practice);
        now.practice = true;
    }
    return now;
}

AppContext PracticeTarget::currentOutsidePractice()
{
    // Later calls go to the real ports although m_demo stays set, until current() runs again.
    m_session.reset();
    return m_frontmost->current();
}

void PracticeTarget::watch(const std::string& inserted, const AppContext& context)
{
    // No correction learning on practice text.
    if (!m_session && m_watcher)
        m_watcher->watch(inserted, context);
}

void PracticeTarget::stopWatching()
{
    // Forwarded during a practice too, so a watch begun before it can still be stopped.
    if (m_watcher)
        m_watcher->stopWatching();
}

} // namespace zorvi
