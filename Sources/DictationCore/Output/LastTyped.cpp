#include "Output/LastTyped.h"

#include "Text/Unicode.h"

namespace zorvi {

void LastTyped::typed(const Place& place, const std::string& text, TimePoint at)
{
    if (place.window.empty() || text.empty()) {
        m_last.reset();
        return;
    }
    m_last = Typed {place, text, at};
}

void LastTyped::forget()
{
    m_last.reset();
}

std::optional<std::string> LastTyped::before(const Place& place, TimePoint now) const
{
    if (!m_last || place.window.empty() || place.window != m_last->place.window)
        return std::nullopt;
    if (!place.field.empty() && !m_last->place.field.empty() && place.field != m_last->place.field)
        return std::nullopt;
    // A clock set back reads as long ago, never as "just now".
    if (now < m_last->at || Seconds(now - m_last->at) > fresh)
        return std::nullopt;
    return Unicode::suffixScalars(m_last->text, tail);
}

} // namespace zorvi
