#include "Adapters/Typing/KeyPresser.h"

#include "Adapters/Typing/SyntheticKeys.h"

namespace zorvi {

KeyPresser::KeyPresser(SyntheticKeys& keys)
    : m_keys(keys)
{ }

void KeyPresser::pressReturn(const std::set<Modifier>& modifiers)
{
    m_keys.pressReturn(modifiers);
}

} // namespace zorvi
