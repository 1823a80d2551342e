#include "Dictation/DictationController.h"

#include "Indicator/IndicatorState.h"
#include "Ports/FrontmostAppPort.h"
#include "Ports/InserterPort.h"
#include "Ports/KeyPresserPort.h"
#include "Ports/SpokenEnterSettingsPort.h"

namespace zorvi {

void DictationController::afterSpokenEnter(const SpokenEnter::Match& match)
{
    if (m_ports.spokenEnter->promptShown()) {
        m_ports.keyPresser->pressReturn({});
        show(IndicatorState::done(false));
        return;
    }
    // The first time ever, Return waits for the user's answer to the prompt.
    m_ports.spokenEnter->markPromptShown();
    m_pendingEnter = PendingEnter {match.trigger, m_context};
    showNotice(NoticeKind::pressEnterPrompt);
}

void DictationController::answerPressEnter(bool keepOn)
{
    if (!m_pendingEnter)
        return;
    const PendingEnter pending = std::move(*m_pendingEnter);
    m_pendingEnter.reset();
    m_ports.spokenEnter->answerPrompt(keepOn);
    show(IndicatorState::hidden());
    // The user has moved on to another application: only the choice is stored.
    if (!m_ports.frontmost->stillShows(pending.context))
        return;
    if (keepOn) {
        m_ports.keyPresser->pressReturn({});
    } else {
        m_ports.inserter->insert(" " + pending.trigger, InsertMode::paste);
    }
}

void DictationController::pressEnter(const std::set<Modifier>& extraModifiers)
{
    m_ports.keyPresser->pressReturn(extraModifiers);
}

} // namespace zorvi
