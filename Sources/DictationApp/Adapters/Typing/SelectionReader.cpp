/*
 * Reads the selection or the whole text of the focused field, remembers where it stood, and later
 * puts other text in its place. `read` and `readField` set `m_target`, and `replace` uses it up;
 * without one it only copies. A selection the bus does not give may be fetched with the copy keys,
 * which borrows the clipboard and restores it. Replacing goes from a direct edit, through a check
 * for an edit that landed late, to a paste, and ends at the clipboard if none of them succeeds.
 */
#include "Adapters/Typing/SelectionReader.h"

#include "Adapters/Typing/EventPump.h"
#include "Adapters/Typing/LearningProbe.h"
#include "Adapters/Typing/OwnField.h"
#include "Adapters/Typing/Patience.h"
#include "Adapters/Typing/SyntheticKeys.h"
#include "Adapters/Typing/TextInserter.h"
#include "Output/SelectionPolicy.h"
#include "Platform/Clipboard/SystemClipboard.h"
#include "Text/Unicode.h"

#include <QDeadlineTimer>

namespace zorvi {

namespace {

// How long the copy fallback waits for the application's answer, and how
// long a late answer is still undone afterwards.
constexpr std::chrono::milliseconds copyWait {300};
constexpr std::chrono::milliseconds copyPoll {20};
// Starts when `copyWait` has run out, so a late copy is undone until about 300 + 1000 = 1300 ms
// after the keys went out.
constexpr std::chrono::milliseconds lateCopyWindow {1000};
constexpr std::chrono::milliseconds lateCopyPoll {50};

// A read of the element, waited for while the application is busy.
template <typename Read> auto patiently(const AccessibleElement& element, const Read& read)
{
    return Patience::ask([&](std::chrono::milliseconds timeout) {
        const AtSpi::Call call(timeout);
        return read(element);
    });
}

} // namespace

SelectionReader::SelectionReader(TextInserter& inserter, QObject* parent)
    : QObject(parent)
    , m_inserter(inserter)
{ }

SelectionRead SelectionReader::read()
{
    // Cleared first, so that a read which finds nothing leaves no earlier target for `replace` to
    // overwrite.
    m_target.reset();
    // The search, the text and its range share this one limit; a step begun after it still gets
    // its single try.
    const Patience::Bound bound;
    // Our own windows answer the bus on this thread, and are never searched
    // from here: their selection is copied with the keys, which we serve.
    const auto element = OwnField::keyboardIsOurs() ? std::nullopt : LearningProbe::focusedElementPatiently();
    const bool secure = element && LearningProbe::isSecure(*element);
    // The selected text goes in as a function, so the bus is asked for it only if `decide` calls
    // that function. It refers to `element`, which outlives the call.
    const FocusedField focused = element
        ? FocusedField {FocusedTextField {secure,
            [&element] {
                return patiently(*element, [](const AccessibleElement& field) { return field.selectedText(); });
            }}}
        : FocusedField {NoFocusedElement {}};
    // On this desktop secure keyboard entry is a focused password field.
    const auto step = SelectionPolicy::decide(secure, focused);
    // Copied text comes without a range, so no target is set and a later `replace` goes to the
    // clipboard.
    if (std::holds_alternative<SelectionCopyFallback>(step)) {
        if (auto copied = copyFallback())
            return SelectedText {Selection {*copied, false}};
        return NoSelection {};
    }
    const auto& read = std::get<SelectionAnswer>(step).read;
    if (const auto* selected = std::get_if<SelectedText>(&read)) {
        const auto range = patiently(*element, InPlaceReplacer::selectedRange);
        // Without a usable range the text is still returned, only not replaceable in place.
        if (range && range->length > 0)
            m_target = InPlaceReplacer::Target {*element, *range, selected->selection.text};
    }
    return read;
}

std::optional<std::string> SelectionReader::copyFallback()
{
    // While a paste's restore is pending the clipboard holds our own text.
    if (!m_inserter.trusted() || m_inserter.pendingSaved())
        return std::nullopt;
    if (m_lateCopyWatch) {
        m_lateCopyWatch->deleteLater();
        m_lateCopyWatch = nullptr;
    }
    auto& clipboard = m_inserter.clipboard();
    // Taken before the keys go out: the content to restore, the count whose change shows an
    // answer, and the count of our own writes, by which a late watch tells them from the
    // application's.
    ClipboardItem saved = clipboard.snapshot();
    const std::int64_t before = clipboard.changeCount();
    const std::int64_t oursBefore = m_inserter.clipboardWrites();
    if (!m_inserter.keys().copy())
        return std::nullopt;
    const bool answered = EventPump::runUntil([&] { return clipboard.changeCount() != before; }, copyWait, copyPoll);
    if (!answered) {
        watchForLateCopy(std::move(saved), before, oursBefore);
        return std::nullopt;
    }
    const auto copied = clipboard.plainText();
    // Restored before the text is judged, so that a blank copy also gives the user's content back.
    clipboard.write(saved);
    if (!copied || Unicode::trimWhitespaceAndNewlines(*copied).empty())
        return std::nullopt;
    return copied;
}

// Takes over the snapshot of a copy that went unanswered and polls the change count from the event
// loop, so that the caller returns at once.
void SelectionReader::watchForLateCopy(ClipboardItem saved, std::int64_t before, std::int64_t oursBefore)
{
    auto* watch = new QTimer(this);
    m_lateCopyWatch = watch;
    const QDeadlineTimer deadline(lateCopyWindow);
    connect(watch, &QTimer::timeout, this, [this, watch, saved = std::move(saved), before, oursBefore, deadline] {
        auto& clipboard = m_inserter.clipboard();
        // A change or the deadline ends the watch, whichever comes first.
        if (clipboard.changeCount() == before && !deadline.hasExpired())
            return;
        watch->stop();
        watch->deleteLater();
        // The member may name a newer watch by now, which this one must not clear.
        if (m_lateCopyWatch == watch)
            m_lateCopyWatch = nullptr;
        if (clipboard.changeCount() == before)
            return;
        // The application answered after we gave up: put the user's content
        // back, unless we have written to the clipboard ourselves meanwhile.
        if (m_inserter.clipboardWrites() != oursBefore || m_inserter.pendingSaved())
            return;
        clipboard.write(saved);
        m_inserter.diagnostics().log("selection: late copy, clipboard restored");
    });
    watch->start(lateCopyPoll);
}

std::optional<std::string> SelectionReader::readField()
{
    m_target.reset();
    if (OwnField::keyboardIsOurs())
        return std::nullopt;
    // As `read` searches: off the main thread, a busy application waited for.
    auto element = LearningProbe::focusedElementPatiently();
    if (!element || LearningProbe::isSecure(*element))
        return std::nullopt;
    auto value = LearningProbe::readValue(*element);
    if (!value)
        return std::nullopt;
    // Ranges count UTF-16 units, not the bytes of the string: `é` is two bytes in UTF-8 but counts
    // 1.
    const auto length = static_cast<std::int64_t>(Unicode::utf16Length(*value));
    // An empty field is returned as an empty string but sets no target, so a `replace` after it
    // copies.
    if (length > 0)
        m_target = InPlaceReplacer::Target {std::move(*element), {0, length}, *value};
    return value;
}

ReplaceOutcome SelectionReader::replace(const std::string& with)
{
    if (!m_target || OwnField::keyboardIsOurs())
        return copy(with);
    // A copy, since `m_target` is reset below while the element is still used, and the waits let
    // the event loop run other code.
    const auto target = *m_target;
    const Patience::Bound bound;
    const auto focused = LearningProbe::focusedElementPatiently();
    // The focus is moved only when another element is known to have it; a search that found none
    // leaves it alone.
    if (focused && *focused != target.element)
        target.element.grabFocus();
    // Every step waits for a busy application before the text goes to the clipboard.
    if (const auto replaced = Patience::ask([&](std::chrono::milliseconds timeout) {
            return InPlaceReplacer::replaceViaAccessibility(target, with, timeout);
        })) {
        m_target.reset();
        // A range of length 0 at the end puts a bare caret after the new text, as typing would
        // leave it.
        replaced->element.setSelectedRange({replaced->range.end(), 0});
        return ReplaceOutcome::replaced;
    }
    // Where the new text would stand: a target at 10 of length 5 replaced by `hi` gives location
    // 10 and length 2, with the caret then at 12.
    const TextRange replacedRange {target.range.location, static_cast<std::int64_t>(Unicode::utf16Length(with))};
    // Asked before any paste, which would otherwise put the text in a second time.
    if (Patience::ask([&](std::chrono::milliseconds timeout) {
            const AtSpi::Call call(timeout);
            return InPlaceReplacer::verify(target.element, replacedRange, with);
        })) {
        // A replacement answered too late was still carried out.
        m_target.reset();
        target.element.setSelectedRange({replacedRange.end(), 0});
        return ReplaceOutcome::replaced;
    }
    // A paste goes wherever the keyboard is, so the target must have the focus and still hold the
    // old text. Selecting comes last, once both are confirmed.
    if (Patience::ask([&](std::chrono::milliseconds timeout) {
            // A single search for each try, because the enclosing `ask` already does the
            // repeating.
            const auto nowFocused = LearningProbe::focusedElement(timeout);
            const AtSpi::Call call(timeout);
            return nowFocused && *nowFocused == target.element
                && InPlaceReplacer::verify(target.element, target.range, target.text)
                && InPlaceReplacer::select(target);
        })) {
        // Only `landed` ends here; the other outcomes fall through to the copy, so the text is not
        // lost.
        switch (InPlaceReplacer::pasteOver(m_inserter, target, with)) {
        case InPlaceReplacer::PasteLanding::landed:
            m_target.reset();
            return ReplaceOutcome::replaced;
        case InPlaceReplacer::PasteLanding::timedOut:
            m_inserter.diagnostics().log("selection: pasted text not found in the field, copied instead");
            break;
        case InPlaceReplacer::PasteLanding::notPosted:
        case InPlaceReplacer::PasteLanding::abandoned:
            break;
        }
    }
    return copy(with);
}

ReplaceOutcome SelectionReader::copy(const std::string& text)
{
    // The target is dropped here too, so a second `replace` without a new read copies again.
    m_target.reset();
    m_inserter.copyToClipboard(text);
    return ReplaceOutcome::copied;
}

} // namespace zorvi
