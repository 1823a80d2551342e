#include "ShortcutDisplay/TalkKey.h"

#include "ShortcutDisplay/KeyCapName.h"
#include "ShortcutDisplay/ShortcutLabel.h"
#include "Shortcuts/ShortcutSet.h"
#include "Text/BidiText.h"

namespace zorvi {

TalkKey TalkKey::of(const ShortcutSet& set, const std::optional<DesktopKeys>& desktop, ShortcutAction action)
{
    TalkKey key;
    key.m_action = action;
    if (desktop) {
        key.m_desktop = true;
        const auto described = desktop->described.find(action);
        // A desktop lists several keys of one shortcut as "F9, Meta+T": the first is named.
        if (described != desktop->described.end())
            key.m_described = described->second.substr(0, described->second.find(", "));
        return key;
    }
    const std::vector<KeyChord>& chords = set.chords(action);
    if (!chords.empty())
        key.m_chord = chords.front();
    return key;
}

std::string TalkKey::spoken(Lang lang) const
{
    if (m_chord)
        return ShortcutLabel::spoken(*m_chord, lang);
    if (!m_desktop)
        return {};
    if (!m_described.empty())
        return lang == Lang::ar ? BidiText::isolateLTR(m_described) : m_described;
    // The desktop holds the key (or none yet) but did not say which.
    if (m_action == ShortcutAction::handsFree)
        return lang == Lang::ar ? "مفتاح بدون يدين في سطح المكتب" : "your desktop's hands-free key";
    return lang == Lang::ar ? "مفتاح التحدّث في سطح المكتب" : "your desktop's talk key";
}

std::vector<std::string> TalkKey::caps() const
{
    std::vector<std::string> caps;
    if (m_chord) {
        for (std::string cap : m_chord->caps()) {
            if (const std::size_t side = cap.find(" Right"); side != std::string::npos)
                cap.erase(side, std::string_view(" Right").size());
            caps.push_back(std::move(cap));
        }
        return caps;
    }
    // The desktop joins its keys with "+"; a "+" with nothing before it is the plus key itself.
    std::string cap;
    for (const char c : m_described) {
        if (c == '+' && !cap.empty()) {
            caps.push_back(std::move(cap));
            cap.clear();
        } else {
            cap += c;
        }
    }
    if (!cap.empty())
        caps.push_back(std::move(cap));
    return caps;
}

std::string TalkKey::capName(Lang lang) const
{
    return m_chord ? KeyCapName::name(m_chord->caps(), lang) : std::string();
}

bool TalkKey::empty() const
{
    return !m_chord && !m_desktop;
}

} // namespace zorvi
