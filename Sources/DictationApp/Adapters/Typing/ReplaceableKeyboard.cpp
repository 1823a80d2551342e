/*
 * Hands the old keyboard out by exchange instead of destroying it; `next` must not be null, as the
 * forwarding methods dereference it.
 */
#include "Adapters/Typing/ReplaceableKeyboard.h"

#include <utility>

namespace zorvi {

ReplaceableKeyboard::ReplaceableKeyboard(std::unique_ptr<SymbolKeyboard> keyboard)
    : m_keyboard(std::move(keyboard))
{ }

std::unique_ptr<SymbolKeyboard> ReplaceableKeyboard::replace(std::unique_ptr<SymbolKeyboard> next)
{
    return std::exchange(m_keyboard, std::move(next));
}

} // namespace zorvi
