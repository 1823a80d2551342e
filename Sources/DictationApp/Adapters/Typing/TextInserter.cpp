#include "Adapters/Typing/TextInserter.h"

#include "Adapters/Typing/EventPump.h"
#include "Output/InsertSpacing.h"
#include "Adapters/Typing/LearningProbe.h"
#include "Adapters/Typing/SyntheticKeys.h"
#include "Platform/AccessibilityBus.h"
#include "Platform/AccessibleElement.h"
#include "Platform/SystemClipboard.h"
#include "Platform/TextUnits.h"
#include "Text/Unicode.h"

#include <QTimer>

#include <algorithm>

namespace zorvi {

namespace {

// How often a restore that still waits for the target's fetch looks again.
constexpr std::chrono::milliseconds deliveryCheck {100};

ClipboardFormat plainFormat(const std::string& text)
{
    return {QStringLiteral("text/plain"), QByteArray::fromStdString(text)};
}

} // namespace

TextInserter::TextInserter(SystemClipboard& clipboard, SyntheticKeys& keys, Diagnostics diagnostics, QObject* parent)
    : QObject(parent)
    , m_clipboard(clipboard)
    , m_keys(keys)
    , m_diagnostics(std::move(diagnostics))
{ }

bool TextInserter::secureInput()
{
    const auto focused = LearningProbe::focusedElement();
    return focused && LearningProbe::isSecure(*focused);
}

bool TextInserter::trusted()
{
    return AccessibilityBus::isEnabled();
}

InsertOutcome TextInserter::insert(const std::string& text, InsertMode mode)
{
    return insert(text, mode, {});
}

InsertOutcome TextInserter::insert(const std::string& text, InsertMode mode, const std::vector<std::string>& snippets)
{
    if (secureInput())
        return InsertOutcome::secureField;
    if (!trusted())
        return InsertOutcome::failed;
    const auto before = textBeforeCursor();
    const std::string spaced
        = InsertSpacing::joined(text, before ? std::optional<std::string_view>(*before) : std::nullopt);

    if (!snippets.empty() && m_richSnippets && m_composeRich) {
        const auto sources = m_richSnippets(snippets);
        if (!sources.empty()) {
            if (auto rich = m_composeRich(spaced, sources))
                return pasteExactly(spaced, rich) ? InsertOutcome::inserted : InsertOutcome::failed;
        }
    }
    if (mode == InsertMode::ax) {
        switch (insertViaAccessibility(spaced)) {
        case AccessibleInsertion::inserted:
            return InsertOutcome::inserted;
        case AccessibleInsertion::altered:
            return InsertOutcome::failed;
        case AccessibleInsertion::notInserted:
            break;
        }
    }
    return pasteExactly(spaced, std::nullopt) ? InsertOutcome::inserted : InsertOutcome::failed;
}

std::optional<std::string> TextInserter::textBeforeCursor() const
{
    const auto focused = LearningProbe::focusedElement();
    if (!focused)
        return std::nullopt;
    const auto range = focused->selectedRange();
    if (!range)
        return std::nullopt;
    if (range->location < 1)
        return std::string();
    const auto length = std::min<std::int64_t>(range->location, 3);
    return focused->stringForRange({range->location - length, length});
}

TextInserter::AccessibleInsertion TextInserter::insertViaAccessibility(const std::string& text) const
{
    const auto focused = LearningProbe::focusedElement();
    if (!focused)
        return AccessibleInsertion::notInserted;
    const auto before = focused->value();
    const auto selection = focused->selectedRange();
    if (focused->replaceSelection(text)) {
        // Some applications accept the call and drop or alter the text: it
        // counts only when it stands right before the caret.
        const auto caret = focused->selectedRange();
        const auto length = static_cast<std::int64_t>(Unicode::utf16Length(text));
        const auto landed = caret && caret->location >= length
            ? focused->stringForRange({caret->location - length, length})
            : std::nullopt;
        if (landed && Unicode::nfc(*landed) == Unicode::nfc(text))
            return AccessibleInsertion::inserted;
        m_diagnostics.log("inserter: accessibility insertion not found before the caret, pasting instead");
    }
    // A paste on top of a half-made insertion would leave both in the field.
    if (!before || !selection || putBack(*focused, *before, *selection))
        return AccessibleInsertion::notInserted;
    m_diagnostics.log("inserter: accessibility insertion changed the field and could not be undone");
    return AccessibleInsertion::altered;
}

bool TextInserter::putBack(const AccessibleElement& element, const std::string& before, TextRange selection)
{
    const auto now = element.value();
    if (!now)
        return false;
    if (*now == before)
        return true;
    const auto changed = TextUnits::changedRanges(before, *now);
    const std::string replaced = TextUnits::sliceUtf16(before, changed.before.location, changed.before.length);
    if (!element.setSelectedRange(changed.after) || !element.replaceSelection(replaced) || element.value() != before)
        return false;
    element.setSelectedRange(selection);
    return true;
}

bool TextInserter::pasteExactly(const std::string& text, const std::optional<RichPasteForms>& rich)
{
    if (secureInput())
        return false;
    // Nested pastes all restore what the user had before the first of them.
    if (!m_pendingSaved)
        m_pendingSaved = m_clipboard.snapshot();
    const std::int64_t generation = ++m_restoreGeneration;
    ++m_clipboardWrites;

    ClipboardItem item {plainFormat(text)};
    if (rich) {
        item.push_back({QStringLiteral("text/rtf"), QByteArray::fromStdString(rich->rtf)});
        item.push_back({QStringLiteral("text/html"), QByteArray::fromStdString(rich->htmlDocument)});
    }
    item.push_back(SystemClipboard::concealedMarker());
    m_clipboard.write(item);
    const std::int64_t changeCount = m_clipboard.changeCount();
    const std::int64_t requestsBefore = m_clipboard.dataRequests();

    if (!m_keys.paste()) {
        restore();
        return false;
    }
    // The target fetches the text from us after the keys arrive; until it has,
    // a synchronous call into it would wait for us while we wait for it.
    EventPump::runUntil([&] { return m_clipboard.dataRequests() != requestsBefore; }, restoreDelay);
    restoreLater(generation, changeCount, requestsBefore, std::chrono::steady_clock::now(), restoreDelay);
    return true;
}

void TextInserter::restoreLater(std::int64_t generation, std::int64_t changeCount, std::int64_t requestsBefore,
    std::chrono::steady_clock::time_point pastedAt, std::chrono::milliseconds delay)
{
    QTimer::singleShot(delay, this, [this, generation, changeCount, requestsBefore, pastedAt] {
        if (m_restoreGeneration != generation)
            return;
        if (m_clipboard.changeCount() != changeCount) {
            // The user copied something meanwhile: theirs stays.
            m_pendingSaved.reset();
            return;
        }
        // Restoring before the target fetched the text would paste the user's
        // old content instead; a target that never asks gets it back in the end.
        if (m_clipboard.dataRequests() == requestsBefore
            && std::chrono::steady_clock::now() - pastedAt < deliveryLimit) {
            restoreLater(generation, changeCount, requestsBefore, pastedAt, deliveryCheck);
            return;
        }
        restore();
    });
}

void TextInserter::restore()
{
    ++m_clipboardWrites;
    m_clipboard.write(m_pendingSaved.value_or(ClipboardItem {}));
    m_pendingSaved.reset();
}

void TextInserter::copyToClipboard(const std::string& text)
{
    ++m_clipboardWrites;
    m_clipboard.write({plainFormat(text)});
}

} // namespace zorvi
