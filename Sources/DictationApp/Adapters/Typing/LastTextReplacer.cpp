#include "Adapters/Typing/LastTextReplacer.h"

#include "Adapters/Typing/EventPump.h"
#include "Adapters/Typing/LearningProbe.h"
#include "Adapters/Typing/TextInserter.h"
#include "Platform/Accessibility/AccessibleCalls.h"
#include "Text/Unicode.h"

#include <QThreadPool>

#include <memory>

namespace zorvi {

namespace {

// `step` with the usual time-out, and when it came to nothing while a call
// of it went unanswered, once more with the patient one: a field busy for a
// moment is not one that changed.
template <typename Step> auto patiently(const Step& step)
{
    const std::uint64_t unanswered = AccessibleCalls::unanswered();
    auto outcome = step(AtSpi::defaultTimeout);
    if (!outcome && AccessibleCalls::unanswered() != unanswered)
        outcome = step(InPlaceReplacer::patientTimeout);
    return outcome;
}

// How long a replacement waits for the look at the field the text landed in:
// a few patient reads beyond the usual ones.
constexpr std::chrono::milliseconds lookLimit {5000};

} // namespace

LastTextReplacer::LastTextReplacer(TextInserter& inserter)
    : m_inserter(inserter)
{ }

void LastTextReplacer::remember(const std::string& inserted)
{
    ++m_generation;
    m_element.reset();
    m_text = inserted;
    m_target.reset();
    m_ownField.reset();
    m_inOwnWindow = OwnField::keyboardIsOurs();
    if (m_inOwnWindow) {
        // Typed in this process, and found there: no look over the bus.
        m_looking = {};
        if (auto field = OwnField::focused(); field && field->endsAtCursor(inserted))
            m_ownField = std::move(field);
        return;
    }
    auto landing = std::make_shared<std::promise<Landing>>();
    m_looking = landing->get_future().share();
    QThreadPool::globalInstance()->start([landing, inserted] { landing->set_value(look(inserted)); });
}

LastTextReplacer::Landing LastTextReplacer::look(const std::string& inserted)
{
    Landing found;
    found.element = patiently([](std::chrono::milliseconds timeout) { return LearningProbe::focusedElement(timeout); });
    if (found.element)
        found.target = patiently(
            [&inserted](std::chrono::milliseconds timeout) { return InPlaceReplacer::locate(inserted, timeout); });
    return found;
}

void LastTextReplacer::settle()
{
    while (m_looking.valid()) {
        const std::int64_t generation = m_generation;
        const std::shared_future<Landing> looking = m_looking;
        const bool ended = EventPump::runUntil(
            [&looking] { return looking.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, lookLimit);
        // A dictation that landed meanwhile started a look of its own, the one to wait for now.
        if (m_generation != generation)
            continue;
        m_looking = {};
        if (ended) {
            m_element = looking.get().element;
            m_target = looking.get().target;
        }
    }
}

void LastTextReplacer::forget()
{
    ++m_generation;
    m_element.reset();
    m_text.reset();
    m_target.reset();
    m_inOwnWindow = false;
    m_ownField.reset();
}

std::optional<InPlaceReplacer::Target> LastTextReplacer::resolveTarget(std::chrono::milliseconds timeout)
{
    if (!m_element || !m_text)
        return std::nullopt;
    const auto focused = LearningProbe::focusedElement(timeout);
    if (!focused || *focused != *m_element)
        return std::nullopt;
    const AtSpi::Call call(timeout);
    // The stored target holds while the caret stands right after an unchanged text.
    if (m_target && m_target->element == *m_element && m_target->text == *m_text
        && InPlaceReplacer::verify(m_target->element, m_target->range, m_target->text)
        && InPlaceReplacer::selectedRange(m_target->element) == TextRange {m_target->range.end(), 0})
        return m_target;
    auto located = InPlaceReplacer::locate(*m_text, timeout);
    if (located && located->element == *m_element) {
        m_target = located;
        return located;
    }
    m_target.reset();
    return std::nullopt;
}

ReplaceOutcome LastTextReplacer::replaceLast(const std::string& with)
{
    if (m_inOwnWindow)
        return replaceInOwnField(with);
    // A window of ours has the keys now, not the field the text went into;
    // a search from here would wait on our own answers.
    if (OwnField::keyboardIsOurs())
        return copy(with);
    const std::int64_t generation = m_generation;
    settle();
    // The text to replace is no longer the last one: a newer dictation landed while the field was looked at.
    if (m_generation != generation)
        return copy(with);
    const auto target = patiently([this](std::chrono::milliseconds timeout) { return resolveTarget(timeout); });
    if (!target)
        return copy(with);
    if (auto replaced = patiently([&](std::chrono::milliseconds timeout) {
            return InPlaceReplacer::replaceViaAccessibility(*target, with, timeout);
        })) {
        replaced->element.setSelectedRange({replaced->range.end(), 0});
        m_target = replaced;
        m_text = with;
        return ReplaceOutcome::replaced;
    }
    if (!patiently([&](std::chrono::milliseconds timeout) { return readyToPaste(*target, timeout); }))
        return copy(with);
    switch (InPlaceReplacer::pasteOver(m_inserter, *target, with, [&] { return m_generation != generation; })) {
    case InPlaceReplacer::PasteLanding::landed:
        m_target = InPlaceReplacer::Target {
            target->element, {target->range.location, static_cast<std::int64_t>(Unicode::utf16Length(with))}, with};
        m_text = with;
        return ReplaceOutcome::replaced;
    case InPlaceReplacer::PasteLanding::abandoned:
        // A newer dictation owns the field now; the clipboard stays as the paste left it.
        return ReplaceOutcome::copied;
    case InPlaceReplacer::PasteLanding::timedOut:
        m_inserter.diagnostics().log("replacer: pasted text not found in the field, copied instead");
        break;
    case InPlaceReplacer::PasteLanding::notPosted:
        break;
    }
    return copy(with);
}

bool LastTextReplacer::readyToPaste(const InPlaceReplacer::Target& target, std::chrono::milliseconds timeout) const
{
    const auto focused = LearningProbe::focusedElement(timeout);
    if (!focused || *focused != target.element)
        return false;
    const AtSpi::Call call(timeout);
    return InPlaceReplacer::verify(target.element, target.range, target.text) && InPlaceReplacer::select(target);
}

ReplaceOutcome LastTextReplacer::replaceInOwnField(const std::string& with)
{
    // The field keeps the keyboard and the text as it was typed, else the new version is copied.
    if (!m_ownField || !m_text || !m_ownField->hasKeyboard() || !m_ownField->replaceBeforeCursor(*m_text, with))
        return copy(with);
    m_text = with;
    return ReplaceOutcome::replaced;
}

ReplaceOutcome LastTextReplacer::copy(const std::string& text)
{
    m_inserter.copyToClipboard(text);
    return ReplaceOutcome::copied;
}

} // namespace zorvi
