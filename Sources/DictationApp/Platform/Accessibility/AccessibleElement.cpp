#include "Platform/Accessibility/AccessibleElement.h"

#include "Platform/Accessibility/AccessibilityBus.h"
#include "Platform/Accessibility/AccessibleCalls.h"
#include "Platform/Accessibility/AtSpi.h"
#include "Platform/Accessibility/BusApplication.h"
#include "Platform/Accessibility/SilentApplications.h"
#include "Platform/Accessibility/TextUnits.h"
#include "Platform/X11/ActiveWindow.h"
#include "Text/Unicode.h"

#include <atspi/atspi.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace zorvi {

namespace {

constexpr const char* accessibleInterface = "org.a11y.atspi.Accessible";
constexpr const char* textInterface = "org.a11y.atspi.Text";
constexpr const char* editableTextInterface = "org.a11y.atspi.EditableText";
constexpr const char* componentInterface = "org.a11y.atspi.Component";
constexpr const char* documentInterface = "org.a11y.atspi.Document";
constexpr const char* applicationInterface = "org.a11y.atspi.Application";
// Where an object refers to none.
constexpr const char* nullPath = "/org/a11y/atspi/null";
constexpr std::uint32_t screenCoordinates = 0;

std::optional<std::string> takeString(gchar* text)
{
    if (!text)
        return std::nullopt;
    std::string result(text);
    g_free(text);
    return result;
}

bool refersToObject(const AccessibleAddress& address)
{
    return !address.empty() && address.path != nullPath;
}

// The processes whose applications on the bus are kept between searches.
constexpr std::size_t knownProcessesKept = 32;

// Bounds the search for a focused element in a large tree.
constexpr int searchBudget = 4000;
constexpr int searchDepth = 64;
// A window's walk gives up after this many time-outs of one call (but not
// past `walkLimit`, unless one call may take longer), whatever it found by
// then: each level asks its questions together, and a tree large enough to
// take longer holds the thread that searches for seconds.
constexpr int walkTimeFactor = 4;
constexpr std::chrono::milliseconds walkLimit {1000};

std::chrono::steady_clock::time_point walkDeadline()
{
    const std::chrono::milliseconds call(AtSpi::timeoutMs());
    return std::chrono::steady_clock::now() + std::max(call, std::min(walkTimeFactor * call, walkLimit));
}
// A walk that asked about this many objects left much memory behind.
constexpr int largeWalk = 1000;
// How many ancestors are looked at for the document a page is framed in.
constexpr int outermostSearch = 64;

// A document's roles: the page of a browser, an editor's document.
bool isDocument(std::int64_t role)
{
    switch (role) {
    case ATSPI_ROLE_DOCUMENT_FRAME:
    case ATSPI_ROLE_DOCUMENT_WEB:
    case ATSPI_ROLE_DOCUMENT_EMAIL:
    case ATSPI_ROLE_DOCUMENT_PRESENTATION:
    case ATSPI_ROLE_DOCUMENT_SPREADSHEET:
    case ATSPI_ROLE_DOCUMENT_TEXT:
        return true;
    default:
        return false;
    }
}

bool hasState(std::uint64_t states, AtspiStateType state)
{
    const auto bit = static_cast<unsigned>(state);
    return bit < 64 && (states >> bit & 1) != 0;
}

// A browser keeps its page's document marked focused while the keyboard is
// in its address bar or in another window, and the hidden pages it holds are
// marked so all the time: such a mark is believed only where nothing that
// takes text is focused beside it.
bool focusMayBeKept(std::int64_t role, std::uint64_t states)
{
    return isDocument(role) && !hasState(states, ATSPI_STATE_EDITABLE);
}

// What the search needs of an object: its states, how many children it has
// and its role, asked together.
struct SearchFacts {
    std::uint64_t states {0};
    int children {-1};
    std::optional<std::int64_t> role {};

    bool has(AtspiStateType state) const { return hasState(states, state); }
    bool focused() const { return has(ATSPI_STATE_FOCUSED); }
    bool editable() const { return has(ATSPI_STATE_EDITABLE); }
    // Focused, but perhaps only as the document a browser keeps marked.
    bool focusedDocument() const { return focused() && role && focusMayBeKept(*role, states); }
    // Children made only when asked for, and more than a search could ask
    // (a spreadsheet's cells, each marked focused in turn): not searched.
    bool countless() const { return has(ATSPI_STATE_MANAGES_DESCENDANTS) && children > searchBudget; }
    // Not on screen (or not told to be): a page scrolls its focus into view,
    // and a long one keeps most of its objects out of it.
    bool offScreen() const { return !has(ATSPI_STATE_SHOWING); }
};

// Which of the objects hold text, as their text interface answers: an
// element marked editable may have none (a spreadsheet's table of cells).
// Only those focused and editable are asked, all at once.
std::vector<bool> editableText(const std::vector<AccessibleAddress>& objects, const std::vector<SearchFacts>& facts)
{
    std::vector<std::unique_ptr<AccessibleCalls>> calls(objects.size());
    std::vector<AccessibleCalls::Read> reads(objects.size());
    for (std::size_t index = 0; index < objects.size(); ++index) {
        if (!facts[index].focused() || !facts[index].editable())
            continue;
        calls[index] = std::make_unique<AccessibleCalls>(objects[index]);
        reads[index] = calls[index]->property(textInterface, "CharacterCount");
    }
    std::vector<bool> text(objects.size(), false);
    for (std::size_t index = 0; index < objects.size(); ++index) {
        if (!calls[index])
            continue;
        calls[index]->wait();
        text[index] = calls[index]->number(reads[index]).has_value();
    }
    return text;
}

// The facts of each object, asked all at once: one round trip into the
// application for all of them, answered by `answers` or `complete`.
class FactsQuestion {
public:
    // What is asked of every object: all its facts, or only its states and,
    // a round trip later, the count of its children where it is on screen
    // or focused and the role where it is focused, which is all a search
    // looks at first: a long page's level holds thousands of objects, most
    // of them off screen (`countChildren` counts theirs when needed).
    enum class Asked { all, lookedAt };

    explicit FactsQuestion(const std::vector<AccessibleAddress>& objects, Asked asked = Asked::all)
        : m_asked(asked)
    {
        for (const AccessibleAddress& object : objects) {
            m_calls.push_back(std::make_unique<AccessibleCalls>(object));
            AccessibleCalls& calls = *m_calls.back();
            const bool all = asked == Asked::all;
            m_reads.push_back({calls.method(accessibleInterface, "GetState"),
                all ? std::optional(calls.property(accessibleInterface, "ChildCount")) : std::nullopt,
                all ? std::optional(calls.method(accessibleInterface, "GetRole")) : std::nullopt});
        }
    }

    // An object that does not answer has no states and no children.
    std::vector<SearchFacts> answers()
    {
        std::vector<SearchFacts> facts;
        for (std::size_t index = 0; index < m_calls.size(); ++index) {
            m_calls[index]->wait();
            facts.push_back(
                {m_calls[index]->states(m_reads[index].states).value_or(0), childrenOf(index), roleOf(index)});
        }
        if (m_asked == Asked::lookedAt) {
            for (std::size_t index = 0; index < m_calls.size(); ++index) {
                if (facts[index].focused() || !facts[index].offScreen())
                    m_reads[index].children = m_calls[index]->property(accessibleInterface, "ChildCount");
                if (facts[index].focused())
                    m_reads[index].role = m_calls[index]->method(accessibleInterface, "GetRole");
            }
            for (std::size_t index = 0; index < m_calls.size(); ++index) {
                if (!m_reads[index].children && !m_reads[index].role)
                    continue;
                m_calls[index]->wait();
                facts[index].children = childrenOf(index);
                facts[index].role = roleOf(index);
            }
        }
        return facts;
    }

    // None unless every object gave its states and the count of its children.
    std::optional<std::vector<SearchFacts>> complete()
    {
        std::vector<SearchFacts> facts;
        for (std::size_t index = 0; index < m_calls.size(); ++index) {
            m_calls[index]->wait();
            const auto states = m_calls[index]->states(m_reads[index].states);
            const auto children
                = m_reads[index].children ? m_calls[index]->number(*m_reads[index].children) : std::nullopt;
            if (!states || !children)
                return std::nullopt;
            facts.push_back({*states, static_cast<int>(*children), roleOf(index)});
        }
        return facts;
    }

private:
    std::optional<std::int64_t> roleOf(std::size_t index) const
    {
        const auto read = m_reads[index].role;
        return read ? m_calls[index]->number(*read) : std::nullopt;
    }
    // None asked or answered: no children to look at.
    int childrenOf(std::size_t index) const
    {
        const auto read = m_reads[index].children;
        return static_cast<int>((read ? m_calls[index]->number(*read) : std::nullopt).value_or(-1));
    }

    struct Reads {
        AccessibleCalls::Read states;
        std::optional<AccessibleCalls::Read> children;
        std::optional<AccessibleCalls::Read> role;
    };
    Asked m_asked;
    std::vector<std::unique_ptr<AccessibleCalls>> m_calls;
    std::vector<Reads> m_reads;
};

// The count of children of the objects off screen that `FactsQuestion` left
// uncounted, asked all at once; of the first `most` of them only, as many as
// a search could still look below.
void countChildren(const std::vector<AccessibleAddress>& objects, std::vector<SearchFacts>& facts, int most)
{
    std::vector<std::unique_ptr<AccessibleCalls>> calls(objects.size());
    std::vector<AccessibleCalls::Read> reads(objects.size());
    for (std::size_t index = 0; index < objects.size() && most > 0; ++index) {
        if (!facts[index].offScreen() || facts[index].focused())
            continue;
        --most;
        calls[index] = std::make_unique<AccessibleCalls>(objects[index]);
        reads[index] = calls[index]->property(accessibleInterface, "ChildCount");
    }
    for (std::size_t index = 0; index < objects.size(); ++index) {
        if (!calls[index])
            continue;
        calls[index]->wait();
        facts[index].children = static_cast<int>(calls[index]->number(reads[index]).value_or(-1));
    }
}

// One window's search: what is left of its budget, and what stands for the
// focus when nothing focused there takes text: the first focused element met
// that is not editable, else the first focused document.
struct WindowSearch {
    int budget {searchBudget};
    std::optional<AccessibleAddress> plain {};
    std::optional<AccessibleAddress> document {};
    // A focused element that ends the walk (see `endsWalk`), once met.
    std::optional<AccessibleAddress> ending {};
    // When the walk gives up, however far it came.
    std::chrono::steady_clock::time_point deadline {};
    // The first few fields met on the way, none of them focused then.
    std::vector<AccessibleAddress> fields {};

    bool over() const { return ending || budget <= 0 || std::chrono::steady_clock::now() >= deadline; }
};

// Whether a focused element without editable text is where the keyboard is,
// so that the rest of its window need not be walked: a link, a list or a
// table of rows and its rows and cells, a menu item. Walked past are those
// that stand for a field the keyboard is in: a tab and every container (Qt
// marks them focused along with the editor they hand their focus to, and
// any widget that does so, a button too), a spreadsheet's table marked
// editable around the cell being edited, and a document a browser keeps
// marked.
bool endsWalk(const SearchFacts& facts)
{
    if (!facts.role || facts.editable())
        return false;
    switch (*facts.role) {
    case ATSPI_ROLE_LINK:
    case ATSPI_ROLE_LIST:
    case ATSPI_ROLE_LIST_BOX:
    case ATSPI_ROLE_LIST_ITEM:
    case ATSPI_ROLE_TREE:
    case ATSPI_ROLE_TREE_ITEM:
    case ATSPI_ROLE_TREE_TABLE:
    case ATSPI_ROLE_TABLE:
    case ATSPI_ROLE_TABLE_ROW:
    case ATSPI_ROLE_TABLE_CELL:
    case ATSPI_ROLE_MENU_ITEM:
    case ATSPI_ROLE_CHECK_MENU_ITEM:
    case ATSPI_ROLE_RADIO_MENU_ITEM:
        return true;
    default:
        return false;
    }
}

// How many objects below an element that ends the walk are looked at for a
// field it holds (an entry in a list row being renamed).
constexpr int belowEndingBudget = 64;
// How many of the fields met on the way to the focus are kept with it: a
// browser keeps its page's focus marked while its address bar has the keys.
constexpr std::size_t fieldsBesideKept = 8;

// A focused element with editable text; one without is kept aside and the
// search goes on past it: Qt marks a tab, the containers and the status bar's
// buttons focused along with the editor they hand their focus to, a browser
// keeps a page's document marked focused wherever the keyboard is, and a
// spreadsheet marks its table focused around the cell being edited.
std::optional<AccessibleAddress> focusedAt(
    const AccessibleAddress& node, const SearchFacts& facts, bool text, WindowSearch& search)
{
    if (facts.editable() && text)
        return node;
    auto& aside = facts.focusedDocument() ? search.document : search.plain;
    if (!aside)
        aside = node;
    return std::nullopt;
}

std::optional<AccessibleAddress> focusedChildBelow(
    const AccessibleAddress& node, const SearchFacts& facts, WindowSearch& search, int depth);

// A field focused below an element that ends the walk, looked for in a few
// objects only; the walk ends either way.
std::optional<AccessibleAddress> endedAt(
    const AccessibleAddress& node, const SearchFacts& facts, WindowSearch& search, int depth)
{
    const int given = std::min(search.budget, belowEndingBudget);
    WindowSearch below {given, {}, {}, {}, search.deadline};
    auto found = focusedChildBelow(node, facts, below, depth + 1);
    search.budget -= given - below.budget;
    search.ending = node;
    return found;
}

// The focused editable element below a node already looked at. Its children
// are asked for all at once, as many as the budget allows, and then their
// facts all at once.
std::optional<AccessibleAddress> focusedChildBelow(
    const AccessibleAddress& node, const SearchFacts& facts, WindowSearch& search, int depth)
{
    const int asked = std::min(facts.children, search.budget);
    if (asked <= 0 || depth > searchDepth || facts.countless() || search.over())
        return std::nullopt;
    std::vector<AccessibleAddress> children;
    // All in one answer, where the children stand before anyone asks: a
    // call for each is thousands on a long page. One by one where they are
    // made only when asked for, and where the list is not answered.
    const bool made = facts.has(ATSPI_STATE_MANAGES_DESCENDANTS);
    bool busy = false;
    if (!made) {
        AccessibleCalls calls(node);
        const auto read = calls.method(accessibleInterface, "GetChildren");
        calls.wait();
        // Too busy to answer: asking again, one by one, would wait as long again.
        busy = calls.unanswered(read);
        if (auto listed = calls.objects(read)) {
            for (auto& child : *listed) {
                if (static_cast<int>(children.size()) == asked)
                    break;
                if (refersToObject(child))
                    children.push_back(std::move(child));
            }
        }
    }
    if (made || (children.empty() && !busy)) {
        AccessibleCalls calls(node);
        std::vector<AccessibleCalls::Read> reads;
        for (int index = 0; index < asked; ++index)
            reads.push_back(calls.method(accessibleInterface, "GetChildAtIndex", {index}));
        calls.wait();
        for (const AccessibleCalls::Read read : reads) {
            auto child = calls.object(read);
            if (child && refersToObject(*child))
                children.push_back(std::move(*child));
        }
    }
    search.budget -= static_cast<int>(children.size());
    std::vector<SearchFacts> known = FactsQuestion(children, FactsQuestion::Asked::lookedAt).answers();
    const std::vector<bool> text = editableText(children, known);
    for (std::size_t index = 0; index < children.size() && search.fields.size() < fieldsBesideKept; ++index) {
        if (known[index].editable() && !known[index].focused())
            search.fields.push_back(children[index]);
    }
    std::optional<std::size_t> ending;
    for (std::size_t index = 0; index < children.size(); ++index) {
        if (!known[index].focused())
            continue;
        if (auto found = focusedAt(children[index], known[index], text[index], search))
            return found;
        if (!ending && endsWalk(known[index]))
            ending = index;
    }
    if (ending)
        return endedAt(children[*ending], known[*ending], search, depth);
    // Those on screen first: the budget of a long page would end in the
    // paragraphs above the comment box the user scrolled down to.
    for (const bool offScreen : {false, true}) {
        if (offScreen && !search.over())
            countChildren(children, known, search.budget);
        for (std::size_t index = 0; index < children.size(); ++index) {
            if (search.over())
                return std::nullopt;
            if (known[index].offScreen() != offScreen)
                continue;
            if (auto found = focusedChildBelow(children[index], known[index], search, depth + 1))
                return found;
        }
    }
    return std::nullopt;
}

// What one window holds focused: an editable element, else what stands for
// the focus there.
struct WindowFocus {
    std::optional<AccessibleAddress> element {};
    bool editable {false};
    // Whether the element is one that ends the walk (see `endsWalk`).
    bool ending {false};
    // The fields met on the way to it, not focused then.
    std::vector<AccessibleAddress> beside {};
};

WindowFocus focusedInWindow(
    const AccessibleAddress& window, const SearchFacts& facts, std::chrono::steady_clock::time_point deadline)
{
    WindowSearch search {searchBudget - 1};
    search.deadline = deadline;
    if (facts.focused()) {
        if (auto found = focusedAt(window, facts, editableText({window}, {facts}).front(), search))
            return {std::move(found), true};
    }
    const struct GiveBack {
        const WindowSearch& search;
        // The answers about thousands of objects are as many small
        // messages, which the allocator keeps for this thread once they are
        // freed: given back at once, the process shrinks back towards its
        // size at rest after a dictation on a long page.
        ~GiveBack()
        {
            if (searchBudget - search.budget >= largeWalk)
                malloc_trim(0);
        }
    } giveBack {search};
    if (auto found = facts.focused() && endsWalk(facts) ? endedAt(window, facts, search, 0)
                                                        : focusedChildBelow(window, facts, search, 0))
        return {std::move(found), true, false, std::move(search.fields)};
    const bool ending = search.ending.has_value();
    return {ending         ? search.ending
            : search.plain ? search.plain
                           : search.document,
        false, ending, std::move(search.fields)};
}

// The applications on the bus, as the registry lists them; those of process
// `pid` only, when given, else those of every process but ours: our own
// answer the bus on our main thread, and a search from there would wait for
// an answer it holds up itself (once per call, each taken for a busy one's).
std::vector<AccessibleAddress> applications(std::optional<pid_t> pid)
{
    const pid_t own = getpid();
    std::vector<AccessibleAddress> matching;
    for (BusApplication& app : BusApplication::listed()) {
        if (pid ? app.pid != pid : app.pid == own)
            continue;
        // Of every process, one silent earlier in this dictation is left out
        // as one that holds no focus: it had its call's time-out, and a try
        // again for a busy target would wait on it each time. The target
        // itself, found in front by the last look, is never left out.
        if (!pid && SilentApplications::noted(app.address.busName))
            continue;
        matching.push_back(std::move(app.address));
    }
    return matching;
}

} // namespace

struct AccessibleElement::Snapshot {
    std::string text;
    TextUnit unit {TextUnit::utf16};

    std::int64_t toTarget(std::int64_t offset) const { return TextUnits::fromUtf16(text, offset, unit); }
    std::int64_t fromTarget(std::int64_t offset) const { return TextUnits::toUtf16(text, offset, unit); }
    std::int64_t length() const { return static_cast<std::int64_t>(Unicode::utf16Length(text)); }
};

std::optional<AccessibleElement> AccessibleElement::focused(std::optional<pid_t> pid)
{
    return search(
        [pid] {
            return Frontmost {pid.has_value(), pid};
        },
        false, TextNext::no, Remembered::confirm, Keyboard::anywhere, nullptr);
}

std::optional<AccessibleElement> AccessibleElement::focusedInActiveWindow(
    std::optional<ActiveWindow>* active, TextNext next, Remembered remembered, Miss* miss)
{
    return search(
        [active]() {
            const auto window = ActiveWindow::current();
            if (active)
                *active = window;
            return window ? Frontmost {true, window->pid, window->windowId} : Frontmost {};
        },
        true, next, remembered, Keyboard::only, miss);
}

std::string AccessibleElement::explained(Miss miss)
{
    switch (miss) {
    case Miss::none:
        break;
    case Miss::noBus:
        return "the accessibility bus is out of reach or switched off";
    case Miss::noProcess:
        return "the active window names no process";
    case Miss::noApplication:
        return "the active window's process has no application on the accessibility bus";
    case Miss::noActiveWindow:
        return "the application marks none of its windows active, and no one window holds a focused field";
    case Miss::onlyBehind:
        return "the focus was found only in a window behind the active one";
    case Miss::nothingFocused:
        return "nothing is focused in the active window, or it did not answer";
    }
    return "the focused element was found";
}

namespace {

// An application on the bus and its windows as last seen, in its order;
// none until looked at.
struct KnownApplication {
    AccessibleAddress app;
    std::optional<std::vector<AccessibleAddress>> windows {};
};

// Held while what searches keep between them is read or changed, never while
// a search waits for an answer: searches run on several threads at once, and
// the short one on the main thread must not wait for a long one elsewhere.
std::mutex& keptLock()
{
    static std::mutex lock;
    return lock;
}

// The applications on the bus of each process the focus was searched in, kept
// between searches with their windows: finding them again asks the registry
// for every application, the bus for each one's process and the application
// for each window, round trips that a starting dictation would otherwise wait
// for. Whether they still stand is asked along with the first question of
// each search; the focused element itself is searched afresh every time.
// Used under `keptLock` only.
std::map<pid_t, std::vector<KnownApplication>>& applicationsByProcess()
{
    // Never destroyed: a reader thread may still search while the process ends.
    static auto& known = *new std::map<pid_t, std::vector<KnownApplication>>();
    return known;
}

std::vector<std::pair<AccessibleAddress, SearchFacts>> paired(
    const std::vector<AccessibleAddress>& objects, const std::vector<SearchFacts>& facts)
{
    std::vector<std::pair<AccessibleAddress, SearchFacts>> pairs;
    for (std::size_t index = 0; index < objects.size(); ++index)
        pairs.emplace_back(objects[index], facts[index]);
    return pairs;
}

// The application's windows with their facts. The windows kept from the last
// search serve while the application still lists the same ones: their facts
// and that list come in one round trip. `gone` tells that it did not answer;
// in a search of every application (`among`), one that let the list's call
// run out is noted silent for the rest of the dictation.
std::vector<std::pair<AccessibleAddress, SearchFacts>> windowsOf(KnownApplication& known, bool among, bool& gone)
{
    std::optional<std::vector<AccessibleAddress>> current;
    {
        AccessibleCalls app(known.app);
        const auto listed = app.method(accessibleInterface, "GetChildren");
        if (known.windows) {
            // Queued before the list is awaited, so that both travel together.
            FactsQuestion question(*known.windows);
            app.wait();
            const auto facts = question.complete();
            current = app.objects(listed);
            if (current && facts && *current == *known.windows)
                return paired(*known.windows, *facts);
        } else {
            app.wait();
            current = app.objects(listed);
        }
        if (among && app.unanswered(listed))
            SilentApplications::note(known.app.busName);
    }
    known.windows.reset();
    if (!current) {
        gone = true;
        return {};
    }
    std::vector<AccessibleAddress> windows;
    for (auto& window : *current) {
        if (refersToObject(window))
            windows.push_back(std::move(window));
    }
    auto found = paired(windows, FactsQuestion(windows).answers());
    known.windows = std::move(windows);
    return found;
}

// What a search of an application's windows found.
struct FocusAmong {
    std::optional<AccessibleAddress> element {};
    bool editable {false};
    // Where the keys go, as far as the windows tell.
    bool withKeyboard {false};
    // The window marked active it was found in.
    std::optional<AccessibleAddress> activeWindow {};
    // Whether any of the windows is marked active.
    bool anyActive {false};
    // Whether the element ends the walk (see `endsWalk`).
    bool ending {false};
    // The fields met on the way to the element in its window, not focused then.
    std::vector<AccessibleAddress> beside {};
    // Whether the answer holds while the element stays focused and those
    // fields do not become so: a field with the keyboard, or an element that
    // ends the walk with nothing editable focused beside it.
    bool confirmable {false};
};

// The focused element in the windows of `apps`, those marked active first:
// other windows may keep a focused child of their own, and only one marked
// active has the keyboard. `named` tells that `apps` are the applications of
// the process whose window the display names active: where none of their
// windows is marked active (a browser whose frames no client has asked
// about yet), a field found focused in exactly one of them has the keyboard.
// `gone` tells whether an application no longer answered.
FocusAmong focusedAmong(std::vector<KnownApplication>& apps, bool named, bool& gone)
{
    std::vector<std::pair<AccessibleAddress, SearchFacts>> windows;
    for (auto& app : apps) {
        for (auto& window : windowsOf(app, !named, gone))
            windows.push_back(std::move(window));
    }
    // One bound for the walks of all the windows: an application that marks
    // none active has each of them walked.
    const auto deadline = walkDeadline();
    FocusAmong among;
    for (const auto& [window, facts] : windows)
        among.anyActive = among.anyActive || facts.has(ATSPI_STATE_ACTIVE);
    for (const auto& [window, facts] : windows) {
        if (!facts.has(ATSPI_STATE_ACTIVE))
            continue;
        if (auto found = focusedInWindow(window, facts, deadline); found.element) {
            const bool confirmable = found.editable || found.ending;
            return {std::move(found.element), found.editable, true, window, true, found.ending, std::move(found.beside),
                confirmable};
        }
    }
    const bool counted = named && !among.anyActive;
    WindowFocus onlyField;
    WindowFocus onlyEnding;
    int fields = 0;
    int endings = 0;
    for (const auto& [window, facts] : windows) {
        if (facts.has(ATSPI_STATE_ACTIVE))
            continue;
        auto found = focusedInWindow(window, facts, deadline);
        if (!found.element)
            continue;
        if (!among.element) {
            among.element = found.element;
            among.editable = found.editable;
            among.ending = found.ending;
            among.beside = found.beside;
        }
        if (!counted)
            break;
        if (found.editable && ++fields == 1)
            onlyField = std::move(found);
        else if (found.ending && ++endings == 1)
            onlyEnding = std::move(found);
        if (fields > 1)
            break;
    }
    if (counted && fields == 1) {
        among.element = std::move(onlyField.element);
        among.editable = true;
        among.ending = false;
        among.beside = std::move(onlyField.beside);
        among.withKeyboard = true;
    }
    // A link or a list focused in one window, where none holds a field, tells
    // more of the focus than a document a hidden page keeps marked, and tells
    // the same while it stays so.
    const bool onlyLink = counted && fields == 0 && endings == 1;
    if (onlyLink) {
        among.element = std::move(onlyEnding.element);
        among.editable = false;
        among.ending = true;
        among.beside = std::move(onlyEnding.beside);
    }
    among.confirmable = counted && (fields == 1 || onlyLink);
    return among;
}

struct DescriptionReads {
    AccessibleCalls::Read role;
    AccessibleCalls::Read identifier;
    AccessibleCalls::Read process;
    AccessibleCalls::Read states;
};

DescriptionReads askDescription(AccessibleCalls& calls)
{
    return {calls.method(accessibleInterface, "GetRole"), calls.property(accessibleInterface, "AccessibleId"),
        calls.processId(), calls.method(accessibleInterface, "GetState")};
}

// The name of a role the bus numbers, as the toolkit library spells it; none
// for a number it does not know.
std::optional<std::string> knownRoleName(std::int64_t number)
{
    if (number < 0 || number >= ATSPI_ROLE_COUNT || number == ATSPI_ROLE_EXTENDED)
        return std::nullopt;
    return takeString(atspi_role_get_name(static_cast<AtspiRole>(number)));
}

// The role's name as the application itself gives it.
std::string ownRoleName(const AccessibleAddress& object)
{
    AccessibleCalls calls(object);
    const auto name = calls.method(accessibleInterface, "GetRoleName");
    calls.wait();
    return calls.text(name).value_or("");
}

// The application is asked only for a role the library cannot name: that
// is a round trip into it, which every starting dictation waited for.
std::string roleName(std::int64_t number, const AccessibleAddress& object)
{
    auto known = knownRoleName(number);
    return known ? std::move(*known) : ownRoleName(object);
}

AccessibleElement::Description describedBy(
    const AccessibleCalls& calls, const DescriptionReads& reads, const AccessibleAddress& object)
{
    AccessibleElement::Description description;
    if (const auto number = calls.number(reads.role)) {
        description.role.password = *number == ATSPI_ROLE_PASSWORD_TEXT;
        description.role.name = roleName(*number, object);
    }
    description.identifier = calls.text(reads.identifier).value_or("");
    if (const auto pid = calls.number(reads.process); pid && *pid != 0)
        description.processId = static_cast<pid_t>(*pid);
    if (const auto states = calls.states(reads.states))
        description.editable = hasState(*states, ATSPI_STATE_EDITABLE);
    return description;
}

// The element last found focused in a process, with the active window it was
// found in: while the user dictates into one field, or stays on one link of a
// long page, asking whether it still is the one takes one round trip where a
// search takes several (thousands of calls on such a page).
struct FocusHint {
    AccessibleAddress element;
    // A field with editable text; else an element that ends the walk.
    bool editable {true};
    // The window marked active it was found in; none where the application
    // marks none (a browser, or one too busy to answer for its windows).
    std::optional<AccessibleAddress> window;
    // Then the display's window that had the keyboard as it was found the
    // one field focused among the application's windows: the hint holds only
    // while that window has it.
    std::uint64_t displayWindow {0};
    // Whether a caller that reads the text next read it the last time the
    // element was found: then the next such search asks for the text along
    // with the check, a round trip fewer before a dictation starts.
    bool textRead {false};
    // The fields the search met on its way to the element: a browser keeps its
    // page's focus marked while one of them (its address bar) has the keys.
    std::vector<AccessibleAddress> beside {};
    // What the search told of the element: none where it has the keyboard.
    AccessibleElement::Miss miss {AccessibleElement::Miss::none};
};

// Used under `keptLock` only.
std::map<pid_t, FocusHint>& focusHints()
{
    // Never destroyed, as the applications kept above.
    static auto& hints = *new std::map<pid_t, FocusHint>();
    return hints;
}

// The process whose hint was kept last: the one a dictation most likely
// starts in again. Used under `keptLock` only.
std::optional<pid_t>& lastHintProcess()
{
    static std::optional<pid_t> process;
    return process;
}

// Under `keptLock`.
void forgetHintKept(pid_t pid)
{
    focusHints().erase(pid);
    if (lastHintProcess() == pid)
        lastHintProcess().reset();
}

void forgetHint(pid_t pid)
{
    const std::lock_guard lock(keptLock());
    forgetHintKept(pid);
}

std::optional<FocusHint> hintOf(pid_t pid)
{
    const std::lock_guard lock(keptLock());
    const auto hint = focusHints().find(pid);
    return hint == focusHints().end() ? std::nullopt : std::optional(hint->second);
}

// The hint kept last, with its process.
std::optional<std::pair<pid_t, FocusHint>> lastHint()
{
    const std::lock_guard lock(keptLock());
    const auto last = lastHintProcess();
    const auto hint = last ? focusHints().find(*last) : focusHints().end();
    return hint == focusHints().end() ? std::nullopt : std::optional(std::pair {*last, hint->second});
}

// A caller that reads the text next found the element by its hint: the text
// is asked along next time only if it reads it now.
void noteTextUnread(pid_t pid, const AccessibleAddress& element)
{
    const std::lock_guard lock(keptLock());
    if (const auto hint = focusHints().find(pid); hint != focusHints().end() && hint->second.element == element)
        hint->second.textRead = false;
}

// The applications kept for the process, taken out while a search uses them.
std::optional<std::vector<KnownApplication>> takeKnown(pid_t pid)
{
    const std::lock_guard lock(keptLock());
    auto& known = applicationsByProcess();
    const auto cached = known.find(pid);
    if (cached == known.end())
        return std::nullopt;
    auto apps = std::move(cached->second);
    known.erase(cached);
    return apps;
}

void keepKnown(pid_t pid, std::vector<KnownApplication> apps)
{
    const std::lock_guard lock(keptLock());
    auto& known = applicationsByProcess();
    // Processes come and go: a long session must not keep every one it met.
    if (known.size() >= knownProcessesKept)
        known.clear();
    known[pid] = std::move(apps);
}

// Whether the hint is still the focused element of its window, and that
// window still the active one, as the application answers now. Both states
// come in one round trip, with what describes the element, for the caller's
// first question. Anything else (an object gone, a state missing, a call that
// failed) refutes it: a field that was focused a moment ago is never taken
// for the one focused now.
class HintCheck {
public:
    explicit HintCheck(const FocusHint& hint)
        : m_object(hint.element)
        , m_editable(hint.editable)
        , m_element(hint.element)
        , m_window(hint.window ? std::make_unique<AccessibleCalls>(*hint.window) : nullptr)
        , m_described(askDescription(m_element))
        , m_characters(m_element.property(textInterface, "CharacterCount"))
        , m_children(m_element.property(accessibleInterface, "ChildCount"))
        , m_windowStates(m_window ? std::optional(m_window->method(accessibleInterface, "GetState")) : std::nullopt)
    {
        for (const AccessibleAddress& field : hint.beside) {
            m_beside.push_back(std::make_unique<AccessibleCalls>(field));
            m_besideStates.push_back(m_beside.back()->method(accessibleInterface, "GetState"));
        }
    }

    // The element's description when the hint holds.
    std::optional<AccessibleElement::Description> answer()
    {
        m_element.wait();
        if (m_window)
            m_window->wait();
        for (const auto& field : m_beside)
            field->wait();
        const auto focused = m_element.states(m_described.states);
        if (!focused || !hasState(*focused, ATSPI_STATE_FOCUSED))
            return std::nullopt;
        if (m_window) {
            const auto active = m_window->states(*m_windowStates);
            if (!active || !hasState(*active, ATSPI_STATE_ACTIVE))
                return std::nullopt;
        }
        // A field met on the way that has the focus now has the keys, though
        // the element kept its mark; one that did not answer may have them.
        for (std::size_t index = 0; index < m_beside.size(); ++index) {
            const auto states = m_beside[index]->states(m_besideStates[index]);
            if (!states || hasState(*states, ATSPI_STATE_FOCUSED))
                return std::nullopt;
        }
        const auto role = m_element.number(m_described.role);
        if (!role)
            return std::nullopt;
        if (m_editable) {
            // A field that no longer holds text is searched for again: the
            // field the keys go to may have come beside it since.
            if (!hasState(*focused, ATSPI_STATE_EDITABLE) || !m_element.number(m_characters))
                return std::nullopt;
        } else {
            // A link or a list still one, with nothing focused below it (an
            // entry in a list row being renamed), as the search saw it. Other
            // elements without text are searched for again: a tab stays
            // marked focused beside a document opened since, and a document
            // may be kept marked while the keyboard is elsewhere in its window.
            const SearchFacts facts {*focused, static_cast<int>(m_element.number(m_children).value_or(-1)), role};
            if (!endsWalk(facts))
                return std::nullopt;
            WindowSearch below {belowEndingBudget};
            below.deadline = walkDeadline();
            if (focusedChildBelow(m_object, facts, below, 1))
                return std::nullopt;
        }
        return describedBy(m_element, m_described, m_object);
    }

private:
    AccessibleAddress m_object;
    bool m_editable;
    AccessibleCalls m_element;
    std::unique_ptr<AccessibleCalls> m_window;
    DescriptionReads m_described;
    AccessibleCalls::Read m_characters;
    AccessibleCalls::Read m_children;
    std::optional<AccessibleCalls::Read> m_windowStates;
    std::vector<std::unique_ptr<AccessibleCalls>> m_beside {};
    std::vector<AccessibleCalls::Read> m_besideStates {};
};

// Remembers what a search found in the process, or forgets the hint when its
// answer may change while the element stays focused: a field with the
// keyboard, or a link or a list that ends the walk, in a window marked
// active, or where none is, in the display's window `displayWindow`.
void keepHint(pid_t pid, const FocusAmong& among, AccessibleElement::Miss miss, std::uint64_t displayWindow)
{
    const std::lock_guard lock(keptLock());
    auto& hints = focusHints();
    const auto& window = among.activeWindow;
    if (!among.element || !among.confirmable || (!window && displayWindow == 0)) {
        forgetHintKept(pid);
        return;
    }
    const AccessibleAddress& found = *among.element;
    const auto kept = hints.find(pid);
    // Found again by a search: what a reader of its text did still holds.
    const bool textRead = kept != hints.end() && kept->second.element == found && kept->second.textRead;
    if (hints.size() >= knownProcessesKept)
        hints.clear();
    hints[pid] = FocusHint {found, among.editable, window, window ? 0 : displayWindow, textRead, among.beside, miss};
    lastHintProcess() = pid;
}

void noteTextRead(const AccessibleAddress& element)
{
    const std::lock_guard lock(keptLock());
    for (auto& [pid, hint] : focusHints()) {
        if (hint.element == element)
            hint.textRead = true;
    }
}

} // namespace

// The text of an element with its first selection and caret, asked in one batch.
struct AccessibleElement::TextQuestion {
    explicit TextQuestion(const AccessibleAddress& object)
        : calls(object)
        , selections(calls.method(textInterface, "GetNSelections"))
        , selected(calls.method(textInterface, "GetSelection", {0}))
        , caret(calls.property(textInterface, "CaretOffset"))
        , count(calls.property(textInterface, "CharacterCount"))
        , toEnd(calls.method(textInterface, "GetText", {0, -1}))
    { }

    // Asked along with a hint's check only for a caller that reads the text
    // next, and only when one read it the last time the element was found.
    static std::unique_ptr<TextQuestion> alongWith(const FocusHint& hint, TextNext next)
    {
        return next == TextNext::yes && hint.textRead ? std::make_unique<TextQuestion>(hint.element) : nullptr;
    }

    AccessibleCalls calls;
    AccessibleCalls::Read selections;
    AccessibleCalls::Read selected;
    AccessibleCalls::Read caret;
    AccessibleCalls::Read count;
    AccessibleCalls::Read toEnd;
};

// The check of the hint last kept, sent before the active window is known.
struct AccessibleElement::EarlyCheck {
    EarlyCheck(pid_t process, const FocusHint& hint, TextNext next)
        : pid(process)
        , check(hint)
        , text(TextQuestion::alongWith(hint, next))
    { }

    pid_t pid;
    HintCheck check;
    std::unique_ptr<TextQuestion> text;
};

std::optional<AccessibleElement> AccessibleElement::search(const std::function<Frontmost()>& frontmost, bool checkAhead,
    TextNext next, Remembered remembered, Keyboard keyboard, Miss* miss)
{
    Miss why = Miss::noBus;
    const struct Told {
        Miss& why;
        Miss* miss;
        ~Told()
        {
            if (miss)
                *miss = why;
        }
    } told {why, miss};
    // The user's switch: while it is off, no field of theirs is read, even in
    // applications that joined the bus anyway. Its answer comes over the
    // session bus while the search runs over the accessibility bus; the
    // search reads no text, and finds nothing unless the switch is on.
    AccessibilityBus::SwitchQuestion switchedOn;
    AtSpi::Lock lock;
    if (!lock.connected())
        return std::nullopt;
    std::unique_ptr<EarlyCheck> early;
    const bool confirm = remembered == Remembered::confirm;
    if (const auto last = checkAhead && confirm ? lastHint() : std::nullopt)
        early = std::make_unique<EarlyCheck>(last->first, last->second, next);
    auto found = focusedIn(frontmost(), std::move(early), next, remembered, why);
    if (keyboard == Keyboard::only && why != Miss::none)
        return std::nullopt;
    if (!found)
        return std::nullopt;
    if (!switchedOn.on()) {
        why = Miss::noBus;
        return std::nullopt;
    }
    return found;
}

std::optional<AccessibleElement> AccessibleElement::focusedIn(
    Frontmost frontmost, std::unique_ptr<EarlyCheck> early, TextNext next, Remembered remembered, Miss& miss)
{
    const std::optional<pid_t> pid = frontmost.pid;
    const auto made = [next](const AccessibleAddress& object) {
        AccessibleElement element(object);
        element.m_textNext = next == TextNext::yes;
        return element;
    };
    if (pid && remembered == Remembered::confirm) {
        // A hint found in no window marked active holds only while the
        // display names the window it was found in.
        const auto hint = hintOf(*pid);
        if (hint && (hint->displayWindow == 0 || hint->displayWindow == frontmost.window)) {
            std::optional<Description> described;
            std::unique_ptr<TextQuestion> text;
            if (early && early->pid == *pid) {
                text = std::move(early->text);
                described = early->check.answer();
            } else {
                HintCheck check(*hint);
                text = TextQuestion::alongWith(*hint, next);
                described = check.answer();
            }
            early.reset();
            if (described) {
                AccessibleElement element = made(hint->element);
                element.m_description = std::move(described);
                // Asked along next time only if this caller reads it now;
                // other callers leave that as the last reader left it.
                if (next == TextNext::yes)
                    noteTextUnread(*pid, hint->element);
                if (text)
                    element.m_textAsFound = element.textAndSelection(*text);
                // As the search told: a link where no window is marked
                // active is no field with the keyboard, now as then.
                miss = hint->miss;
                return element;
            }
            forgetHint(*pid);
        }
    }
    // An early check of another process is dropped before any hint changes.
    early.reset();
    // Found in an active window: of the frontmost process, or of any where
    // the display names no active window. The windows of other processes and
    // the inactive ones of this one may keep a focus of their own.
    const auto ended = [&](FocusAmong& among) -> std::optional<AccessibleElement> {
        if (among.withKeyboard)
            miss = Miss::none;
        else if (!among.anyActive)
            miss = Miss::noActiveWindow;
        else
            miss = among.element ? Miss::onlyBehind : Miss::nothingFocused;
        if (pid)
            keepHint(*pid, among, miss, frontmost.window);
        if (!among.element)
            return std::nullopt;
        return made(*among.element);
    };
    std::vector<KnownApplication> searched;
    FocusAmong among;
    if (pid) {
        if (auto cached = takeKnown(*pid)) {
            bool gone = false;
            among = focusedAmong(*cached, true, gone);
            if (among.element) {
                keepKnown(*pid, std::move(*cached));
                return ended(among);
            }
            // Looked for again below in the applications as they are now: one
            // may have ended, or the process may have joined the bus anew.
            searched = std::move(*cached);
        }
    }
    // Where the display names the active window, no other process has the
    // keys: one that is off the bus, or a window that names no process, is
    // not looked for in the others, whose focus would tell nothing.
    if (frontmost.named && !pid) {
        miss = Miss::noProcess;
        return std::nullopt;
    }
    auto listed = applications(pid);
    const bool ofProcess = pid.has_value();
    if (listed.empty() && ofProcess) {
        forgetHint(*pid);
        miss = Miss::noApplication;
        return std::nullopt;
    }
    // The same objects as those just searched: nothing new to look in.
    const bool same = !searched.empty() && searched.size() == listed.size()
        && std::equal(searched.begin(), searched.end(), listed.begin(),
            [](const auto& left, const auto& right) { return left.app == right; });
    std::vector<KnownApplication> apps;
    for (std::size_t index = 0; index < listed.size(); ++index) {
        if (same)
            apps.push_back(std::move(searched[index]));
        else
            apps.push_back({std::move(listed[index])});
    }
    bool gone = false;
    if (!same)
        among = focusedAmong(apps, ofProcess, gone);
    if (ofProcess && !gone && !apps.empty())
        keepKnown(*pid, std::move(apps));
    return ended(among);
}

AccessibleElement::AccessibleElement(AccessibleAddress object)
    : m_object(std::move(object))
{ }

std::string AccessibleElement::role() const
{
    return ownRoleName(m_object);
}

bool AccessibleElement::isPassword() const
{
    return roleAndKind().password;
}

AccessibleElement::Role AccessibleElement::roleAndKind() const
{
    if (m_description)
        return m_description->role;
    AccessibleCalls calls(m_object);
    const auto read = calls.method(accessibleInterface, "GetRole");
    calls.wait();
    const auto number = calls.number(read);
    if (!number)
        return {};
    return {roleName(*number, m_object), *number == ATSPI_ROLE_PASSWORD_TEXT};
}

AccessibleElement::Description AccessibleElement::description() const
{
    if (m_description)
        return *m_description;
    AccessibleCalls calls(m_object);
    const DescriptionReads reads = askDescription(calls);
    calls.wait();
    return describedBy(calls, reads, m_object);
}

std::string AccessibleElement::identifier() const
{
    AccessibleCalls calls(m_object);
    const auto read = calls.property(accessibleInterface, "AccessibleId");
    calls.wait();
    return calls.text(read).value_or("");
}

std::optional<pid_t> AccessibleElement::processId() const
{
    AccessibleCalls calls(m_object);
    const auto read = calls.processId();
    calls.wait();
    const auto pid = calls.number(read);
    if (!pid || *pid == 0)
        return std::nullopt;
    return static_cast<pid_t>(*pid);
}

std::optional<AccessibleElement> AccessibleElement::parent() const
{
    AccessibleCalls calls(m_object);
    const auto read = calls.property(accessibleInterface, "Parent");
    calls.wait();
    const auto parent = calls.object(read);
    if (!parent || !refersToObject(*parent))
        return std::nullopt;
    return AccessibleElement(*parent);
}

bool AccessibleElement::outermost() const
{
    // Its role and parent first, then each ancestor's role and parent in one
    // round trip, up to the application.
    AccessibleCalls calls(m_object);
    const auto roleRead = calls.method(accessibleInterface, "GetRole");
    const auto parentRead = calls.property(accessibleInterface, "Parent");
    calls.wait();
    const auto role = calls.number(roleRead);
    auto parent = calls.object(parentRead);
    if (!role)
        return false;
    const bool document = isDocument(*role);
    if (!document && *role != ATSPI_ROLE_FRAME && *role != ATSPI_ROLE_WINDOW && *role != ATSPI_ROLE_DIALOG)
        return false;
    for (int looked = 0; looked < outermostSearch; ++looked) {
        // An object without a parent stands at the top.
        if (!parent || !refersToObject(*parent))
            return true;
        AccessibleCalls up(*parent);
        const auto upRole = up.method(accessibleInterface, "GetRole");
        const auto upParent = up.property(accessibleInterface, "Parent");
        up.wait();
        const auto ancestor = up.number(upRole);
        if (!ancestor)
            return false;
        if (*ancestor == ATSPI_ROLE_APPLICATION)
            return true;
        // A window inside anything but the application is no top-level one;
        // a document inside another is a framed one.
        if (!document || isDocument(*ancestor))
            return false;
        parent = up.object(upParent);
    }
    return false;
}

std::optional<std::string> AccessibleElement::documentUrl() const
{
    AccessibleCalls calls(m_object);
    std::vector<AccessibleCalls::Read> reads;
    // Browsers name the attribute differently.
    for (const char* name : {"DocURL", "URI", "URL"})
        reads.push_back(calls.method(documentInterface, "GetAttributeValue", {std::string(name)}));
    calls.wait();
    for (const AccessibleCalls::Read read : reads) {
        auto url = calls.text(read);
        if (url && !url->empty())
            return url;
    }
    return std::nullopt;
}

std::optional<AccessibleElement::Snapshot> AccessibleElement::snapshot() const
{
    AccessibleCalls calls(m_object);
    return snapshot(calls);
}

std::optional<AccessibleElement::Snapshot> AccessibleElement::snapshot(AccessibleCalls& calls) const
{
    const auto count = calls.property(textInterface, "CharacterCount");
    const auto toEnd = calls.method(textInterface, "GetText", {0, -1});
    return snapshot(calls, count, toEnd);
}

std::optional<AccessibleElement::Snapshot> AccessibleElement::snapshot(
    AccessibleCalls& calls, std::size_t count, std::size_t toEnd) const
{
    calls.wait();
    const auto characters = calls.number(count);
    if (!characters || *characters < 0)
        return std::nullopt;
    // The text of an application too busy to answer is unknown, not empty.
    if (calls.unanswered(toEnd))
        return std::nullopt;
    std::optional<std::string> whole = calls.text(toEnd);
    if (*characters > 0 && whole.value_or("").empty()) {
        // A toolkit that does not take -1 for the end is asked for the length it gave.
        AccessibleCalls again(m_object);
        const auto counted = again.method(textInterface, "GetText", {0, static_cast<std::int32_t>(*characters)});
        again.wait();
        if (again.unanswered(counted))
            return std::nullopt;
        whole = again.text(counted);
    }
    // A text that cannot be read is empty, as the toolkit library gives it.
    Snapshot text {Unicode::sanitized(whole.value_or("")), TextUnit::utf16};
    text.unit = TextUnits::detect(text.text, static_cast<int>(*characters));
    return text;
}

std::optional<std::string> AccessibleElement::value() const
{
    AtSpi::Lock lock;
    auto text = snapshot();
    if (!text)
        return std::nullopt;
    return std::move(text->text);
}

AccessibleElement::FocusAndValue AccessibleElement::focusAndValue() const
{
    AccessibleCalls calls(m_object);
    const auto states = calls.method(accessibleInterface, "GetState");
    auto text = snapshot(calls);
    FocusAndValue look;
    if (const auto answered = calls.states(states))
        look.focused = hasState(*answered, ATSPI_STATE_FOCUSED);
    if (text)
        look.value = std::move(text->text);
    return look;
}

std::optional<std::int64_t> AccessibleElement::characterCount() const
{
    AtSpi::Lock lock;
    auto text = snapshot();
    if (!text)
        return std::nullopt;
    return text->length();
}

std::optional<TextRange> AccessibleElement::selectedRange() const
{
    const auto state = textAndSelection();
    if (!state)
        return std::nullopt;
    return state->selection;
}

std::optional<std::pair<AccessibleElement::Snapshot, std::pair<int, int>>> AccessibleElement::selection() const
{
    // The selection and the caret asked with the text and its length: one
    // round trip into the target where one question after another took five.
    TextQuestion question(m_object);
    return selection(question);
}

std::optional<std::pair<AccessibleElement::Snapshot, std::pair<int, int>>> AccessibleElement::selection(
    TextQuestion& question) const
{
    AccessibleCalls& calls = question.calls;
    auto text = snapshot(calls, question.count, question.toEnd);
    if (!text)
        return std::nullopt;
    if (calls.number(question.selections).value_or(-1) > 0) {
        if (const auto range = calls.numbers(question.selected)) {
            const auto [start, end] = std::minmax(range->first, range->second);
            if (start >= 0)
                return std::pair {std::move(*text), std::pair {start, end}};
        }
    }
    const auto at = calls.number(question.caret);
    if (!at || *at < 0)
        return std::nullopt;
    const auto offset = static_cast<int>(*at);
    return std::pair {std::move(*text), std::pair {offset, offset}};
}

std::optional<AccessibleElement::TextAndSelection> AccessibleElement::textAndSelection() const
{
    AtSpi::Lock lock;
    auto read = std::exchange(m_textAsFound, std::nullopt);
    if (!read) {
        TextQuestion question(m_object);
        read = textAndSelection(question);
    }
    if (read && m_textNext)
        noteTextRead(m_object);
    return read;
}

std::optional<AccessibleElement::TextAndSelection> AccessibleElement::textAndSelection(TextQuestion& question) const
{
    auto read = selection(question);
    if (!read)
        return std::nullopt;
    auto& [text, target] = *read;
    const auto start = text.fromTarget(target.first);
    const TextRange range {start, text.fromTarget(target.second) - start};
    return TextAndSelection {std::move(text.text), range};
}

std::optional<std::string> AccessibleElement::selectedText() const
{
    AtSpi::Lock lock;
    const auto range = selectedRange();
    if (!range)
        return std::nullopt;
    return stringForRange(*range);
}

std::optional<std::string> AccessibleElement::stringForRange(TextRange range) const
{
    AtSpi::Lock lock;
    auto text = snapshot();
    if (!text || range.location < 0 || range.length < 0 || range.location > text->length())
        return std::nullopt;
    return TextUnits::sliceUtf16(text->text, range.location, range.length);
}

std::optional<Rect> AccessibleElement::caretBounds() const
{
    AtSpi::Lock lock;
    // Where the caret is, in the application's own units, which its boxes are
    // asked in too: no text is read for it, however long the field.
    AccessibleCalls place(m_object);
    const auto selections = place.method(textInterface, "GetNSelections");
    const auto selected = place.method(textInterface, "GetSelection", {0});
    const auto caret = place.property(textInterface, "CaretOffset");
    const auto count = place.property(textInterface, "CharacterCount");
    place.wait();
    const auto characters = place.number(count);
    if (!characters || *characters < 0)
        return std::nullopt;
    std::optional<std::int64_t> at;
    if (place.number(selections).value_or(-1) > 0) {
        if (const auto range = place.numbers(selected); range && std::min(range->first, range->second) >= 0)
            at = std::min(range->first, range->second);
    }
    if (!at)
        at = place.number(caret);
    if (!at || *at < 0 || *at > *characters)
        return std::nullopt;
    const auto target = [](std::int64_t offset) { return static_cast<std::int32_t>(offset); };
    const auto boxOf = [](const AccessibleCalls& calls, AccessibleCalls::Read read) -> std::optional<Rect> {
        const auto box = calls.box(read);
        if (!box || (*box)[3] <= 0)
            return std::nullopt;
        return Rect {static_cast<double>((*box)[0]), static_cast<double>((*box)[1]), static_cast<double>((*box)[2]),
            static_cast<double>((*box)[3])};
    };
    const auto characterBox = [&](std::int64_t offset) {
        AccessibleCalls calls(m_object);
        const auto read = calls.method(textInterface, "GetCharacterExtents", {target(offset), screenCoordinates});
        calls.wait();
        return boxOf(calls, read);
    };
    // The box of the character at the caret, asked with the few characters
    // before it, which tell where the one before starts (the text's end has
    // no character at the caret). Toolkits differ on the extents of an empty
    // range (GTK refuses them with a warning), but all answer for a character.
    constexpr std::int64_t lookedBack = 8;
    const std::int64_t from = std::max<std::int64_t>(0, *at - lookedBack);
    AccessibleCalls around(m_object);
    const auto before = around.method(textInterface, "GetText", {target(from), target(*at)});
    const auto here = *at < *characters
        ? std::optional(around.method(textInterface, "GetCharacterExtents", {target(*at), screenCoordinates}))
        : std::nullopt;
    around.wait();
    if (here) {
        if (auto box = boxOf(around, *here))
            return box;
    }
    if (*at > 0) {
        // The one before whole: not half a surrogate pair, nor a mark without its letter.
        Snapshot text {Unicode::sanitized(around.text(before).value_or("")), TextUnit::utf16};
        text.unit = TextUnits::detect(text.text, *at - from);
        const std::int64_t start = text.length() > 0
            ? from + text.toTarget(TextUnits::composedRange(text.text, text.length() - 1, 1).location)
            : *at - 1;
        if (auto box = characterBox(start))
            return box;
    }
    if (*at < *characters)
        return std::nullopt;
    // No character stands at the text's end (nor in an empty text): GTK
    // answers there with the caret's box, Qt with none, and its rich-text
    // editor warns of a cursor set past its document's end to find that out.
    // Asked of the application object: Qt answers for no other.
    AccessibleCalls application({m_object.busName, rootPath});
    const auto toolkit = application.property(applicationInterface, "ToolkitName");
    application.wait();
    if (application.text(toolkit) == std::optional<std::string>("Qt"))
        return std::nullopt;
    return characterBox(*at);
}

bool AccessibleElement::setSelectedRange(TextRange range) const
{
    AtSpi::Lock lock;
    AccessibleCalls calls(m_object);
    const auto counted = calls.method(textInterface, "GetNSelections");
    auto text = snapshot(calls);
    if (!text || range.location < 0 || range.length < 0 || range.end() > text->length())
        return false;
    const auto start = static_cast<std::int32_t>(text->toTarget(range.location));
    const auto end = static_cast<std::int32_t>(text->toTarget(range.end()));
    const auto selections = static_cast<std::int32_t>(calls.number(counted).value_or(0));
    AccessibleCalls change(m_object);
    AccessibleCalls::Read done = 0;
    if (range.length == 0) {
        // Sent in order, and answered in order: the caret moves once the
        // selections are gone.
        for (std::int32_t index = selections - 1; index >= 0; --index)
            change.method(textInterface, "RemoveSelection", {index});
        done = change.method(textInterface, "SetCaretOffset", {start});
    } else {
        done = selections > 0 ? change.method(textInterface, "SetSelection", {0, start, end})
                              : change.method(textInterface, "AddSelection", {start, end});
    }
    change.wait();
    return change.flag(done).value_or(false);
}

bool AccessibleElement::replaceSelection(std::string_view replacement) const
{
    AtSpi::Lock lock;
    auto read = this->selection();
    if (!read)
        return false;
    const auto& [text, selection] = *read;
    const std::int64_t insertedAt = text.fromTarget(selection.first);
    // Asked of the application object: Qt answers for no other.
    AccessibleCalls application({m_object.busName, rootPath});
    const auto toolkit = application.property(applicationInterface, "ToolkitName");
    if (selection.second > selection.first) {
        AccessibleCalls removal(m_object);
        const auto removed = removal.method(editableTextInterface, "DeleteText", {selection.first, selection.second});
        removal.wait();
        if (!removal.flag(removed).value_or(false))
            return false;
    }
    application.wait();
    // What is sent over the bus must be valid UTF-8.
    const std::string inserted = Unicode::sanitized(std::string(replacement));
    const bool qt = application.text(toolkit) == std::optional<std::string>("Qt");
    // The length is in bytes as the bus defines it; Qt reads it in its own
    // UTF-16 units and would cut the text (or pad it) otherwise.
    const auto length = static_cast<std::int32_t>(qt ? Unicode::utf16Length(inserted) : inserted.size());
    if (length > 0) {
        AccessibleCalls insertion(m_object);
        const auto typed = insertion.method(editableTextInterface, "InsertText", {selection.first, inserted, length});
        insertion.wait();
        if (!insertion.flag(typed).value_or(false))
            return false;
    }
    // Leave the caret after the new text, where typing would have left it.
    // Counted in the new text, whose units are known even when the old text
    // read the same in both.
    const auto after = snapshot();
    if (!after)
        return true;
    // Kept inside the text: a field may take less than it was given (a line
    // field drops line breaks), or not show it yet, and a caret past the end
    // is refused by some toolkits and misplaced by others.
    const auto caret = after->toTarget(
        std::min(insertedAt + static_cast<std::int64_t>(Unicode::utf16Length(inserted)), after->length()));
    AccessibleCalls placing(m_object);
    placing.method(textInterface, "SetCaretOffset", {static_cast<std::int32_t>(caret)});
    placing.wait();
    return true;
}

bool AccessibleElement::grabFocus() const
{
    AccessibleCalls calls(m_object);
    const auto grabbed = calls.method(componentInterface, "GrabFocus");
    calls.wait();
    return calls.flag(grabbed).value_or(false);
}

} // namespace zorvi
