/*
 * Finds elements of one process on the AT-SPI bus, reads them and operates them. Each lookup
 * starts afresh at the desktop, picks the applications with the wanted process id and walks their
 * trees depth first; the waiting lookups repeat that walk until it succeeds or the time runs out.
 * The walking helpers return nodes with a reference already taken, which an Element adopts and
 * drops in its destructor. Bus errors are not passed on, so a failed call shows up as an empty
 * string, false or an absent element.
 */
#include "Desktop/AppTree.h"
#include "Desktop/PatientAccessibility.h"

#include "AppTestSupport/EventLoop.h"

#include <atspi/atspi.h>

#include <vector>

namespace zorvi::test {

namespace {

// Takes over a string the caller owns: copies it and frees the original. Null becomes empty, so
// callers cannot tell a failed read from an empty text.
std::string takeString(gchar* text)
{
    std::string copy = text ? text : "";
    g_free(text);
    return copy;
}

// Depth-first, bounded: a program's windows hold a few thousand elements at most.
// An empty role matches any.
// With `exact`, only a name equal to the text counts.
AtspiAccessible* findUnder(
    AtspiAccessible* node, const std::string& text, const std::string& role, int depth, int& budget, bool exact = false)
{
    // The budget is one counter for the whole recursion: starting at 20000, it allows 20000 nodes
    // and turns back at the next one, in whatever branch. Null nodes return before the decrement
    // and cost nothing.
    if (!node || depth > 40 || --budget < 0)
        return nullptr;
    const std::string name = takeString(atspi_accessible_get_name(node, nullptr));
    // Unnamed nodes never match, not even an empty text; without `exact`, an empty text fits the
    // first named node of the role. The role is asked for only once the name fits, which spares a
    // call for the other nodes.
    if (!name.empty() && (exact ? name == text : name.find(text) != std::string::npos)
        && (role.empty() || takeString(atspi_accessible_get_role_name(node, nullptr)) == role)) {
        // The extra reference belongs to the caller, who must release it or hand it to an Element.
        g_object_ref(node);
        return node;
    }
    const gint count = atspi_accessible_get_child_count(node, nullptr);
    for (gint index = 0; index < count; ++index) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(node, index, nullptr);
        AtspiAccessible* found = findUnder(child, text, role, depth + 1, budget, exact);
        // A match has its own reference by now, so dropping the child's leaves it alive even when
        // the child itself is the match.
        if (child)
            g_object_unref(child);
        if (found)
            return found;
    }
    return nullptr;
}

// Every element under `node` named exactly `name` (and of that role, unless
// empty), in the order the depth-first search meets them.
void collectUnder(AtspiAccessible* node, const std::string& name, const std::string& role, int depth, int& budget,
    std::vector<AtspiAccessible*>& into)
{
    // The same limits as in findUnder: depths 0 to 40 and one budget for the whole walk. Reaching
    // them cuts the list short without a sign.
    if (!node || depth > 40 || --budget < 0)
        return;
    // An empty name collects the unnamed elements here, unlike in findUnder. A match does not end
    // the walk, so matches nested inside it are collected too.
    if (takeString(atspi_accessible_get_name(node, nullptr)) == name
        && (role.empty() || takeString(atspi_accessible_get_role_name(node, nullptr)) == role))
        into.push_back(static_cast<AtspiAccessible*>(g_object_ref(node)));
    const gint count = atspi_accessible_get_child_count(node, nullptr);
    for (gint index = 0; index < count; ++index) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(node, index, nullptr);
        collectUnder(child, name, role, depth + 1, budget, into);
        if (child)
            g_object_unref(child);
    }
}

bool inState(AtspiAccessible* accessible, AtspiStateType state)
{
    // A missing state set counts as the state not holding.
    AtspiStateSet* states = atspi_accessible_get_state_set(accessible);
    if (!states)
        return false;
    const bool holds = atspi_state_set_contains(states, state);
    g_object_unref(states);
    return holds;
}

} // namespace

// Adopts the caller's reference without adding one; a pointer that is only borrowed needs
// g_object_ref first.
AppTree::Element::Element(AtspiAccessible* accessible)
    : m_accessible(accessible)
{ }

AppTree::Element::~Element()
{
    if (m_accessible)
        g_object_unref(m_accessible);
}

// Each copy holds a reference of its own. The declared copy operations suppress the implicit
// moves, so returning or storing an Element may copy it, and the counts still balance.
AppTree::Element::Element(const Element& other)
    : m_accessible(other.m_accessible ? static_cast<AtspiAccessible*>(g_object_ref(other.m_accessible)) : nullptr)
{ }

AppTree::Element& AppTree::Element::operator=(const Element& other)
{
    // On self-assignment the release below could drop the last reference before the new one is
    // taken.
    if (this != &other) {
        if (m_accessible)
            g_object_unref(m_accessible);
        m_accessible = other.m_accessible ? static_cast<AtspiAccessible*>(g_object_ref(other.m_accessible)) : nullptr;
    }
    return *this;
}

std::string AppTree::Element::name() const
{
    return takeString(atspi_accessible_get_name(m_accessible, nullptr));
}

std::string AppTree::Element::role() const
{
    return takeString(atspi_accessible_get_role_name(m_accessible, nullptr));
}

std::string AppTree::Element::description() const
{
    return takeString(atspi_accessible_get_description(m_accessible, nullptr));
}

// The action's name must match exactly, case included. If an action of that name refuses to run,
// the loop goes on to any later one with the same name.
bool AppTree::Element::act(const std::string& action) const
{
    AtspiAction* actions = atspi_accessible_get_action_iface(m_accessible);
    if (!actions)
        return false;
    bool done = false;
    const gint count = atspi_action_get_n_actions(actions, nullptr);
    for (gint index = 0; index < count && !done; ++index) {
        if (takeString(atspi_action_get_action_name(actions, index, nullptr)) == action)
            done = atspi_action_do_action(actions, index, nullptr);
    }
    g_object_unref(actions);
    return done;
}

bool AppTree::Element::focus() const
{
    AtspiComponent* component = atspi_accessible_get_component_iface(m_accessible);
    if (!component)
        return false;
    const bool focused = atspi_component_grab_focus(component, nullptr);
    g_object_unref(component);
    return focused;
}

// Only elements that offer the editable text interface can be set; others give false and stay as
// they are.
bool AppTree::Element::setText(const std::string& text) const
{
    AtspiEditableText* editable = atspi_accessible_get_editable_text_iface(m_accessible);
    if (!editable)
        return false;
    const bool set = atspi_editable_text_set_text_contents(editable, text.c_str(), nullptr);
    g_object_unref(editable);
    return set;
}

bool AppTree::Element::focused() const
{
    return inState(m_accessible, ATSPI_STATE_FOCUSED);
}

std::string AppTree::Element::text() const
{
    AtspiText* text = atspi_accessible_get_text_iface(m_accessible);
    if (!text)
        return {};
    // An end offset of -1 means up to the end of the text.
    std::string held = takeString(atspi_text_get_text(text, 0, -1, nullptr));
    g_object_unref(text);
    return held;
}

bool AppTree::Element::select(int start, int end) const
{
    AtspiText* text = atspi_accessible_get_text_iface(m_accessible);
    if (!text)
        return false;
    // A field has one selection: an existing one is moved, else one is made.
    const bool selected = atspi_text_get_n_selections(text, nullptr) > 0
        ? atspi_text_set_selection(text, 0, start, end, nullptr)
        : atspi_text_add_selection(text, start, end, nullptr);
    g_object_unref(text);
    return selected;
}

bool AppTree::Element::checked() const
{
    return inState(m_accessible, ATSPI_STATE_CHECKED);
}

bool AppTree::Element::selected() const
{
    return hasState(ATSPI_STATE_SELECTED);
}

// AT-SPI keeps these as two separate states, and an element must have both to count.
bool AppTree::Element::enabled() const
{
    return hasState(ATSPI_STATE_ENABLED) && hasState(ATSPI_STATE_SENSITIVE);
}

// Takes an int because the header forward-declares only AtspiAccessible and knows nothing of
// AtspiStateType; the cast back happens here.
bool AppTree::Element::hasState(int state) const
{
    AtspiStateSet* states = atspi_accessible_get_state_set(m_accessible);
    if (!states)
        return false;
    const bool has = atspi_state_set_contains(states, static_cast<AtspiStateType>(state));
    g_object_unref(states);
    return has;
}

QRect AppTree::Element::extents() const
{
    AtspiComponent* component = atspi_accessible_get_component_iface(m_accessible);
    if (!component)
        return {};
    // Screen coordinates, not relative to the window. The rectangle is allocated for the caller
    // and freed below once copied.
    AtspiRect* rect = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr);
    g_object_unref(component);
    if (!rect)
        return {};
    const QRect extents(rect->x, rect->y, rect->width, rect->height);
    g_free(rect);
    return extents;
}

std::optional<AppTree::Element> AppTree::Element::find(const std::string& text, const std::string& role) const
{
    return findIn(text, role, false);
}

std::optional<AppTree::Element> AppTree::Element::findIn(
    const std::string& text, const std::string& role, bool exact) const
{
    // All children share this budget, so a large first subtree leaves less for its siblings. The
    // search begins at the children: the element itself is never the result.
    int budget = 20000;
    const gint count = atspi_accessible_get_child_count(m_accessible, nullptr);
    for (gint index = 0; index < count; ++index) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(m_accessible, index, nullptr);
        AtspiAccessible* found = findUnder(child, text, role, 0, budget, exact);
        if (child)
            g_object_unref(child);
        if (found)
            return Element(found);
    }
    return std::nullopt;
}

// Runs before any lookup through this object can reach the bus.
AppTree::AppTree(qint64 processId)
    : m_processId(processId)
{
    startPatientAccessibility();
}

std::optional<AppTree::Element> AppTree::findOnce(const std::string& text, const std::string& role, bool exact) const
{
    // The desktop's children are the applications on the bus. It is fetched anew each time, so a
    // program that registers between two tries is found by the later one.
    AtspiAccessible* desktop = atspi_get_desktop(0);
    if (!desktop)
        return std::nullopt;
    std::optional<Element> found;
    const gint count = atspi_accessible_get_child_count(desktop, nullptr);
    for (gint index = 0; index < count && !found; ++index) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, index, nullptr);
        if (!app)
            continue;
        // The temporary Element adopts the added reference and drops it at the end of the
        // statement, while the loop drops its own below. If the process has several applications
        // on the bus, the next is tried when this one holds no match.
        if (atspi_accessible_get_process_id(app, nullptr) == static_cast<guint>(m_processId))
            found = Element(static_cast<AtspiAccessible*>(g_object_ref(app))).findIn(text, role, exact);
        g_object_unref(app);
    }
    g_object_unref(desktop);
    return found;
}

// Every try is a full walk, so the time limit is checked between walks. The Element returned is
// the one the successful try found; after a timeout it is empty.
std::optional<AppTree::Element> AppTree::find(const std::string& text, int timeoutMs, const std::string& role) const
{
    std::optional<Element> found;
    waitUntil(
        [&] {
            found = findOnce(text, role);
            return found.has_value();
        },
        timeoutMs);
    return found;
}

std::optional<AppTree::Element> AppTree::findNamed(
    const std::string& name, int timeoutMs, const std::string& role) const
{
    std::optional<Element> found;
    waitUntil(
        [&] {
            // Differs from find() only in the `exact` flag: "Add" skips "Add an app or website".
            found = findOnce(name, role, true);
            return found.has_value();
        },
        timeoutMs);
    return found;
}

// A single pass without waiting: callers must first know that the elements are there.
std::vector<AppTree::Element> AppTree::allNamed(const std::string& name, const std::string& role) const
{
    std::vector<AtspiAccessible*> found;
    AtspiAccessible* desktop = atspi_get_desktop(0);
    if (!desktop)
        return {};
    int budget = 20000;
    const gint count = atspi_accessible_get_child_count(desktop, nullptr);
    for (gint index = 0; index < count; ++index) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, index, nullptr);
        if (!app)
            continue;
        // The walk starts at the application node itself, which can therefore be in the result,
        // whereas findOnce begins at its children.
        if (atspi_accessible_get_process_id(app, nullptr) == static_cast<guint>(m_processId))
            collectUnder(app, name, role, 0, budget, found);
        g_object_unref(app);
    }
    g_object_unref(desktop);
    std::vector<Element> elements;
    // Each Element adopts the reference collectUnder took, so nothing is released here.
    for (AtspiAccessible* accessible : found)
        elements.emplace_back(accessible);
    return elements;
}

// Matches part of a name, as find() does. An application that has left the bus also counts as
// gone, since the lookup then finds nothing.
bool AppTree::gone(const std::string& text, int timeoutMs) const
{
    return waitUntil([&] { return !findOnce(text).has_value(); }, timeoutMs);
}

} // namespace zorvi::test
