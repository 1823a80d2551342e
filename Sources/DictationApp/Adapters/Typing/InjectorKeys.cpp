#include "Adapters/Typing/InjectorKeys.h"

#include "Platform/XTestKeyInjector.h"
#include "Shortcuts/KeyCode.h"

namespace zorvi {

InjectorKeys::InjectorKeys(XTestKeyInjector& injector)
    : m_injector(injector)
{ }

bool InjectorKeys::paste()
{
    return m_injector.paste();
}

bool InjectorKeys::copy()
{
    return m_injector.press(KeyCode::c, {Modifier::leftControl});
}

bool InjectorKeys::pressReturn(const std::set<Modifier>& modifiers)
{
    return m_injector.pressReturn(modifiers);
}

} // namespace zorvi
