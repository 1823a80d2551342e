/*
 * Keeps a client-side copy of the keyboard map and the active group, and answers lookups from that
 * copy alone. The constructor asks for change events and loads the map; follow() reads the events
 * that have arrived, takes over a new group and reloads after a map change. Lookups are therefore
 * only as fresh as the last follow(). While no map is loaded they return nothing, an empty list or
 * 0.
 */
#include "Platform/X11/XkbKeymap.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace zorvi {

namespace {

// The group a key uses while `group` is active: keys with fewer groups wrap,
// clamp or redirect as the key says.
int effectiveGroup(XkbDescPtr desc, int keyCode, int group)
{
    const int groups = XkbKeyNumGroups(desc, keyCode);
    // A key without groups has no symbols at all; callers skip it on -1.
    if (groups == 0)
        return -1;
    if (group < groups)
        return group;
    // For a key with 2 groups while group 2 (counted from 0) is active, clamping gives 1 and
    // wrapping gives 0.
    const unsigned char info = XkbKeyGroupInfo(desc, keyCode);
    switch (XkbOutOfRangeGroupAction(info)) {
    case XkbClampIntoRange:
        return groups - 1;
    case XkbRedirectIntoRange: {
        const int redirected = XkbOutOfRangeGroupNumber(info);
        // A redirect to a group the key lacks falls back to its first.
        return redirected < groups ? redirected : 0;
    }
    default:
        return group % groups;
    }
}

// Whether Shift alone, and nothing else, selects `level` of the key's type in the group.
bool shiftGivesLevel(XkbDescPtr desc, int keyCode, int group, int level)
{
    const XkbKeyTypePtr type = XkbKeyKeyType(desc, keyCode, group);
    for (int index = 0; index < type->map_count; ++index) {
        // The mask must equal Shift exactly: an entry that also needs another modifier would not
        // be reached by pressing Shift alone.
        const XkbKTMapEntryRec& entry = type->map[index];
        if (entry.active && entry.level == level && entry.mods.mask == ShiftMask)
            return true;
    }
    return false;
}

} // namespace

XkbKeymap::XkbKeymap(Display* display)
    : m_display(display)
{
    int opcode = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!m_display || !XkbQueryExtension(m_display, &opcode, &m_eventBase, &errorBase, &major, &minor))
        return;
    // Asked for before the first load, so a change made while the map is being read still arrives
    // as an event.
    XkbSelectEvents(m_display, XkbUseCoreKbd, XkbNewKeyboardNotifyMask | XkbMapNotifyMask,
        XkbNewKeyboardNotifyMask | XkbMapNotifyMask);
    XkbSelectEventDetails(m_display, XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask, XkbGroupStateMask);
    load();
}

XkbKeymap::~XkbKeymap()
{
    if (m_desc)
        XkbFreeKeyboard(m_desc, XkbAllComponentsMask, True);
}

void XkbKeymap::load()
{
    if (m_desc)
        XkbFreeKeyboard(m_desc, XkbAllComponentsMask, True);
    // May come back null; follow() then tries again on its next call.
    m_desc = XkbGetMap(m_display, XkbKeyTypesMask | XkbKeySymsMask | XkbModifierMapMask, XkbUseCoreKbd);
    XkbStateRec state {};
    if (XkbGetState(m_display, XkbUseCoreKbd, &state) == Success)
        m_group = state.group;
}

void XkbKeymap::follow()
{
    if (!m_display || m_eventBase == 0)
        return;
    // Everything the server sent before this point is in our queue after it.
    XSync(m_display, False);
    bool changed = false;
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        // All XKB events share this one event code and differ by xkb_type. Other events on the
        // connection are discarded here.
        if (event.type != m_eventBase)
            continue;
        const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
        if (xkb.any.xkb_type == XkbNewKeyboardNotify || xkb.any.xkb_type == XkbMapNotify)
            changed = true;
        else if (xkb.any.xkb_type == XkbStateNotify)
            m_group = xkb.state.group;
    }
    if (changed || !m_desc)
        load();
}

std::optional<XkbKeymap::Stroke> XkbKeymap::find(unsigned long keysym) const
{
    if (!m_desc || keysym == NoSymbol)
        return std::nullopt;
    // A shifted match is only remembered, since a later key may give the symbol without Shift, and
    // that one wins.
    std::optional<Stroke> shifted;
    for (int keyCode = m_desc->min_key_code; keyCode <= m_desc->max_key_code; ++keyCode) {
        const int group = effectiveGroup(m_desc, keyCode, m_group);
        if (group < 0)
            continue;
        const int width = XkbKeyGroupWidth(m_desc, keyCode, group);
        if (width > 0 && XkbKeySymEntry(m_desc, keyCode, 0, group) == keysym)
            return Stroke {keyCode, false};
        if (!shifted && width > 1 && XkbKeySymEntry(m_desc, keyCode, 1, group) == keysym
            && shiftGivesLevel(m_desc, keyCode, group, 1))
            shifted = Stroke {keyCode, true};
    }
    return shifted;
}

std::vector<unsigned long> XkbKeymap::symbols(int xKeyCode) const
{
    std::vector<unsigned long> result;
    if (!m_desc || xKeyCode < m_desc->min_key_code || xKeyCode > m_desc->max_key_code
        || XkbKeyNumGroups(m_desc, xKeyCode) == 0)
        return result;
    // Reads the first group, not the active one, and at most its unshifted and shifted levels.
    const int width = std::min<int>(XkbKeyGroupWidth(m_desc, xKeyCode, 0), 2);
    for (int level = 0; level < width; ++level)
        result.push_back(XkbKeySymEntry(m_desc, xKeyCode, level, 0));
    return result;
}

std::vector<int> XkbKeymap::spareKeyCodes() const
{
    std::vector<int> spare;
    if (!m_desc)
        return spare;
    // Runs downwards, so the first entry is the highest free key code.
    for (int keyCode = m_desc->max_key_code; keyCode >= m_desc->min_key_code; --keyCode) {
        // A key without symbols may still act as a modifier, so its modifier map must be empty
        // too.
        if (XkbKeyNumGroups(m_desc, keyCode) == 0 && m_desc->map->modmap[keyCode] == 0)
            spare.push_back(keyCode);
    }
    return spare;
}

unsigned XkbKeymap::modifierMask(int xKeyCode) const
{
    // The modifier map is indexed by key code, so codes outside the keyboard's range must not
    // reach it.
    if (!m_desc || xKeyCode < m_desc->min_key_code || xKeyCode > m_desc->max_key_code)
        return 0;
    return m_desc->map->modmap[xKeyCode];
}

} // namespace zorvi
