/*
 * Finds a widget of a running process through the accessibility bus and presses, toggles or
 * reports it. Each public call starts afresh: the process id picks the application on the desktop,
 * then a depth-first walk looks for the first showing, enabled element with the wanted role and
 * name. No element is kept between calls, so a result holds only for the moment of the look.
 * References travel in Held, which releases them on every return path.
 */
#include "Desktop/AccessibleButton.h"
#include "Desktop/PatientAccessibility.h"

#include <atspi/atspi.h>

#include <functional>

namespace zorvi::test::AccessibleButton {

namespace {

// Deep enough for a window's widgets; a broken tree cannot make the walk run away.
constexpr int deepest = 40;

struct Unref {
    void operator()(gpointer object) const
    {
        if (object != nullptr)
            g_object_unref(object);
    }
};
using Held = std::unique_ptr<AtspiAccessible, Unref>;

QString nameOf(AtspiAccessible* element)
{
    // The returned string belongs to the caller, so it is copied into the QString before being
    // freed; an element without a name reads as empty.
    gchar* name = atspi_accessible_get_name(element, nullptr);
    const QString text = QString::fromUtf8(name != nullptr ? name : "");
    g_free(name);
    return text;
}

// GTK 4 names a button whose label has a mnemonic by that label and its text
// ("_Share Share").
bool namedAs(const QString& accessibleName, const QString& name)
{
    if (accessibleName == name)
        return true;
    const QString text = QLatin1Char(' ') + name;
    // For "Share" against "_Share Share", chopping the six characters of " Share" leaves "_Share",
    // which equals the name once its underscore is removed.
    return accessibleName.endsWith(text) && accessibleName.chopped(text.size()).remove(QLatin1Char('_')) == name;
}

// Showing and enabled; GTK 4 says visible and sensitive instead.
bool isShowing(AtspiAccessible* element)
{
    AtspiStateSet* states = atspi_accessible_get_state_set(element);
    if (states == nullptr)
        return false;
    const auto has = [states](AtspiStateType state) { return atspi_state_set_contains(states, state) != FALSE; };
    const bool shown = (has(ATSPI_STATE_SHOWING) || has(ATSPI_STATE_VISIBLE))
        && (has(ATSPI_STATE_ENABLED) || has(ATSPI_STATE_SENSITIVE));
    g_object_unref(states);
    return shown;
}

Held find(AtspiAccessible* element, AtspiRole role, const QString& name, int depth)
{
    // The extra reference keeps the match alive after the callers up the recursion release their
    // own child handles. A match that is hidden or disabled doesn't end the search, which goes on
    // below it and among its siblings.
    if (atspi_accessible_get_role(element, nullptr) == role && namedAs(nameOf(element), name) && isShowing(element))
        return Held(static_cast<AtspiAccessible*>(g_object_ref(element)));
    if (depth >= deepest)
        return nullptr;
    const gint count = atspi_accessible_get_child_count(element, nullptr);
    for (gint index = 0; index < count; ++index) {
        Held child(atspi_accessible_get_child_at_index(element, index, nullptr));
        if (!child)
            continue;
        if (Held found = find(child.get(), role, name, depth + 1))
            return found;
    }
    return nullptr;
}

// Writes one line per element, indented two spaces a level, without the showing filter, so hidden
// and disabled widgets appear too.
void describeInto(AtspiAccessible* element, int depth, QString& text)
{
    gchar* role = atspi_accessible_get_role_name(element, nullptr);
    text += QString(depth * 2, QLatin1Char(' ')) + QString::fromUtf8(role != nullptr ? role : "?")
        + QStringLiteral(" \"") + nameOf(element) + QStringLiteral("\"\n");
    g_free(role);
    if (depth >= deepest)
        return;
    const gint count = atspi_accessible_get_child_count(element, nullptr);
    for (gint index = 0; index < count; ++index) {
        Held child(atspi_accessible_get_child_at_index(element, index, nullptr));
        if (child)
            describeInto(child.get(), depth + 1, text);
    }
}

Held application(pid_t pid)
{
    // All the public functions pass through here, so this runs before their first bus query.
    startPatientAccessibility();
    Held desktop(atspi_get_desktop(0));
    if (!desktop)
        return nullptr;
    const gint count = atspi_accessible_get_child_count(desktop.get(), nullptr);
    for (gint index = 0; index < count; ++index) {
        Held candidate(atspi_accessible_get_child_at_index(desktop.get(), index, nullptr));
        // Matching by process id keeps apart two running applications that share a name.
        if (candidate && atspi_accessible_get_process_id(candidate.get(), nullptr) == static_cast<guint>(pid))
            return candidate;
    }
    return nullptr;
}

Held element(pid_t pid, AtspiRole role, const QString& name)
{
    const Held found = application(pid);
    return found ? find(found.get(), role, name, 0) : nullptr;
}

// Does the element's first action (a button's press, a check box's toggle).
bool act(pid_t pid, AtspiRole role, const QString& name)
{
    const Held found = element(pid, role, name);
    if (!found)
        return false;
    // The action interface comes with a reference of its own, released separately from the
    // element's.
    AtspiAction* action = atspi_accessible_get_action_iface(found.get());
    if (action == nullptr)
        return false;
    const gboolean done = atspi_action_do_action(action, 0, nullptr);
    g_object_unref(action);
    return done != FALSE;
}

} // namespace

bool press(pid_t pid, const QString& name)
{
    return act(pid, ATSPI_ROLE_PUSH_BUTTON, name);
}

bool toggle(pid_t pid, const QString& name)
{
    return act(pid, ATSPI_ROLE_CHECK_BOX, name);
}

// Looks at push buttons only: a check box of that name gives false.
bool showing(pid_t pid, const QString& name)
{
    return element(pid, ATSPI_ROLE_PUSH_BUTTON, name) != nullptr;
}

// Empty when the process has no application on the bus.
QString describe(pid_t pid)
{
    QString text;
    if (const Held found = application(pid))
        describeInto(found.get(), 0, text);
    return text;
}

} // namespace zorvi::test::AccessibleButton
