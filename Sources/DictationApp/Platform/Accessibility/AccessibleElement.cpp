#include "Platform/Accessibility/AccessibleElement.h"

#include "Platform/Accessibility/AccessibilityBus.h"
#include "Platform/Accessibility/AccessibleCalls.h"
#include "Platform/Accessibility/AtSpi.h"
#include "Platform/Accessibility/TextUnits.h"
#include "Platform/X11/ActiveWindow.h"
#include "Text/Unicode.h"

#include <atspi/atspi.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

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

// What the search needs of an object: its states and how many children it
// has, asked together.
struct SearchFacts {
    std::uint64_t states {0};
    int children {-1};

    bool has(AtspiStateType state) const
    {
        const auto bit = static_cast<unsigned>(state);
        return bit < 64 && (states >> bit & 1) != 0;
    }
};

// The facts of each object, asked all at once: one round trip into the
// application for all of them, answered by `answers` or `complete`.
class FactsQuestion {
public:
    explicit FactsQuestion(const std::vector<AccessibleAddress>& objects)
    {
        for (const AccessibleAddress& object : objects) {
            m_calls.push_back(std::make_unique<AccessibleCalls>(object));
            m_reads.emplace_back(m_calls.back()->method(accessibleInterface, "GetState"),
                m_calls.back()->property(accessibleInterface, "ChildCount"));
        }
    }

    // An object that does not answer has no states and no children.
    std::vector<SearchFacts> answers()
    {
        std::vector<SearchFacts> facts;
        for (std::size_t index = 0; index < m_calls.size(); ++index) {
            m_calls[index]->wait();
            facts.push_back({m_calls[index]->states(m_reads[index].first).value_or(0),
                static_cast<int>(m_calls[index]->number(m_reads[index].second).value_or(-1))});
        }
        return facts;
    }

    // None unless every object gave both answers.
    std::optional<std::vector<SearchFacts>> complete()
    {
        std::vector<SearchFacts> facts;
        for (std::size_t index = 0; index < m_calls.size(); ++index) {
            m_calls[index]->wait();
            const auto states = m_calls[index]->states(m_reads[index].first);
            const auto children = m_calls[index]->number(m_reads[index].second);
            if (!states || !children)
                return std::nullopt;
            facts.push_back({*states, static_cast<int>(*children)});
        }
        return facts;
    }

private:
    std::vector<std::unique_ptr<AccessibleCalls>> m_calls;
    std::vector<std::pair<AccessibleCalls::Read, AccessibleCalls::Read>> m_reads;
};

// What a search below a node looks for: the focused element, or, below a
// focused element that holds no text, the focused editable one.
enum class Sought { focused, editable };

std::optional<AccessibleAddress> focusedChildBelow(
    const AccessibleAddress& node, const SearchFacts& facts, int& budget, int depth, Sought sought = Sought::focused);

// Bounds the look below a focused element that holds no text.
constexpr int proxySearchBudget = 100;

// Qt calls a widget focused while the keyboard is in its focus proxy, a widget
// further down: KDE's editor is a focused filler (with a focused tab and
// status bar) around its focused editing area. A focused element that is not
// editable and has no text of its own hands over to the first focused
// editable element below it, where there is one. Only such an element with
// children is asked for its text, and a busy one is not searched further.
AccessibleAddress innermostFocused(const AccessibleAddress& node, const SearchFacts& facts, int& budget, int depth)
{
    if (facts.has(ATSPI_STATE_EDITABLE) || facts.children <= 0 || budget <= 0)
        return node;
    AccessibleCalls calls(node);
    const auto count = calls.property(textInterface, "CharacterCount");
    calls.wait();
    if (calls.number(count) || calls.unanswered(count))
        return node;
    int inner = std::min(budget, proxySearchBudget);
    const int before = inner;
    auto found = focusedChildBelow(node, facts, inner, depth, Sought::editable);
    budget -= before - inner;
    return found.value_or(node);
}

std::optional<AccessibleAddress> focusedBelow(
    const AccessibleAddress& node, int& budget, int depth, Sought sought = Sought::focused)
{
    if (--budget < 0 || depth > searchDepth)
        return std::nullopt;
    const SearchFacts facts = FactsQuestion({node}).answers().front();
    if (facts.has(ATSPI_STATE_FOCUSED)) {
        if (sought == Sought::focused)
            return innermostFocused(node, facts, budget, depth);
        if (facts.has(ATSPI_STATE_EDITABLE))
            return node;
    }
    return focusedChildBelow(node, facts, budget, depth, sought);
}

// Below a node already looked at. Its children are asked for all at once, as
// many as the budget allows.
std::optional<AccessibleAddress> focusedChildBelow(
    const AccessibleAddress& node, const SearchFacts& facts, int& budget, int depth, Sought sought)
{
    const int asked = std::min(facts.children, budget);
    if (asked <= 0)
        return std::nullopt;
    AccessibleCalls calls(node);
    std::vector<AccessibleCalls::Read> reads;
    for (int index = 0; index < asked; ++index)
        reads.push_back(calls.method(accessibleInterface, "GetChildAtIndex", {index}));
    calls.wait();
    for (const AccessibleCalls::Read read : reads) {
        if (budget <= 0)
            break;
        const auto child = calls.object(read);
        if (!child || !refersToObject(*child))
            continue;
        if (auto found = focusedBelow(*child, budget, depth + 1, sought))
            return found;
    }
    return std::nullopt;
}

// The applications on the bus, as the registry lists them; those of process
// `pid` only, when given.
std::vector<AccessibleAddress> applications(std::optional<pid_t> pid)
{
    AccessibleCalls registry({registryBusName, rootPath});
    const auto listed = registry.method(accessibleInterface, "GetChildren");
    registry.wait();
    std::vector<AccessibleAddress> all;
    for (auto& app : registry.objects(listed).value_or(std::vector<AccessibleAddress> {})) {
        if (refersToObject(app))
            all.push_back(std::move(app));
    }
    if (!pid)
        return all;
    std::vector<std::unique_ptr<AccessibleCalls>> questions;
    std::vector<AccessibleCalls::Read> reads;
    for (const auto& app : all) {
        questions.push_back(std::make_unique<AccessibleCalls>(app));
        reads.push_back(questions.back()->processId());
    }
    std::vector<AccessibleAddress> matching;
    for (std::size_t index = 0; index < all.size(); ++index) {
        questions[index]->wait();
        if (questions[index]->number(reads[index]) == std::optional<std::int64_t>(*pid))
            matching.push_back(all[index]);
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
    return search([pid] { return pid; }, false, TextNext::no);
}

std::optional<AccessibleElement> AccessibleElement::focusedInActiveWindow(
    std::optional<ActiveWindow>* active, TextNext next)
{
    return search(
        [active]() -> std::optional<pid_t> {
            const auto window = ActiveWindow::current();
            if (active)
                *active = window;
            return window ? window->pid : std::nullopt;
        },
        true, next);
}

namespace {

// An application on the bus and its windows as last seen, in its order;
// none until looked at.
struct KnownApplication {
    AccessibleAddress app;
    std::optional<std::vector<AccessibleAddress>> windows {};
};

// The applications on the bus of each process the focus was searched in, kept
// between searches with their windows: finding them again asks the registry
// for every application, the bus for each one's process and the application
// for each window, round trips that a starting dictation would otherwise wait
// for. Whether they still stand is asked along with the first question of
// each search; the focused element itself is searched afresh every time.
// Used under the bus lock only.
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
// and that list come in one round trip. `gone` tells that it did not answer.
std::vector<std::pair<AccessibleAddress, SearchFacts>> windowsOf(KnownApplication& known, bool& gone)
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

// The focused element in the windows of `apps`, those marked active first:
// other windows may keep a focused child of their own. `gone` tells whether
// an application no longer answered; `activeWindow` receives the active
// window the element was found in, when it was.
std::optional<AccessibleAddress> focusedAmong(
    std::vector<KnownApplication>& apps, bool& gone, std::optional<AccessibleAddress>* activeWindow = nullptr)
{
    std::vector<std::vector<std::pair<AccessibleAddress, SearchFacts>>> windows;
    for (auto& app : apps)
        windows.push_back(windowsOf(app, gone));
    for (const bool activeOnly : {true, false}) {
        for (const auto& listed : windows) {
            for (const auto& [window, facts] : listed) {
                if (activeOnly && !facts.has(ATSPI_STATE_ACTIVE))
                    continue;
                std::optional<AccessibleAddress> result;
                int budget = searchBudget - 1;
                if (facts.has(ATSPI_STATE_FOCUSED))
                    result = innermostFocused(window, facts, budget, 0);
                else
                    result = focusedChildBelow(window, facts, budget, 0);
                if (result) {
                    if (activeWindow && facts.has(ATSPI_STATE_ACTIVE))
                        *activeWindow = window;
                    return result;
                }
            }
        }
    }
    return std::nullopt;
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
    description.editable = SearchFacts {calls.states(reads.states).value_or(0)}.has(ATSPI_STATE_EDITABLE);
    return description;
}

// The element last found focused in a process, with the active window it was
// found in: while the user dictates into one field, asking whether it still
// is the one takes one round trip where a search takes several.
struct FocusHint {
    AccessibleAddress element;
    AccessibleAddress window;
    // Whether a caller that reads the text next read it the last time the
    // element was found: then the next such search asks for the text along
    // with the check, a round trip fewer before a dictation starts.
    bool textRead {false};
};

// Used under the bus lock only.
std::map<pid_t, FocusHint>& focusHints()
{
    // Never destroyed, as the applications kept above.
    static auto& hints = *new std::map<pid_t, FocusHint>();
    return hints;
}

// The process whose hint was kept last: the one a dictation most likely
// starts in again. Used under the bus lock only.
std::optional<pid_t>& lastHintProcess()
{
    static std::optional<pid_t> process;
    return process;
}

void forgetHint(pid_t pid)
{
    focusHints().erase(pid);
    if (lastHintProcess() == pid)
        lastHintProcess().reset();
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
        , m_element(hint.element)
        , m_window(hint.window)
        , m_described(askDescription(m_element))
        , m_windowStates(m_window.method(accessibleInterface, "GetState"))
    { }

    // The element's description when the hint holds.
    std::optional<AccessibleElement::Description> answer()
    {
        m_element.wait();
        m_window.wait();
        const auto focused = m_element.states(m_described.states);
        const auto active = m_window.states(m_windowStates);
        if (!focused || !active || !SearchFacts {*focused}.has(ATSPI_STATE_FOCUSED)
            || !SearchFacts {*active}.has(ATSPI_STATE_ACTIVE))
            return std::nullopt;
        return describedBy(m_element, m_described, m_object);
    }

private:
    AccessibleAddress m_object;
    AccessibleCalls m_element;
    AccessibleCalls m_window;
    DescriptionReads m_described;
    AccessibleCalls::Read m_windowStates;
};

// Remembers what a search found in the process, or forgets the hint when it
// found nothing in an active window.
void keepHint(pid_t pid, const std::optional<AccessibleAddress>& found, const std::optional<AccessibleAddress>& window)
{
    auto& hints = focusHints();
    if (!found || !window) {
        forgetHint(pid);
        return;
    }
    const auto kept = hints.find(pid);
    // Found again by a search: what a reader of its text did still holds.
    const bool textRead = kept != hints.end() && kept->second.element == *found && kept->second.textRead;
    if (hints.size() >= knownProcessesKept)
        hints.clear();
    hints[pid] = FocusHint {*found, *window, textRead};
    lastHintProcess() = pid;
}

void noteTextRead(const AccessibleAddress& element)
{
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

std::optional<AccessibleElement> AccessibleElement::search(
    const std::function<std::optional<pid_t>()>& process, bool checkAhead, TextNext next)
{
    // The user's switch: while it is off, no field of theirs is read, even in
    // applications that joined the bus anyway. Its answer comes over the
    // session bus while the search runs over the accessibility bus; the
    // search reads no text, and finds nothing unless the switch is on.
    AccessibilityBus::SwitchQuestion switchedOn;
    AtSpi::Lock lock;
    if (!lock.connected())
        return std::nullopt;
    std::unique_ptr<EarlyCheck> early;
    if (const auto last = checkAhead ? lastHintProcess() : std::nullopt) {
        if (const auto hint = focusHints().find(*last); hint != focusHints().end())
            early = std::make_unique<EarlyCheck>(*last, hint->second, next);
    }
    auto found = focusedIn(process(), std::move(early), next);
    if (!found || !switchedOn.on())
        return std::nullopt;
    return found;
}

std::optional<AccessibleElement> AccessibleElement::focusedIn(
    std::optional<pid_t> pid, std::unique_ptr<EarlyCheck> early, TextNext next)
{
    const auto made = [next](const AccessibleAddress& object) {
        AccessibleElement element(object);
        element.m_textNext = next == TextNext::yes;
        return element;
    };
    if (pid) {
        auto& hints = focusHints();
        if (const auto hint = hints.find(*pid); hint != hints.end()) {
            std::optional<Description> described;
            std::unique_ptr<TextQuestion> text;
            if (early && early->pid == *pid) {
                text = std::move(early->text);
                described = early->check.answer();
            } else {
                HintCheck check(hint->second);
                text = TextQuestion::alongWith(hint->second, next);
                described = check.answer();
            }
            early.reset();
            if (described) {
                AccessibleElement element = made(hint->second.element);
                element.m_description = std::move(described);
                // Asked along next time only if this caller reads it now;
                // other callers leave that as the last reader left it.
                if (next == TextNext::yes)
                    hint->second.textRead = false;
                if (text)
                    element.m_textAsFound = element.textAndSelection(*text);
                return element;
            }
            forgetHint(*pid);
        }
    }
    // An early check of another process is dropped before any hint changes.
    early.reset();
    auto& known = applicationsByProcess();
    std::vector<KnownApplication> searched;
    if (pid) {
        if (const auto cached = known.find(*pid); cached != known.end()) {
            bool gone = false;
            std::optional<AccessibleAddress> window;
            if (const auto found = focusedAmong(cached->second, gone, &window)) {
                keepHint(*pid, found, window);
                return made(*found);
            }
            // Looked for again below in the applications as they are now: one
            // may have ended, or the process may have joined the bus anew.
            searched = std::move(cached->second);
            known.erase(cached);
        }
    }
    auto listed = applications(pid);
    bool ofProcess = pid.has_value();
    if (listed.empty() && pid) {
        listed = applications(std::nullopt);
        ofProcess = false;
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
    std::optional<AccessibleAddress> window;
    const auto found = same ? std::nullopt : focusedAmong(apps, gone, &window);
    if (ofProcess)
        keepHint(*pid, found, window);
    if (ofProcess && !gone && !apps.empty()) {
        // Processes come and go: a long session must not keep every one it met.
        if (known.size() >= knownProcessesKept)
            known.clear();
        known[*pid] = std::move(apps);
    }
    if (!found)
        return std::nullopt;
    return made(*found);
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
