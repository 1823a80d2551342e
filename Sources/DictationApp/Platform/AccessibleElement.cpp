#include "Platform/AccessibleElement.h"

#include "Platform/AccessibilityBus.h"
#include "Platform/AccessibleCalls.h"
#include "Platform/AtSpi.h"
#include "Platform/TextUnits.h"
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

bool hasState(AtspiAccessible* object, AtspiStateType state)
{
    Owned<AtspiStateSet> states(atspi_accessible_get_state_set(object));
    return states && atspi_state_set_contains(states.get(), state);
}

// The processes whose applications on the bus are kept between searches.
constexpr std::size_t knownProcessesKept = 32;

// Bounds the search for a focused element in a large tree.
constexpr int searchBudget = 4000;
constexpr int searchDepth = 64;

AtspiAccessible* focusedChildBelow(AtspiAccessible* node, int& budget, int depth);

AtspiAccessible* focusedBelow(AtspiAccessible* node, int& budget, int depth)
{
    if (--budget < 0 || depth > searchDepth)
        return nullptr;
    if (hasState(node, ATSPI_STATE_FOCUSED))
        return static_cast<AtspiAccessible*>(g_object_ref(node));
    return focusedChildBelow(node, budget, depth);
}

// Below a node already looked at.
AtspiAccessible* focusedChildBelow(AtspiAccessible* node, int& budget, int depth)
{
    ErrorSink error;
    const int count = atspi_accessible_get_child_count(node, &error);
    for (int index = 0; index < count && budget > 0; ++index) {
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
    // The user's switch: while it is off, no field of theirs is read, even in
    // applications that joined the bus anyway. Its answer comes over the
    // session bus while the search runs over the accessibility bus; the
    // search reads no text, and finds nothing unless the switch is on.
    AccessibilityBus::SwitchQuestion switchedOn;
    AtSpi::Lock lock;
    if (!lock.connected())
        return std::nullopt;
    auto found = focusedIn(pid);
    if (!found || !switchedOn.on())
        return std::nullopt;
    return found;
}

namespace {

// The applications on the bus of each process the focus was searched in, kept
// between searches: finding them again asks the registry for every
// application and the bus for each one's process, round trips that a
// starting dictation would otherwise wait for. The focused element itself is
// searched afresh every time. Used under the bus lock only.
std::map<pid_t, std::vector<Owned<AtspiAccessible>>>& applicationsByProcess()
{
    // Never destroyed: releasing its objects at exit could outlive the bus's lock.
    static auto& known = *new std::map<pid_t, std::vector<Owned<AtspiAccessible>>>();
    return known;
}

// The focused element in the windows of `apps`, those marked active first:
// other windows may keep a focused child of their own. `gone` tells whether
// an application no longer answered.
std::optional<AtspiAccessible*> focusedAmong(const std::vector<Owned<AtspiAccessible>>& apps, bool& gone)
{
    for (const bool activeOnly : {true, false}) {
        for (const auto& app : apps) {
            ErrorSink error;
            const int windows = atspi_accessible_get_child_count(app.get(), &error);
            if (error.failed()) {
                gone = true;
                continue;
            }
            for (int index = 0; index < windows; ++index) {
                ErrorSink windowError;
                Owned<AtspiAccessible> window(atspi_accessible_get_child_at_index(app.get(), index, &windowError));
                if (!window)
                    continue;
                // One question for the window's states serves both tests.
                Owned<AtspiStateSet> states(atspi_accessible_get_state_set(window.get()));
                if (activeOnly && !(states && atspi_state_set_contains(states.get(), ATSPI_STATE_ACTIVE)))
                    continue;
                if (states && atspi_state_set_contains(states.get(), ATSPI_STATE_FOCUSED))
                    return static_cast<AtspiAccessible*>(g_object_ref(window.get()));
                int budget = searchBudget - 1;
                if (auto* found = focusedChildBelow(window.get(), budget, 0))
                    return found;
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<AccessibleElement> AccessibleElement::focusedIn(std::optional<pid_t> pid)
{
    auto& known = applicationsByProcess();
    // Held until compared below, so that no other object can take their place.
    std::vector<Owned<AtspiAccessible>> searched;
    if (pid) {
        if (const auto cached = known.find(*pid); cached != known.end()) {
            bool gone = false;
            if (const auto found = focusedAmong(cached->second, gone))
                return AccessibleElement(*found);
            // Looked for again below in the applications as they are now: one
            // may have ended, or the process may have joined the bus anew.
            searched = std::move(cached->second);
            known.erase(cached);
        }
    }
    auto apps = applications(pid);
    bool ofProcess = pid.has_value();
    if (apps.empty() && pid) {
        apps = applications(std::nullopt);
        ofProcess = false;
    }
    // The same objects as those just searched: nothing new to look in.
    const bool same = !searched.empty() && searched.size() == apps.size()
        && std::equal(searched.begin(), searched.end(), apps.begin(),
            [](const auto& left, const auto& right) { return left.get() == right.get(); });
    bool gone = false;
    const auto found = same ? std::nullopt : focusedAmong(apps, gone);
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
{ }

AccessibleElement& AccessibleElement::operator=(const AccessibleElement& other)
{
    if (this != &other) {
        AtSpi::Lock lock;
        g_object_ref(other.m_object);
        g_object_unref(m_object);
        m_object = other.m_object;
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
    AtSpi::Lock lock;
    ErrorSink error;
    return atspi_accessible_get_role(m_object, &error) == ATSPI_ROLE_PASSWORD_TEXT;
}

AccessibleElement::Role AccessibleElement::roleAndKind() const
{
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
    AtSpi::Lock lock;
    AccessibleCalls calls(m_object);
    const auto role = calls.method(accessibleInterface, "GetRole");
    const auto identifier = calls.property(accessibleInterface, "AccessibleId");
    const auto process = calls.processId();
    calls.wait();
    Description description;
    if (const auto number = calls.number(role)) {
        const auto known = static_cast<AtspiRole>(*number);
        description.role.password = known == ATSPI_ROLE_PASSWORD_TEXT;
        if (known >= 0 && known < ATSPI_ROLE_COUNT && known != ATSPI_ROLE_EXTENDED)
            description.role.name = takeString(atspi_role_get_name(known)).value_or("");
        else
            description.role.name = this->role();
    }
    description.identifier = calls.text(identifier).value_or("");
    if (const auto pid = calls.number(process); pid && *pid != 0)
        description.processId = static_cast<pid_t>(*pid);
    return description;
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
    Owned<AtspiText> text(atspi_accessible_get_text_iface(m_object));
    if (!text)
        return std::nullopt;
    ErrorSink countError;
    const int count = atspi_text_get_character_count(text.get(), &countError);
    if (countError.failed() || count < 0)
        return std::nullopt;
    ErrorSink textError;
    auto whole = takeString(atspi_text_get_text(text.get(), 0, count, &textError));
    if (!whole)
        return std::nullopt;
    Snapshot snapshot {Unicode::sanitized(*whole), TextUnit::utf16, std::move(text)};
    snapshot.unit = TextUnits::detect(snapshot.text, count);
    return snapshot;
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

namespace {

// The first selection, else the caret, in the application's own units.
std::optional<std::pair<int, int>> targetSelection(AtspiText* text)
{
    ErrorSink countError;
    if (atspi_text_get_n_selections(text, &countError) > 0) {
        ErrorSink error;
        AtspiRange* range = atspi_text_get_selection(text, 0, &error);
        if (range) {
            // By value: the range is freed before the bounds are used.
            const auto [start, end] = std::minmax({range->start_offset, range->end_offset});
            g_free(range);
            if (start >= 0)
                return std::pair {start, end};
        }
    }
    ErrorSink caretError;
    const int caret = atspi_text_get_caret_offset(text, &caretError);
    if (caretError.failed() || caret < 0)
        return std::nullopt;
    return std::pair {caret, caret};
}

} // namespace

std::optional<TextRange> AccessibleElement::selectedRange() const
{
    AtSpi::Lock lock;
    auto text = snapshot();
    if (!text)
        return std::nullopt;
    const auto selection = targetSelection(text->iface.get());
    if (!selection)
        return std::nullopt;
    const auto start = text->fromTarget(selection->first);
    return TextRange {start, text->fromTarget(selection->second) - start};
}

std::optional<AccessibleElement::TextAndSelection> AccessibleElement::textAndSelection() const
{
    AtSpi::Lock lock;
    Owned<AtspiText> iface(atspi_accessible_get_text_iface(m_object));
    if (!iface)
        return std::nullopt;
    // The length, the selection and the caret asked together, then the text:
    // two round trips into the target where one question after another took five.
    AccessibleCalls first(m_object);
    const auto count = first.property(textInterface, "CharacterCount");
    const auto selections = first.method(textInterface, "GetNSelections");
    const auto selected = first.method(textInterface, "GetSelection", {0});
    const auto caret = first.property(textInterface, "CaretOffset");
    first.wait();
    const auto characters = first.number(count);
    if (!characters || *characters < 0)
        return std::nullopt;
    AccessibleCalls second(m_object);
    const auto whole = second.method(textInterface, "GetText", {0, static_cast<std::int32_t>(*characters)});
    second.wait();
    // A text that cannot be read is empty, as the toolkit library gives it.
    Snapshot text {Unicode::sanitized(second.text(whole).value_or("")), TextUnit::utf16, std::move(iface)};
    text.unit = TextUnits::detect(text.text, static_cast<int>(*characters));

    // The first selection, else the caret, as `targetSelection` reads them.
    std::optional<std::pair<int, int>> target;
    if (first.number(selections).value_or(-1) > 0) {
        if (const auto range = first.numbers(selected)) {
            const auto [start, end] = std::minmax(range->first, range->second);
            if (start >= 0)
                target = std::pair {start, end};
        }
    }
    if (!target) {
        const auto at = first.number(caret);
        if (!at || *at < 0)
            return std::nullopt;
        target = std::pair {static_cast<int>(*at), static_cast<int>(*at)};
    }
    const auto start = text.fromTarget(target->first);
    const TextRange range {start, text.fromTarget(target->second) - start};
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

std::optional<Rect> AccessibleElement::boundsForRange(TextRange range) const
{
    AtSpi::Lock lock;
    auto text = snapshot();
    if (!text)
        return std::nullopt;
    // Toolkits give no box for part of a character (half a surrogate pair is
    // nothing at all in code points): ask for whole ones.
    const auto whole = range.length > 0 ? TextUnits::composedRange(text->text, range.location, range.length) : range;
    ErrorSink error;
    AtspiRect* bounds
        = atspi_text_get_range_extents(text->iface.get(), static_cast<int>(text->toTarget(whole.location)),
            static_cast<int>(text->toTarget(whole.end())), ATSPI_COORD_TYPE_SCREEN, &error);
    if (!bounds)
        return std::nullopt;
    const Rect rect {static_cast<double>(bounds->x), static_cast<double>(bounds->y), static_cast<double>(bounds->width),
        static_cast<double>(bounds->height)};
    g_free(bounds);
    return rect;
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
    auto text = snapshot();
    Owned<AtspiEditableText> editable(atspi_accessible_get_editable_text_iface(m_object));
    if (!text || !editable)
        return false;
    const auto selection = targetSelection(text->iface.get());
    if (!selection)
        return false;
    const std::int64_t insertedAt = text->fromTarget(selection->first);
    if (selection->second > selection->first) {
        ErrorSink error;
        if (!atspi_editable_text_delete_text(editable.get(), selection->first, selection->second, &error)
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
        && (!atspi_editable_text_insert_text(editable.get(), selection->first, inserted.c_str(), length, &error)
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
