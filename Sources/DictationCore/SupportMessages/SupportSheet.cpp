/*
 * Drives one support message from editing through sending to sent or failed. Text and phase
 * changes call the owner's change action, and whether sending is possible is worked out afresh
 * from the current text and phase. A failed send can be repeated as it is or after an edit; a sent
 * one cannot.
 */
#include "SupportMessages/SupportSheet.h"

#include "SupportMessages/SupportPort.h"
#include "Text/Unicode.h"

namespace zorvi {

SupportSheet::SupportSheet(SupportEntry entry, SupportPort& port)
    : m_entry(entry)
    , m_port(port)
{ }

void SupportSheet::changed() const
{
    if (m_onChange)
        m_onChange();
}

// Phases compare with their contents, so a failure with a different answer still counts as a
// change.
void SupportSheet::setPhase(Phase phase)
{
    if (phase == m_phase)
        return;
    m_phase = phase;
    changed();
}

bool SupportSheet::isBusy() const
{
    return std::holds_alternative<Sending>(m_phase) || std::holds_alternative<Sent>(m_phase);
}

void SupportSheet::setText(std::string text)
{
    if (text == m_text)
        return;
    m_text = std::move(text);
    if (std::holds_alternative<Failed>(m_phase))
        setPhase(Editing {});
    changed();
}

std::size_t SupportSheet::length() const
{
    return Unicode::utf16Length(Unicode::trimWhitespaceAndNewlines(m_text));
}

// A blank text is refused too, but as `empty`, so it is not reported as over the limit.
bool SupportSheet::isOverLimit() const
{
    const auto made = SupportMessage::make(kindOf(m_entry), m_text);
    const auto* refusal = std::get_if<SupportRefusal>(&made);
    return refusal && *refusal == SupportRefusal::tooLong;
}

bool SupportSheet::canSend() const
{
    return !isBusy() && std::holds_alternative<SupportMessage>(SupportMessage::make(kindOf(m_entry), m_text));
}

void SupportSheet::send()
{
    auto made = SupportMessage::make(kindOf(m_entry), m_text);
    const auto* message = std::get_if<SupportMessage>(&made);
    if (!message || isBusy())
        return;
    // Set before the port is called: the completion ignores answers outside `Sending`, so one
    // arriving during the call would otherwise be lost. The same test drops a second answer.
    setPhase(Sending {});
    m_port.send(*message, m_alive.weakly([this](SupportAnswer answer) {
        if (!std::holds_alternative<Sending>(m_phase))
            return;
        if (answer == SupportAnswer::sent)
            setPhase(Sent {});
        else
            setPhase(Failed {answer});
    }));
}

} // namespace zorvi
