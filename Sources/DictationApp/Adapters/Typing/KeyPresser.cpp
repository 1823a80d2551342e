/*
 * Sends Return with its modifiers, then notifies the inserter, if there is one, whether or not the
 * stroke went out.
 */
#include "Adapters/Typing/KeyPresser.h"

#include "Adapters/Typing/SyntheticKeys.h"
#include "Adapters/Typing/TextInserter.h"

namespace zorvi {

KeyPresser::KeyPresser(SyntheticKeys& keys, TextInserter* inserter)
    : m_keys(keys)
    , m_inserter(inserter)
{ }

void KeyPresser::pressReturn(const std::set<Modifier>& modifiers)
{
    m_keys.pressReturn(modifiers);
    if (m_inserter)
        m_inserter->keysPressed();
}

} // namespace zorvi
