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

// Drops the error of a failed call: a failed call reads as a missing value.
struct ErrorSink {
    GError* error {nullptr};
    ~ErrorSink()
    {
        if (error)
            g_error_free(error);
    }
    GError** operator&() { return &error; }
    bool failed() const { return error != nullptr; }
};

struct ObjectUnref {
    void operator()(gpointer object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <typename T> using Owned = std::unique_ptr<T, ObjectUnref>;

std::optional<std::string> takeString(gchar* text)
{
    if (!text)
        return std::nullopt;
    std::string result(text);
    g_free(text);
    return result;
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

    bool has(AtspiStateType state) const { return state < 64 && (states >> static_cast<unsigned>(state) & 1) != 0; }
};

// The facts of each object, asked all at once: one round trip into the
// application for all of them, answered by `answers` or `complete`.
class FactsQuestion {
public:
    explicit FactsQuestion(const std::vector<AtspiAccessible*>& objects)
    {
        for (AtspiAccessible* object : objects) {
            m_calls.push_back(std::make_unique<AccessibleCalls>(object));
            m_reads.emplace_back(m_calls.back()->method(accessibleInterface, "GetState"),
                m_calls.back()->property(accessibleInterface, "ChildCount"));
        }
    }

    // An object that does not answer has no states and no children, as the
    // toolkit library reads it.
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

AtspiAccessible* focusedChildBelow(AtspiAccessible* node, const SearchFacts& facts, int& budget, int depth);

AtspiAccessible* focusedBelow(AtspiAccessible* node, int& budget, int depth)
{
    if (--budget < 0 || depth > searchDepth)
        return nullptr;
    const SearchFacts facts = FactsQuestion({node}).answers().front();
    if (facts.has(ATSPI_STATE_FOCUSED))
        return static_cast<AtspiAccessible*>(g_object_ref(node));
    return focusedChildBelow(node, facts, budget, depth);
}

// Below a node already looked at.
AtspiAccessible* focusedChildBelow(AtspiAccessible* node, const SearchFacts& facts, int& budget, int depth)
{
    for (int index = 0; index < facts.children && budget > 0; ++index) {
        ErrorSink childError;
        Owned<AtspiAccessible> child(atspi_accessible_get_child_at_index(node, index, &childError));
        if (!child)
            continue;
        if (auto* found = focusedBelow(child.get(), budget, depth + 1))
            return found;
    }
    return nullptr;
}

std::vector<Owned<AtspiAccessible>> applications(std::optional<pid_t> pid)
{
    std::vector<Owned<AtspiAccessible>> all;
    Owned<AtspiAccessible> desktop(atspi_get_desktop(0));
    if (!desktop)
        return all;
    ErrorSink error;
    const int count = atspi_accessible_get_child_count(desktop.get(), &error);
    for (int index = 0; index < count; ++index) {
        ErrorSink childError;
        Owned<AtspiAccessible> app(atspi_accessible_get_child_at_index(desktop.get(), index, &childError));
        if (!app)
            continue;
        all.push_back(std::move(app));
    }
    if (!pid)
        return all;
    std::vector<Owned<AtspiAccessible>> matching;
    for (auto& app : all) {
        ErrorSink pidError;
        if (static_cast<pid_t>(atspi_accessible_get_process_id(app.get(), &pidError)) == *pid && !pidError.failed())
            matching.push_back(std::move(app));
    }
    return matching;
}

// Asked of the application object: Qt answers for no other.
std::string toolkitName(AtspiAccessible* object)
{
    ErrorSink appError;
    Owned<AtspiAccessible> app(atspi_accessible_get_application(object, &appError));
    if (!app)
        return {};
    ErrorSink error;
    return takeString(atspi_accessible_get_toolkit_name(app.get(), &error)).value_or("");
}

} // namespace

struct AccessibleElement::Snapshot {
    std::string text;
    TextUnit unit {TextUnit::utf16};
    Owned<AtspiText> iface;

    std::int64_t toTarget(std::int64_t offset) const { return TextUnits::fromUtf16(text, offset, unit); }
    std::int64_t fromTarget(std::int64_t offset) const { return TextUnits::toUtf16(text, offset, unit); }
    std::int64_t length() const { return static_cast<std::int64_t>(Unicode::utf16Length(text)); }
};

std::optional<AccessibleElement> AccessibleElement::focused(std::optional<pid_t> pid)
{
    return search([pid] { return pid; }, false);
}

std::optional<AccessibleElement> AccessibleElement::focusedInActiveWindow(std::optional<ActiveWindow>* active)
{
    return search(
        [active]() -> std::optional<pid_t> {
            const auto window = ActiveWindow::current();
            if (active)
                *active = window;
            return window ? window->pid : std::nullopt;
        },
        true);
}

namespace {

// An application on the bus and its windows as last seen, in its order;
// none until looked at.
struct KnownApplication {
    Owned<AtspiAccessible> app;
    std::optional<std::vector<Owned<AtspiAccessible>>> windows {};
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
    // Never destroyed: releasing its objects at exit could outlive the bus's lock.
    static auto& known = *new std::map<pid_t, std::vector<KnownApplication>>();
    return known;
}

bool sameObject(AtspiAccessible* object, const std::pair<std::string, std::string>& address)
{
    const auto* base = ATSPI_OBJECT(object);
    return base && base->app && base->app->bus_name && base->path && address.first == base->app->bus_name
        && address.second == base->path;
}

std::vector<std::pair<AtspiAccessible*, SearchFacts>> paired(
    const std::vector<AtspiAccessible*>& objects, const std::vector<SearchFacts>& facts)
{
    std::vector<std::pair<AtspiAccessible*, SearchFacts>> pairs;
    for (std::size_t index = 0; index < objects.size(); ++index)
        pairs.emplace_back(objects[index], facts[index]);
    return pairs;
}

// The application's windows with their facts. The windows kept from the last
// search serve while the application still lists the same ones: their facts
// and that list come in one round trip. `gone` tells that it did not answer.
std::vector<std::pair<AtspiAccessible*, SearchFacts>> windowsOf(KnownApplication& known, bool& gone)
{
    if (known.windows) {
        AccessibleCalls app(known.app.get());
        const auto listed = app.method(accessibleInterface, "GetChildren");
        std::vector<AtspiAccessible*> windows;
        for (const auto& window : *known.windows)
            windows.push_back(window.get());
        // Queued before the list is awaited, so that both travel together.
        FactsQuestion question(windows);
        app.wait();
        const auto facts = question.complete();
        const auto current = app.objects(listed);
        if (current && facts && current->size() == windows.size()
            && std::equal(windows.begin(), windows.end(), current->begin(), sameObject))
            return paired(windows, *facts);
    }
    // Listed afresh, one window after another.
    ErrorSink error;
    const int count = atspi_accessible_get_child_count(known.app.get(), &error);
    known.windows.reset();
    if (error.failed()) {
        gone = true;
        return {};
    }
    std::vector<Owned<AtspiAccessible>> windows;
    for (int index = 0; index < count; ++index) {
        ErrorSink windowError;
        Owned<AtspiAccessible> window(atspi_accessible_get_child_at_index(known.app.get(), index, &windowError));
        if (window)
            windows.push_back(std::move(window));
    }
    std::vector<AtspiAccessible*> objects;
    for (const auto& window : windows)
        objects.push_back(window.get());
    auto found = paired(objects, FactsQuestion(objects).answers());
    // Kept only when every window was listed: a missing one would never be
    // searched. Windows not kept are held for this search only.
    if (static_cast<int>(windows.size()) == count)
        known.windows = std::move(windows);
    else
        for (auto& [window, facts] : found)
            g_object_ref(window);
    return found;
}

// The focused element in the windows of `apps`, those marked active first:
// other windows may keep a focused child of their own. `gone` tells whether
// an application no longer answered; `activeWindow` receives (with a
// reference) the active window the element was found in, when it was.
std::optional<AtspiAccessible*> focusedAmong(
    std::vector<KnownApplication>& apps, bool& gone, Owned<AtspiAccessible>* activeWindow = nullptr)
{
    std::vector<std::vector<std::pair<AtspiAccessible*, SearchFacts>>> windows;
    std::vector<bool> held;
    for (auto& app : apps) {
        windows.push_back(windowsOf(app, gone));
        held.push_back(!app.windows.has_value());
    }
    std::optional<AtspiAccessible*> result;
    for (const bool activeOnly : {true, false}) {
        for (std::size_t at = 0; at < windows.size() && !result; ++at) {
            for (const auto& [window, facts] : windows[at]) {
                if (activeOnly && !facts.has(ATSPI_STATE_ACTIVE))
                    continue;
                if (facts.has(ATSPI_STATE_FOCUSED)) {
                    result = static_cast<AtspiAccessible*>(g_object_ref(window));
                } else {
                    int budget = searchBudget - 1;
                    if (auto* found = focusedChildBelow(window, facts, budget, 0))
                        result = found;
                }
                if (result) {
                    if (activeWindow && facts.has(ATSPI_STATE_ACTIVE))
                        activeWindow->reset(static_cast<AtspiAccessible*>(g_object_ref(window)));
                    break;
                }
            }
        }
        if (result)
            break;
    }
    // Windows listed but not kept were held only for this search.
    for (std::size_t at = 0; at < windows.size(); ++at) {
        if (held[at])
            for (auto& [window, facts] : windows[at])
                g_object_unref(window);
    }
    return result;
}

struct DescriptionReads {
    AccessibleCalls::Read role;
    AccessibleCalls::Read identifier;
    AccessibleCalls::Read process;
};

DescriptionReads askDescription(AccessibleCalls& calls)
{
    return {calls.method(accessibleInterface, "GetRole"), calls.property(accessibleInterface, "AccessibleId"),
        calls.processId()};
}

AccessibleElement::Description describedBy(
    const AccessibleCalls& calls, const DescriptionReads& reads, AtspiAccessible* object)
{
    AccessibleElement::Description description;
    if (const auto number = calls.number(reads.role)) {
        const auto known = static_cast<AtspiRole>(*number);
        description.role.password = known == ATSPI_ROLE_PASSWORD_TEXT;
        if (known >= 0 && known < ATSPI_ROLE_COUNT && known != ATSPI_ROLE_EXTENDED) {
            description.role.name = takeString(atspi_role_get_name(known)).value_or("");
        } else {
            ErrorSink error;
            description.role.name = takeString(atspi_accessible_get_role_name(object, &error)).value_or("");
        }
    }
    description.identifier = calls.text(reads.identifier).value_or("");
    if (const auto pid = calls.number(reads.process); pid && *pid != 0)
        description.processId = static_cast<pid_t>(*pid);
    return description;
}

// The element last found focused in a process, with the active window it was
// found in: while the user dictates into one field, asking whether it still
// is the one takes one round trip where a search takes several.
struct FocusHint {
    Owned<AtspiAccessible> element;
    Owned<AtspiAccessible> window;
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
// for the one focused now. The hint must stay kept until answered.
class HintCheck {
public:
    explicit HintCheck(const FocusHint& hint)
        : m_object(hint.element.get())
        , m_element(hint.element.get())
        , m_window(hint.window.get())
        , m_elementStates(m_element.method(accessibleInterface, "GetState"))
        , m_described(askDescription(m_element))
        , m_windowStates(m_window.method(accessibleInterface, "GetState"))
    { }

    // The element's description when the hint holds.
    std::optional<AccessibleElement::Description> answer()
    {
        m_element.wait();
        m_window.wait();
        const auto focused = m_element.states(m_elementStates);
        const auto active = m_window.states(m_windowStates);
        if (!focused || !active || !SearchFacts {*focused}.has(ATSPI_STATE_FOCUSED)
            || !SearchFacts {*active}.has(ATSPI_STATE_ACTIVE))
            return std::nullopt;
        return describedBy(m_element, m_described, m_object);
    }

private:
    AtspiAccessible* m_object;
    AccessibleCalls m_element;
    AccessibleCalls m_window;
    AccessibleCalls::Read m_elementStates;
    DescriptionReads m_described;
    AccessibleCalls::Read m_windowStates;
};

// Remembers what a search found in the process, or forgets the hint when it
// found nothing in an active window.
void keepHint(pid_t pid, AtspiAccessible* found, Owned<AtspiAccessible> window)
{
    auto& hints = focusHints();
    if (!found || !window) {
        forgetHint(pid);
        return;
    }
    if (hints.size() >= knownProcessesKept)
        hints.clear();
    hints[pid]
        = FocusHint {Owned<AtspiAccessible>(static_cast<AtspiAccessible*>(g_object_ref(found))), std::move(window)};
    lastHintProcess() = pid;
}

} // namespace

// The check of the hint last kept, sent before the active window is known.
struct AccessibleElement::EarlyCheck {
    EarlyCheck(pid_t process, const FocusHint& hint)
        : pid(process)
        , check(hint)
    { }

    pid_t pid;
    HintCheck check;
};

std::optional<AccessibleElement> AccessibleElement::search(
    const std::function<std::optional<pid_t>()>& process, bool checkAhead)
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
            early = std::make_unique<EarlyCheck>(*last, hint->second);
    }
    auto found = focusedIn(process(), std::move(early));
    if (!found || !switchedOn.on())
        return std::nullopt;
    return found;
}

std::optional<AccessibleElement> AccessibleElement::focusedIn(
    std::optional<pid_t> pid, std::unique_ptr<EarlyCheck> early)
{
    if (pid) {
        auto& hints = focusHints();
        if (const auto hint = hints.find(*pid); hint != hints.end()) {
            auto described = early && early->pid == *pid ? early->check.answer() : HintCheck(hint->second).answer();
            early.reset();
            if (described) {
                AccessibleElement element(static_cast<AtspiAccessible*>(g_object_ref(hint->second.element.get())));
                element.m_description = std::move(described);
                return element;
            }
            forgetHint(*pid);
        }
    }
    // An early check of another process is dropped before any hint changes.
    early.reset();
    auto& known = applicationsByProcess();
    // Held until compared below, so that no other object can take their place.
    std::vector<KnownApplication> searched;
    if (pid) {
        if (const auto cached = known.find(*pid); cached != known.end()) {
            bool gone = false;
            Owned<AtspiAccessible> window;
            if (const auto found = focusedAmong(cached->second, gone, &window)) {
                keepHint(*pid, *found, std::move(window));
                return AccessibleElement(*found);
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
            [](const auto& left, const auto& right) { return left.app.get() == right.get(); });
    std::vector<KnownApplication> apps;
    for (std::size_t index = 0; index < listed.size(); ++index) {
        if (same)
            apps.push_back(std::move(searched[index]));
        else
            apps.push_back({std::move(listed[index])});
    }
    bool gone = false;
    Owned<AtspiAccessible> window;
    const auto found = same ? std::nullopt : focusedAmong(apps, gone, &window);
    if (ofProcess)
        keepHint(*pid, found.value_or(nullptr), std::move(window));
    if (ofProcess && !gone && !apps.empty()) {
        // Processes come and go: a long session must not keep every one it met.
        if (known.size() >= knownProcessesKept)
            known.clear();
        known[*pid] = std::move(apps);
    }
    if (!found)
        return std::nullopt;
    return AccessibleElement(*found);
}

AccessibleElement::AccessibleElement(AtspiAccessible* adopted)
    : m_object(adopted)
{ }

AccessibleElement::AccessibleElement(const AccessibleElement& other)
    : m_object(static_cast<AtspiAccessible*>(g_object_ref(other.m_object)))
    , m_description(other.m_description)
{ }

AccessibleElement& AccessibleElement::operator=(const AccessibleElement& other)
{
    if (this != &other) {
        AtSpi::Lock lock;
        g_object_ref(other.m_object);
        g_object_unref(m_object);
        m_object = other.m_object;
        m_description = other.m_description;
    }
    return *this;
}

AccessibleElement::~AccessibleElement()
{
    AtSpi::Lock lock;
    g_object_unref(m_object);
}

std::string AccessibleElement::role() const
{
    AtSpi::Lock lock;
    ErrorSink error;
    return takeString(atspi_accessible_get_role_name(m_object, &error)).value_or("");
}

bool AccessibleElement::isPassword() const
{
    if (m_description)
        return m_description->role.password;
    AtSpi::Lock lock;
    ErrorSink error;
    return atspi_accessible_get_role(m_object, &error) == ATSPI_ROLE_PASSWORD_TEXT;
}

AccessibleElement::Role AccessibleElement::roleAndKind() const
{
    if (m_description)
        return m_description->role;
    AtSpi::Lock lock;
    ErrorSink error;
    const AtspiRole role = atspi_accessible_get_role(m_object, &error);
    if (error.failed())
        return {};
    const bool password = role == ATSPI_ROLE_PASSWORD_TEXT;
    if (role >= 0 && role < ATSPI_ROLE_COUNT && role != ATSPI_ROLE_EXTENDED)
        return {takeString(atspi_role_get_name(role)).value_or(""), password};
    return {this->role(), password};
}

AccessibleElement::Description AccessibleElement::description() const
{
    if (m_description)
        return *m_description;
    AtSpi::Lock lock;
    AccessibleCalls calls(m_object);
    const DescriptionReads reads = askDescription(calls);
    calls.wait();
    return describedBy(calls, reads, m_object);
}

std::string AccessibleElement::identifier() const
{
    AtSpi::Lock lock;
    ErrorSink error;
    return takeString(atspi_accessible_get_accessible_id(m_object, &error)).value_or("");
}

std::optional<pid_t> AccessibleElement::processId() const
{
    AtSpi::Lock lock;
    ErrorSink error;
    const auto pid = atspi_accessible_get_process_id(m_object, &error);
    if (error.failed() || pid == 0)
        return std::nullopt;
    return static_cast<pid_t>(pid);
}

std::optional<AccessibleElement> AccessibleElement::parent() const
{
    AtSpi::Lock lock;
    ErrorSink error;
    auto* parent = atspi_accessible_get_parent(m_object, &error);
    if (!parent)
        return std::nullopt;
    return AccessibleElement(parent);
}

std::optional<std::string> AccessibleElement::documentUrl() const
{
    AtSpi::Lock lock;
    Owned<AtspiDocument> document(atspi_accessible_get_document_iface(m_object));
    if (!document)
        return std::nullopt;
    // Browsers name the attribute differently.
    for (const char* name : {"DocURL", "URI", "URL"}) {
        ErrorSink error;
        auto url
            = takeString(atspi_document_get_document_attribute_value(document.get(), const_cast<gchar*>(name), &error));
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
    Owned<AtspiText> iface(atspi_accessible_get_text_iface(m_object));
    if (!iface)
        return std::nullopt;
    const auto count = calls.property(textInterface, "CharacterCount");
    const auto toEnd = calls.method(textInterface, "GetText", {0, -1});
    calls.wait();
    const auto characters = calls.number(count);
    if (!characters || *characters < 0)
        return std::nullopt;
    std::optional<std::string> whole = calls.text(toEnd);
    if (*characters > 0 && whole.value_or("").empty()) {
        // A toolkit that does not take -1 for the end is asked for the length it gave.
        AccessibleCalls again(m_object);
        const auto counted = again.method(textInterface, "GetText", {0, static_cast<std::int32_t>(*characters)});
        again.wait();
        whole = again.text(counted);
    }
    // A text that cannot be read is empty, as the toolkit library gives it.
    Snapshot text {Unicode::sanitized(whole.value_or("")), TextUnit::utf16, std::move(iface)};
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
    AccessibleCalls calls(m_object);
    const auto selections = calls.method(textInterface, "GetNSelections");
    const auto selected = calls.method(textInterface, "GetSelection", {0});
    const auto caret = calls.property(textInterface, "CaretOffset");
    auto text = snapshot(calls);
    if (!text)
        return std::nullopt;
    if (calls.number(selections).value_or(-1) > 0) {
        if (const auto range = calls.numbers(selected)) {
            const auto [start, end] = std::minmax(range->first, range->second);
            if (start >= 0)
                return std::pair {std::move(*text), std::pair {start, end}};
        }
    }
    const auto at = calls.number(caret);
    if (!at || *at < 0)
        return std::nullopt;
    const auto offset = static_cast<int>(*at);
    return std::pair {std::move(*text), std::pair {offset, offset}};
}

std::optional<AccessibleElement::TextAndSelection> AccessibleElement::textAndSelection() const
{
    AtSpi::Lock lock;
    auto read = selection();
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

std::optional<Rect> AccessibleElement::caretBounds(std::int64_t offset) const
{
    AtSpi::Lock lock;
    auto text = snapshot();
    if (!text || offset < 0 || offset > text->length())
        return std::nullopt;
    const auto characterBox = [&text](std::int64_t at) -> std::optional<Rect> {
        ErrorSink error;
        AtspiRect* box = atspi_text_get_character_extents(
            text->iface.get(), static_cast<int>(text->toTarget(at)), ATSPI_COORD_TYPE_SCREEN, &error);
        if (!box)
            return std::nullopt;
        const Rect rect {static_cast<double>(box->x), static_cast<double>(box->y), static_cast<double>(box->width),
            static_cast<double>(box->height)};
        g_free(box);
        if (error.failed() || rect.height <= 0)
            return std::nullopt;
        return rect;
    };
    if (offset < text->length()) {
        if (auto box = characterBox(offset))
            return box;
    }
    // At the end of the text there is no character at the caret: the one
    // before it (whole, not half a surrogate pair) stands beside it.
    if (offset > 0) {
        if (auto box = characterBox(TextUnits::composedRange(text->text, offset - 1, 1).location))
            return box;
    }
    return offset == text->length() ? characterBox(offset) : std::nullopt;
}

bool AccessibleElement::setSelectedRange(TextRange range) const
{
    AtSpi::Lock lock;
    auto text = snapshot();
    if (!text || range.location < 0 || range.length < 0 || range.end() > text->length())
        return false;
    auto* iface = text->iface.get();
    const int start = static_cast<int>(text->toTarget(range.location));
    const int end = static_cast<int>(text->toTarget(range.end()));
    ErrorSink countError;
    const int selections = atspi_text_get_n_selections(iface, &countError);
    ErrorSink error;
    if (range.length == 0) {
        for (int index = selections - 1; index >= 0; --index) {
            ErrorSink removeError;
            atspi_text_remove_selection(iface, index, &removeError);
        }
        return atspi_text_set_caret_offset(iface, start, &error) && !error.failed();
    }
    const bool done = selections > 0 ? atspi_text_set_selection(iface, 0, start, end, &error)
                                     : atspi_text_add_selection(iface, start, end, &error);
    return done && !error.failed();
}

bool AccessibleElement::replaceSelection(std::string_view replacement) const
{
    AtSpi::Lock lock;
    Owned<AtspiEditableText> editable(atspi_accessible_get_editable_text_iface(m_object));
    auto read = editable ? this->selection() : std::nullopt;
    if (!read)
        return false;
    const auto& [text, selection] = *read;
    const std::int64_t insertedAt = text.fromTarget(selection.first);
    if (selection.second > selection.first) {
        ErrorSink error;
        if (!atspi_editable_text_delete_text(editable.get(), selection.first, selection.second, &error)
            || error.failed())
            return false;
    }
    const std::string inserted(replacement);
    const bool qt = toolkitName(m_object) == "Qt";
    // The length is in bytes as the bus defines it; Qt reads it in its own
    // UTF-16 units and would cut the text (or pad it) otherwise.
    const int length = static_cast<int>(qt ? Unicode::utf16Length(inserted) : inserted.size());
    ErrorSink error;
    if (length > 0
        && (!atspi_editable_text_insert_text(editable.get(), selection.first, inserted.c_str(), length, &error)
            || error.failed()))
        return false;
    // Leave the caret after the new text, where typing would have left it.
    // Counted in the new text, whose units are known even when the old text
    // read the same in both.
    const auto after = snapshot();
    if (!after)
        return true;
    const auto caret = after->toTarget(insertedAt + static_cast<std::int64_t>(Unicode::utf16Length(inserted)));
    ErrorSink caretError;
    atspi_text_set_caret_offset(after->iface.get(), static_cast<int>(caret), &caretError);
    return true;
}

bool AccessibleElement::grabFocus() const
{
    AtSpi::Lock lock;
    Owned<AtspiComponent> component(atspi_accessible_get_component_iface(m_object));
    ErrorSink error;
    return component && atspi_component_grab_focus(component.get(), &error) && !error.failed();
}

} // namespace zorvi
