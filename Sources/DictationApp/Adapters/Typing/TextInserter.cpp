#include "Adapters/Typing/TextInserter.h"

#include "Adapters/Typing/EventPump.h"
#include "Adapters/Typing/FrontmostApp.h"
#include "Adapters/Typing/LearningProbe.h"
#include "Adapters/Typing/OwnField.h"
#include "Adapters/Typing/Patience.h"
#include "Adapters/Typing/SyntheticKeys.h"
#include "Output/FocusedTarget.h"
#include "Output/InsertSpacing.h"
#include "Output/PasteKeys.h"
#include "Output/TerminalRole.h"
#include "Output/Terminals.h"
#include "Platform/Accessibility/AccessibleElement.h"
#include "Platform/Accessibility/AtSpi.h"
#include "Platform/Accessibility/SilentApplications.h"
#include "Platform/Accessibility/TextUnits.h"
#include "Platform/Clipboard/SystemClipboard.h"
#include "Platform/X11/KeyboardGrab.h"
#include "Text/Unicode.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

namespace zorvi {

namespace {

// How often a paste looks whether the field changed.
constexpr std::chrono::milliseconds landingCheckStep {20};
// The event loop's turn between two looks for the application in front.
constexpr std::chrono::milliseconds lookGap {50};

ClipboardFormat plainFormat(const std::string& text)
{
    return {QStringLiteral("text/plain"), QByteArray::fromStdString(text)};
}

std::optional<std::string> plainOf(const ClipboardItem& item)
{
    const auto plain = std::find_if(item.begin(), item.end(),
        [](const ClipboardFormat& format) { return format.mimeType == QLatin1String("text/plain"); });
    if (plain == item.end())
        return std::nullopt;
    return plain->data.toStdString();
}

// What describes the element, asked again while the application leaves part
// of it unanswered: a role without its states tells nothing either way.
AccessibleElement::Description describedPatiently(const AccessibleElement& element)
{
    AccessibleElement::Description described;
    Patience::ask([&](std::chrono::milliseconds timeout) {
        const AtSpi::Call call(timeout);
        described = element.description();
        return !described.role.name.empty() && described.editable.has_value();
    });
    return described;
}

// The field's text and selection, waited for while the application is busy.
std::optional<AccessibleElement::TextAndSelection> readPatiently(const AccessibleElement& element)
{
    return Patience::ask([&element](std::chrono::milliseconds timeout) {
        const AtSpi::Call call(timeout);
        return element.textAndSelection();
    });
}

// The X window that the look at the application in front found active,
// where the display named one: a second read at once would tell nothing
// newer, and the keys are checked against the window that has them anyway.
std::optional<ActiveWindow> displayWindowOf(const FrontmostApp::Application& app)
{
    if (!app.onDisplay || app.windowId.empty())
        return std::nullopt;
    return ActiveWindow {.windowId = std::strtoull(app.windowId.c_str(), nullptr, 16)};
}

} // namespace

TextInserter::TextInserter(Clipboard& clipboard, SyntheticKeys& keys, Diagnostics diagnostics, QObject* parent)
    : QObject(parent)
    , m_clipboard(clipboard)
    , m_keys(keys)
    , m_diagnostics(std::move(diagnostics))
    , m_fetchWatch(
          clipboard,
          [this] {
              ++m_clipboardWrites;
              m_lastWritten = {FetchWatch::markOf(m_clipboard), m_clipboard.plainText()};
          },
          this)
{
    connect(&m_fetchWatch, &FetchWatch::notFetched, this, &TextInserter::pasteNotFetched);
}

bool TextInserter::secureInput()
{
    // A field slow to answer must not pass for no field: it may be a password field.
    const auto focused = LearningProbe::focusedElementPatiently();
    return focused && LearningProbe::isSecure(*focused);
}

bool TextInserter::trusted() const
{
    return m_keys.available();
}

InsertOutcome TextInserter::insert(const std::string& text, InsertMode mode)
{
    return insert(text, mode, {});
}

InsertOutcome TextInserter::insert(const std::string& text, InsertMode mode, const std::vector<std::string>& snippets)
{
    const LearningProbe::SharedFocus focus;
    // The waits for a busy application, short of the landing check's own.
    const Patience::Bound bound;
    // The clipboard read ahead serves this insertion's paste at most, and is
    // not kept past it, however it ends.
    const struct Forget {
        std::optional<ReadAhead>& readAhead;
        ~Forget() { readAhead.reset(); }
    } forget {m_readAhead};
    m_typedInto.reset();
    const auto meantApp = FrontmostApp::takeMeant();
    auto app = FrontmostApp::application();
    // A notice after a miss names the keys of this program, or none: never an earlier one's.
    m_targetNamed = false;
    if (const auto astray = awaitNamed(app, meantApp)) {
        m_lastTyped.forget();
        return outcomeOf(*astray);
    }
    aimPasteAt(app.windowId, app.pid);
    const Meant meant {displayWindowOf(app), text};
    const PasteKeys::Program* terminal = Terminals::find({app.appId, app.windowClass, app.windowInstance});
    // What a notice names if nothing is pasted: the keys known by name, until the focus tells more.
    m_pasteKeys = PasteKeys::chordFor({app.appId, app.windowClass, app.windowInstance});
    // The bus leaves our own windows out, but their keys are known.
    const bool ours = OwnField::keyboardIsOurs(!app.windowId.empty(), app.pid);
    m_targetNamed = !app.appId.empty() || ours;
    // Our own windows are not searched: they answer the bus on this very thread.
    if (ours)
        return typeIntoOwnWindow(text);
    // Nor is a window the display names without a process (Tk's): the bus
    // cannot tell its focus, and a search would only read the window again.
    if (app.onDisplay && !app.pid)
        LearningProbe::noneToFind(AccessibleElement::Miss::noProcess);
    // Outside a terminal the field's text is read next: it comes along with
    // the search for the focused field, one round trip into the target fewer.
    AccessibleElement::Miss miss = AccessibleElement::Miss::none;
    auto searched = LearningProbe::focusedElementPatiently(
        terminal ? AccessibleElement::TextNext::no : AccessibleElement::TextNext::yes, &miss);
    const auto described = searched ? std::optional(describedPatiently(*searched)) : std::nullopt;
    if (described && described->role.password)
        return InsertOutcome::secureField;
    if (!trusted())
        return InsertOutcome::failed;
    const std::string role = described ? described->role.name : std::string();
    terminal = TerminalRole::entry(terminal, role);
    m_pasteKeys = TerminalRole::chordFor({app.appId, app.windowClass, app.windowInstance}, role);
    FocusedTarget target {.role = described ? described->role.name : std::string(),
        .editable = described ? described->editable : std::nullopt};
    // Only a container that is not editable may be refused; whether it is the
    // page's own document or a top-level window is asked only then.
    if (searched && FocusedTarget::container(target.role) && target.editable == false) {
        const AtSpi::Call call(Patience::patientTimeout);
        target.outermost = searched->outermost();
    }
    // A terminal takes keys whatever its screen calls itself.
    if (!terminal && target.takesNoText()) {
        m_diagnostics.log("inserter: the focus takes no text (" + target.role + "); nothing is pasted");
        m_lastTyped.forget();
        return InsertOutcome::failed;
    }
    // A key that pastes in one of the program's states would be another
    // command in the next: the text is only copied, and the notice says so.
    if (!m_pasteKeys) {
        m_diagnostics.log("inserter: no key pastes into " + app.windowClass + " in every state; nothing is pressed");
        m_lastTyped.forget();
        return InsertOutcome::failed;
    }
    const PasteChord chord = *m_pasteKeys;
    // A terminal's screen is no field: what stands before its cursor is a
    // prompt or a program's output, and its caret lags behind.
    const auto focused = terminal ? std::optional<AccessibleElement>() : std::move(searched);
    // One read of the field serves the spacing and, while nothing else has
    // touched the field, the paste's check that its text arrived.
    const auto state = focused ? readPatiently(*focused) : std::nullopt;
    if (!terminal && !state) {
        m_diagnostics.log("inserter: no field to read: "
            + (focused ? "the read of the focused element (" + target.role + ") failed"
                       : AccessibleElement::explained(miss)));
    }
    auto before = terminal ? std::nullopt : textBeforeCursor(state);
    const LastTyped::Place place {app.windowId,
        focused ? focused->address().busName + focused->address().path : std::string(), terminal != nullptr};
    // A terminal's prompt follows our own text too: two sentences in a row
    // must not stick together there either.
    if (!before)
        before = lastTypedBefore(place);
    const auto fieldBefore = terminal ? LandingCheck::beforeOnScreen()
                                      : LandingCheck::from(focused, state, described && described->editable == true);
    const std::string spaced
        = InsertSpacing::joined(text, before ? std::optional<std::string_view>(*before) : std::nullopt);

    const InsertOutcome outcome = deliver(spaced, meant, mode, snippets, chord, terminal != nullptr, fieldBefore);
    // Text that may have arrived still stands before the cursor as far as
    // spacing knows: a space too many harms less than two words glued.
    if (outcome == InsertOutcome::inserted) {
        // A terminal's screen too, which is read though nothing before its cursor is.
        m_typedInto = terminal ? std::move(searched) : focused;
        m_lastTyped.typed(place, spaced, std::chrono::system_clock::now());
        m_clipboardAtTyped = {m_clipboard.changeCount(), m_clipboardWrites, m_clipboard.owner()};
    } else
        m_lastTyped.forget();
    return outcome;
}

InsertOutcome TextInserter::typeIntoOwnWindow(const std::string& text)
{
    m_lastTyped.forget();
    auto field = OwnField::focused();
    const auto access = field ? field->access() : OwnField::Access::readOnly;
    if (access == OwnField::Access::secure)
        return InsertOutcome::secureField;
    const FocusedTarget target {.ours = true, .editable = access == OwnField::Access::takesText};
    if (target.takesNoText()) {
        m_diagnostics.log("inserter: the focus takes no text (our own window); nothing is pasted");
        return InsertOutcome::failed;
    }
    if (field->type(InsertSpacing::joined(text, field->textBeforeCursor())))
        return InsertOutcome::inserted;
    m_diagnostics.log("inserter: our own field did not take the text");
    return InsertOutcome::failed;
}

InsertOutcome TextInserter::deliver(const std::string& spaced, const Meant& meant, InsertMode mode,
    const std::vector<std::string>& snippets, PasteChord chord, bool terminal,
    const std::optional<LandingCheck>& fieldBefore)
{
    if (!snippets.empty() && m_richSnippets && m_composeRich) {
        const auto sources = m_richSnippets(snippets);
        if (!sources.empty()) {
            if (auto rich = m_composeRich(spaced, sources))
                return outcomeOf(paste(spaced, rich, chord, fieldBefore, meant, LateVerdict::watched));
        }
    }
    // Terminals take text only as typed or pasted keys.
    if (mode == InsertMode::ax && !terminal) {
        switch (insertViaAccessibility(spaced)) {
        case AccessibleInsertion::inserted:
        case AccessibleInsertion::unconfirmed:
            return InsertOutcome::inserted;
        case AccessibleInsertion::altered:
            return InsertOutcome::failed;
        case AccessibleInsertion::notInserted:
            break;
        }
        // The field was written to and put back: read afresh.
        return outcomeOf(paste(spaced, std::nullopt, chord, meant, LateVerdict::watched));
    }
    return outcomeOf(paste(spaced, std::nullopt, chord, fieldBefore, meant, LateVerdict::watched));
}

InsertOutcome TextInserter::outcomeOf(PasteLanding landing)
{
    switch (landing) {
    // Where nothing can tell, nothing says that it did not arrive: the user
    // is not warned, and their clipboard comes back.
    case PasteLanding::landed:
    case PasteLanding::unconfirmed:
    case PasteLanding::fetchPending:
        return InsertOutcome::inserted;
    case PasteLanding::menuOpen:
        return InsertOutcome::menuOpen;
    case PasteLanding::windowChanged:
        return InsertOutcome::windowChanged;
    case PasteLanding::notLanded:
        break;
    }
    return InsertOutcome::failed;
}

std::optional<std::string> TextInserter::textBeforeCursor(
    const std::optional<AccessibleElement::TextAndSelection>& state)
{
    if (!state)
        return std::nullopt;
    const TextRange range = state->selection;
    if (range.location < 1)
        return std::string();
    const auto length = std::min<std::int64_t>(range.location, 3);
    if (range.location - length > static_cast<std::int64_t>(Unicode::utf16Length(state->text)))
        return std::nullopt;
    return TextUnits::sliceUtf16(state->text, range.location - length, length);
}

TextInserter::AccessibleInsertion TextInserter::insertViaAccessibility(const std::string& text) const
{
    const auto focused = LearningProbe::focusedElementPatiently();
    if (!focused)
        return AccessibleInsertion::notInserted;
    const auto before = readPatiently(*focused);
    // A call the field did not answer in time (a busy application) may still
    // be carried out: a refusal is believed only once the field reads as
    // before, and its answer to a later read comes after the call was done.
    const bool accepted = focused->replaceSelection(text);
    // A field that could not be read before cannot tell either way.
    if (!accepted && !before)
        return AccessibleInsertion::notInserted;
    const auto length = static_cast<std::int64_t>(Unicode::utf16Length(text));
    const std::string wanted = Unicode::nfc(text);
    std::optional<AccessibleElement::TextAndSelection> now;
    const auto shows = [&] {
        const std::int64_t caret = now ? now->selection.location : -1;
        return caret >= length && caret <= static_cast<std::int64_t>(Unicode::utf16Length(now->text))
            && Unicode::nfc(TextUnits::sliceUtf16(now->text, caret - length, length)) == wanted;
    };
    const auto unchanged = [&] { return now && before && now->text == before->text; };
    // Some applications accept the call and drop or alter the text: it counts
    // only when it stands right before the caret. A busy one takes it in at a
    // later turn of its own loop, so the field is read again for a while; a
    // field that shows it at once is not waited for, nor one that refused the
    // call and still holds what it held.
    EventPump::runUntil(
        [&] {
            now = focused->textAndSelection();
            return shows() || (!accepted && unchanged());
        },
        readBackLimit, landingCheckStep);
    if (!now) {
        // A field slow to answer is not one that dropped the text: it gets
        // one longer wait before it counts as silent.
        const AtSpi::Call patient(readBackLimit);
        now = focused->textAndSelection();
    }
    if (shows())
        return AccessibleInsertion::inserted;
    // A field that does not answer (a busy application) may well hold the
    // text: pasting it as well could type it twice.
    if (!now) {
        m_diagnostics.log("inserter: accessibility insertion sent, but the field could not be read back");
        return AccessibleInsertion::unconfirmed;
    }
    if (before && now->text != before->text
        && Unicode::nfc(now->text) == Unicode::nfc(withReplacedSelection(*before, text))) {
        // The text stands where it was meant to, but the caret did not follow.
        focused->setSelectedRange({before->selection.location + length, 0});
        return AccessibleInsertion::inserted;
    }
    if (unchanged())
        return AccessibleInsertion::notInserted;
    m_diagnostics.log("inserter: accessibility insertion not found before the caret, pasting instead");
    // A paste on top of a half-made insertion would leave both in the field.
    if (!before || putBack(*focused, before->text, before->selection))
        return AccessibleInsertion::notInserted;
    m_diagnostics.log("inserter: accessibility insertion changed the field and could not be undone");
    return AccessibleInsertion::altered;
}

std::string TextInserter::withReplacedSelection(
    const AccessibleElement::TextAndSelection& field, const std::string& text)
{
    const TextRange selection = field.selection;
    const auto total = static_cast<std::int64_t>(Unicode::utf16Length(field.text));
    return TextUnits::sliceUtf16(field.text, 0, selection.location) + text
        + TextUnits::sliceUtf16(field.text, selection.end(), total - selection.end());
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
    if (!element.setSelectedRange(changed.after) || !element.replaceSelection(replaced))
        return false;
    // The undo may take as long to show as the insertion did.
    if (!EventPump::runUntil([&] { return element.value() == before; }, readBackLimit, landingCheckStep))
        return false;
    element.setSelectedRange(selection);
    return true;
}

bool TextInserter::pasteExactly(const std::string& text, const std::optional<RichPasteForms>& rich)
{
    const LearningProbe::SharedFocus focus;
    const Patience::Bound bound;
    m_typedInto.reset();
    const auto meantApp = FrontmostApp::takeMeant();
    auto app = FrontmostApp::application();
    m_targetNamed = false;
    // The text stays on the clipboard, as after any paste that did not land.
    if (awaitNamed(app, meantApp)) {
        copyToClipboard(text);
        return false;
    }
    m_targetNamed = !app.appId.empty();
    aimPasteAt(app.windowId, app.pid);
    // The search serves the paste's own look at the field too (`SharedFocus`).
    const auto focused = LearningProbe::focusedElementPatiently();
    m_pasteKeys = TerminalRole::chordFor(
        {app.appId, app.windowClass, app.windowInstance}, focused ? focused->description().role.name : "");
    const auto chord = m_pasteKeys;
    if (!chord) {
        m_diagnostics.log("inserter: no key pastes into " + app.windowClass + " in every state; nothing is pressed");
        return false;
    }
    const PasteLanding landing = paste(text, rich, *chord, {displayWindowOf(app), text}, LateVerdict::awaited);
    return landing == PasteLanding::landed || landing == PasteLanding::unconfirmed;
}

TextInserter::PasteLanding TextInserter::paste(const std::string& text, const std::optional<RichPasteForms>& rich,
    PasteChord chord, const Meant& meant, LateVerdict late)
{
    if (secureInput())
        return PasteLanding::notLanded;
    return paste(text, rich, chord, LandingCheck::before(), meant, late);
}

std::optional<TextInserter::PasteLanding> TextInserter::awaitNamed(
    FrontmostApp::Application& app, const std::optional<FrontmostApp::Application>& meant) const
{
    // A look that tells (an application, or nobody the bus names: a program
    // off the bus, or one that shows no window active there) was compared
    // with the dictation's start before the insertion; one where several
    // programs claim the front would tell no more later.
    if (app.untold && app.unanswered) {
        // A busy program gets the patience of a busy target's fetch. Each
        // look waits on the main thread at most one call's time-out; the
        // event loop runs between them. The program waited for is asked
        // again, though it was silent before in this dictation.
        EventPump::runUntil(
            [&app] {
                SilentApplications::forget();
                app = FrontmostApp::application();
                return !app.untold || !app.unanswered;
            },
            fetchPatience, lookGap);
        if (app.untold && app.unanswered) {
            m_diagnostics.log("inserter: the desktop names no application in front; nothing is pressed");
            return PasteLanding::notLanded;
        }
        // Told only now: what the look as the dictation began told is still
        // what the text is for, whether it named an application or nobody.
        const bool bothTell
            = meant && meant->look() == AppContext::Look::answered && app.look() == AppContext::Look::answered;
        if (bothTell && (meant->appId != app.appId || meant->windowId != app.windowId)) {
            m_diagnostics.log("inserter: another application is in front than the one named as the dictation "
                              "began; nothing is pasted");
            return PasteLanding::windowChanged;
        }
    }
    // A look at the start that a busy program left unanswered still told
    // that none of the programs that answered it was in front.
    if (meant && meant->cameToFrontSince(app)) {
        m_diagnostics.log("inserter: an application that was not in front as the dictation began is now; nothing "
                          "is pasted");
        return PasteLanding::windowChanged;
    }
    return std::nullopt;
}

std::optional<TextInserter::PasteLanding> TextInserter::keysWouldGoAstray(const Meant& meant) const
{
    // Checked before the clipboard is written: a paste into the menu would
    // leave the text there in place of the user's.
    if (KeyboardGrab::holder() == KeyboardGrab::Holder::grabbed) {
        m_diagnostics.log("inserter: another client holds the keyboard (a menu is open); nothing is pasted");
        return PasteLanding::menuOpen;
    }
    const auto windowOf = [](const std::optional<ActiveWindow>& window) { return window ? window->windowId : 0; };
    const std::uint64_t was = windowOf(meant.window);
    const std::uint64_t now = windowOf(ActiveWindow::current());
    // Only a window named then and another named now tell of a switch: where
    // the display named none (the keys in a native Wayland window, which
    // XWayland names late or never), nothing is known to have changed.
    if (was != 0 && now != 0 && now != was) {
        m_diagnostics.log("inserter: another window has the keyboard than the one the text was meant for; nothing "
                          "is pasted");
        return PasteLanding::windowChanged;
    }
    return std::nullopt;
}

TextInserter::PasteLanding TextInserter::paste(const std::string& text, const std::optional<RichPasteForms>& rich,
    PasteChord chord, const std::optional<LandingCheck>& field, const Meant& meant, LateVerdict late)
{
    if (secureInput())
        return PasteLanding::notLanded;
    // Looked at before a wait for the last paste's fetch, too, which a menu
    // or another window would make in vain; without that wait, the look
    // after it would be the same look again.
    if (m_fetchWatch.watching())
        if (const auto astray = keysWouldGoAstray(meant))
            return *astray;
    const struct Pasting {
        FetchWatch& watch;
        explicit Pasting(FetchWatch& pasting)
            : watch(pasting)
        {
            watch.hold();
        }
        ~Pasting() { watch.release(); }
    } pasting {m_fetchWatch};
    // The last paste's text stays on the clipboard until its target fetched it.
    m_pasteAwaitsVerdict = true;
    m_fetchWatch.await();
    m_pasteAwaitsVerdict = false;
    // Only this paste may take what a miss handed on, whether or not its keys go.
    std::optional<ClipboardItem> clipboardHandedOn = std::exchange(m_clipboardRestore.handedOn, std::nullopt);
    std::optional<ClipboardItem> primaryHandedOn = std::exchange(m_primaryRestore.handedOn, std::nullopt);
    // A field whose own text a paste must change is read for the verdict;
    // any other element tells only by fetching the text.
    const bool readable = field && field->readsText();
    // A target that answered every call of this insertion at once, but has
    // nothing to read, is not a busy one: its fetch gets no extra patience.
    const bool answersAtOnce = !readable && LearningProbe::focusedElementPatiently() && Patience::Bound::allAnswered();
    // The waits above may have seen the user move on, or open a menu.
    if (const auto astray = keysWouldGoAstray(meant))
        return *astray;
    const bool primary = chord == PasteChord::shiftInsertPrimary;
    Clipboard& selection = primary ? static_cast<Clipboard&>(m_primary) : m_clipboard;
    PendingRestore& pending = primary ? m_primaryRestore : m_clipboardRestore;
    // An earlier paste never fetched left its text where the user's content
    // was: this paste puts the user's back, not that text.
    std::optional<ClipboardItem>& handedOn = primary ? primaryHandedOn : clipboardHandedOn;
    if (!pending.saved && handedOn) {
        pending.saved = std::move(handedOn);
        if (!primary)
            m_readAhead.reset();
    }
    // `field` was read before the text is offered: once the target fetches
    // it, a call into the target would wait for us while we wait for it.

    // Nested pastes all restore what the user had before the first of them.
    if (!pending.saved)
        pending.saved = primary ? selection.snapshot() : savedClipboard();
    ++pending.generation;
    if (!primary)
        ++m_clipboardWrites;

    ClipboardItem item {plainFormat(text)};
    if (rich) {
        item.push_back({QStringLiteral("text/rtf"), QByteArray::fromStdString(rich->rtf)});
        item.push_back({QStringLiteral("text/html"), QByteArray::fromStdString(rich->htmlDocument)});
    }
    item.push_back(Clipboard::concealedMarker());
    selection.write(item);
    noteWritten(selection, item);
    const std::int64_t changeCount = selection.changeCount();
    const std::int64_t requestsBefore = selection.dataRequestsFrom(m_pasteTarget);
    const std::int64_t toldBefore = selection.toldRequestsFrom(m_pasteTarget);
    const FetchWatch::Mark ours = FetchWatch::markOf(selection);
    const FetchWatch::Mark clipboardAfter = FetchWatch::markOf(m_clipboard);
    if (const auto astray = formsAskedInPlace(selection, meant, chord)) {
        restore(selection, pending);
        return *astray;
    }

    if (!m_keys.paste(chord)) {
        restore(selection, pending);
        return PasteLanding::notLanded;
    }
    const auto sentAt = std::chrono::steady_clock::now();
    const PasteLanding landing = landed(selection, requestsBefore, field, late, answersAtOnce);
    if (landing == PasteLanding::notLanded) {
        keepAfterMiss(selection, pending, ours);
        return landing;
    }
    if (landing == PasteLanding::fetchPending) {
        m_diagnostics.log(
            "inserter: no field to read, and the text not fetched yet; it stays on the clipboard until it is");
        const std::int64_t generation = pending.generation;
        FetchWatch::Paste watched {&selection, requestsBefore, clipboardAfter, ours, meant.said,
            [this, &selection, &pending, generation, changeCount, ours, target = m_pasteTarget, toldBefore](
                bool fetched) {
                // Only the newest paste's restore acts.
                const bool newest = pending.generation == generation;
                if (fetched) {
                    m_diagnostics.log(
                        "inserter: the target fetched the pasted text late; no field to read whether it arrived");
                    // Unless the target is told to have asked, the fetch may be a clipboard reader's.
                    if (newest && !toldApart(selection, target, toldBefore))
                        restoreLater(selection, pending, changeCount);
                    else if (newest)
                        keepAfterMiss(selection, pending, ours);
                    return;
                }
                m_diagnostics.log("inserter: the target never fetched the pasted text");
                // The text stays where the target's keys paste from, the
                // primary selection too, so that a paste it still has queued
                // gets the dictation; what the user copied or selected since
                // stays. A paste that waited for this verdict takes the place
                // of the text there: the user's own content is its to put back.
                if (newest) {
                    ++pending.generation;
                    if (m_pasteAwaitsVerdict && FetchWatch::unchangedSince(selection, ours))
                        pending.handedOn = std::move(pending.saved);
                    pending.saved.reset();
                }
                m_lastTyped.forget();
            },
            m_pasteTarget};
        const auto limit = sentAt + (answersAtOnce ? fetchLimit : fetchLimit + fetchPatience);
        m_fetchWatch.watch(std::move(watched),
            std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now()));
        return landing;
    }
    // A fetch that cannot be told to be the target's may be a clipboard
    // reader's: where nothing else tells, the text is not taken away.
    if (landing == PasteLanding::unconfirmed && toldApart(selection, m_pasteTarget, toldBefore)) {
        m_diagnostics.log("inserter: who fetched the text cannot be told; it stays on the clipboard");
        keepAfterMiss(selection, pending, ours);
        return landing;
    }
    // Landed, or nothing tells: the user's own content comes back either way.
    restoreLater(selection, pending, changeCount);
    return landing;
}

TextInserter::PasteLanding TextInserter::landed(Clipboard& selection, std::int64_t requestsBefore,
    const std::optional<LandingCheck>& field, LateVerdict late, bool answersAtOnce)
{
    // Under X11 the text travels only when the target asks for it.
    // The request is awaited as it arrives: Qt answers it right after the
    // wait ends, within the same turn of the event loop.
    const auto fetched = [&] { return FetchWatch::fetchedSince(selection, requestsBefore, m_pasteTarget); };
    // Only an element whose own text a paste must change is read for the
    // verdict; the fetch is all any other element tells.
    const LandingCheck* readable = field && field->readsText() ? &*field : nullptr;
    const bool watched = !readable && late == LateVerdict::watched;
    bool asked = EventPump::runUntilSignalled(
        fetched, watched ? fetchGrace : fetchLimit, &selection, &Clipboard::dataRequested);
    // A target whose field cannot be read tells no sooner whether it got the
    // text: its fetch is watched on after the insertion returns.
    if (!asked && watched)
        return PasteLanding::fetchPending;
    // Nor does it give a sign of being busy: unless it answered every call at
    // once, its fetch gets the time a busy one's would.
    if (!asked && !readable && !answersAtOnce)
        asked = EventPump::runUntilSignalled(fetched, fetchPatience, &selection, &Clipboard::dataRequested);
    // A loaded target reads its keys late: while its field leaves a read
    // unanswered, its fetch is waited for a while longer. The read waits on
    // a thread of its own, so that a fetch that comes meanwhile is served.
    const auto patientUntil = std::chrono::steady_clock::now() + fetchPatience;
    while (!asked && readable && std::chrono::steady_clock::now() < patientUntil) {
        bool busy = false;
        EventPump::runWhile([&] { busy = !readable->changed().has_value(); });
        asked = EventPump::runUntilSignalled(
            fetched, busy ? landingCheckStep * 10 : landingCheckStep, &selection, &Clipboard::dataRequested);
        if (!busy)
            break;
    }
    if (!asked) {
        m_diagnostics.log("inserter: the target never fetched the pasted text; it stays on the clipboard");
        return PasteLanding::notLanded;
    }
    if (field && !readable) {
        m_diagnostics.log("inserter: the focused element (" + field->role()
            + ") holds no editable text; its fetch tells that the paste arrived");
        return PasteLanding::landed;
    }
    if (!readable) {
        m_diagnostics.log("inserter: no field to read; whether the paste arrived is unknown");
        return PasteLanding::unconfirmed;
    }
    // A read that fails once (a busy target) is asked again; only the last
    // answer tells when the field never changed. The reads wait on a thread
    // of their own: a target may fetch the text from us only now, and it
    // answers no read while it waits for our event loop to serve it.
    std::optional<bool> last;
    EventPump::runWhile([&] {
        const auto deadline = std::chrono::steady_clock::now() + landingLimit;
        while (!(last = field->changed()).value_or(false) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(landingCheckStep);
        // A field slow to answer is not one that got nothing: it gets one
        // longer wait before it counts as silent.
        if (!last)
            last = field->changed(landingLimit);
    });
    if (last.value_or(false))
        return PasteLanding::landed;
    if (!last || field->onScreen()) {
        m_diagnostics.log("inserter: the field did not tell whether the paste arrived");
        return PasteLanding::unconfirmed;
    }
    // An application may keep a field marked focused after the keyboard left
    // it (a browser's page field while its address bar has the keys): an
    // unchanged field tells of a miss only while a fresh search still finds
    // it where the keys go.
    bool stillFocused = false;
    EventPump::runWhile([&] { stillFocused = field->stillFocused(); });
    if (!stillFocused) {
        m_diagnostics.log("inserter: the field read before the paste is not the one with the keyboard now; whether "
                          "the paste arrived is unknown");
        return PasteLanding::unconfirmed;
    }
    m_diagnostics.log("inserter: the field did not change after the paste; the text stays on the clipboard");
    return PasteLanding::notLanded;
}

void TextInserter::keepAfterMiss(Clipboard& selection, PendingRestore& pending, const FetchWatch::Mark& ours)
{
    if (&selection == &m_primary) {
        // A selection the user made since is theirs to keep.
        if (FetchWatch::unchangedSince(selection, ours))
            restore(selection, pending);
        else
            pending.saved.reset();
        return;
    }
    // The text stays for the user to paste; a later restore must not bring
    // back what it replaced.
    ++pending.generation;
    pending.saved.reset();
}

void TextInserter::aimPasteAt(const std::string& windowId, std::optional<pid_t> pid)
{
    const std::uint64_t window = windowId.empty() ? 0 : std::strtoull(windowId.c_str(), nullptr, 16);
    // The server's word for the window's process, else the window's own.
    const auto told = window ? m_clipboard.processOf(window) : std::nullopt;
    m_pasteTarget = told ? told : pid;
    // An X window under a Wayland compositor fetches through the compositor's
    // bridge; a clipboard of X's own tells its requests apart without it.
    m_clipboard.expectAsker(m_pasteTarget, window ? Clipboard::Through::compositor : Clipboard::Through::itself);
}

std::optional<TextInserter::PasteLanding> TextInserter::formsAskedInPlace(
    Clipboard& selection, const Meant& meant, PasteChord chord)
{
    // Terminals are the programs that look at each new content before they paste.
    const auto target = chord == PasteChord::controlShiftV ? Clipboard::Target::terminal : Clipboard::Target::other;
    const auto began = std::chrono::steady_clock::now();
    if (selection.awaitFormsAsked(m_pasteTarget, target) == Clipboard::Waited::no)
        return std::nullopt;
    m_diagnostics.log("inserter: waited "
        + std::to_string(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count())
        + " ms for the target to ask for the clipboard's forms");
    // The event loop ran: the keys go only where the text was meant to.
    return keysWouldGoAstray(meant);
}

bool TextInserter::toldApart(const Clipboard& selection, std::optional<pid_t> target, std::int64_t toldBefore)
{
    return selection.tellsAsker(target) && selection.toldRequestsFrom(target) == toldBefore;
}

void TextInserter::readAhead()
{
    m_readAhead = ReadAhead {m_clipboard.changeCount(), m_clipboard.owner(), m_clipboard.snapshot()};
}

ClipboardItem TextInserter::savedClipboard()
{
    // Taken once. A copy made since shows in the change count once its notice
    // reached the event loop, and at once as a new owner when another client made it.
    std::optional<ReadAhead> ahead = std::exchange(m_readAhead, std::nullopt);
    if (ahead && ahead->changeCount == m_clipboard.changeCount() && ahead->owner == m_clipboard.owner())
        return std::move(ahead->item);
    return m_clipboard.snapshot();
}

void TextInserter::restoreLater(Clipboard& selection, PendingRestore& pending, std::int64_t changeCount)
{
    const std::int64_t generation = pending.generation;
    // A target may ask for one form after another: each of its requests puts
    // the restore off until it has been quiet a while.
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    const auto first = std::chrono::steady_clock::now();
    const std::optional<pid_t> target = m_pasteTarget;
    connect(&selection, &Clipboard::dataRequested, timer,
        [timer, &selection, first, target, seen = selection.dataRequestsFrom(target)]() mutable {
            const std::int64_t requests = selection.dataRequestsFrom(target);
            if (requests == seen)
                return;
            seen = requests;
            const auto since
                = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - first);
            if (since < restoreLimit)
                timer->start(std::max(restoreQuiet, restoreDelay - since));
        });
    connect(timer, &QTimer::timeout, this, [this, timer, &selection, &pending, generation, changeCount] {
        timer->deleteLater();
        if (pending.generation != generation)
            return;
        if (selection.changeCount() != changeCount) {
            // The user copied something meanwhile: theirs stays.
            pending.saved.reset();
            return;
        }
        restore(selection, pending);
    });
    timer->start(restoreDelay);
}

void TextInserter::restore(Clipboard& selection, PendingRestore& pending)
{
    if (&selection == &m_clipboard)
        ++m_clipboardWrites;
    const ClipboardItem item = pending.saved.value_or(ClipboardItem {});
    selection.write(item);
    noteWritten(selection, item);
    pending.saved.reset();
}

std::optional<std::string> TextInserter::lastTypedBefore(const LastTyped::Place& place)
{
    // The owner tells another client's copy at once, the change count once
    // its notice came; ours keep the owner, or leave the clipboard empty.
    const std::uint32_t owner = m_clipboard.owner();
    const ClipboardMark& mark = m_clipboardAtTyped;
    if ((owner != 0 && owner != mark.owner)
        || m_clipboard.changeCount() - mark.changeCount > m_clipboardWrites - mark.writes)
        m_lastTyped.clipboardTaken();
    return m_lastTyped.before(place, std::chrono::system_clock::now());
}

void TextInserter::keysPressed()
{
    m_lastTyped.forget();
}

void TextInserter::keyPressed(int keyCode, std::uint64_t flags)
{
    m_lastTyped.keyPressed(keyCode, flags);
}

void TextInserter::noteWritten(const Clipboard& selection, const ClipboardItem& item)
{
    if (&selection == &m_clipboard)
        m_lastWritten = {FetchWatch::markOf(m_clipboard), plainOf(item)};
}

bool TextInserter::clipboardHolds(const std::string& text) const
{
    // A restore still to come puts back what the paste replaced.
    if (m_clipboardRestore.saved)
        return plainOf(*m_clipboardRestore.saved) == text;
    // Content we did not write is the user's copy; it is not read, which
    // would wait on the client that holds it.
    return m_lastWritten && FetchWatch::unchangedSince(m_clipboard, m_lastWritten->mark)
        && m_lastWritten->plain == text;
}

void TextInserter::copyToClipboard(const std::string& text)
{
    // A target still to fetch the last paste would get this copy instead.
    m_fetchWatch.await();
    ++m_clipboardWrites;
    m_clipboard.write({plainFormat(text)});
    noteWritten(m_clipboard, {plainFormat(text)});
    // The keys that the notice names paste from the primary selection there.
    if (m_pasteKeys == PasteChord::shiftInsertPrimary)
        m_primary.write({plainFormat(text)});
}

} // namespace zorvi
