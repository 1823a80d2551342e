/*
 * Passes paste, copy and Return strokes on to the injector and, while it holds spare keys,
 * restarts a single timer after each stroke.
 */
#include "Adapters/Typing/InjectorKeys.h"

#include "Platform/X11/XTestKeyInjector.h"

namespace zorvi {

InjectorKeys::InjectorKeys(XTestKeyInjector& injector, std::chrono::milliseconds hold)
    : m_injector(injector)
{
    m_releaseSpareKeys.setSingleShot(true);
    m_releaseSpareKeys.setInterval(hold);
    QObject::connect(&m_releaseSpareKeys, &QTimer::timeout, [this] { m_injector.releaseSpareKeys(); });
}

bool InjectorKeys::available() const
{
    return m_injector.available();
}

bool InjectorKeys::paste(PasteChord chord)
{
    return afterStroke(m_injector.paste(chord));
}

bool InjectorKeys::copy()
{
    return afterStroke(m_injector.copy());
}

bool InjectorKeys::pressReturn(const std::set<Modifier>& modifiers)
{
    return afterStroke(m_injector.pressReturn(modifiers));
}

bool InjectorKeys::afterStroke(bool sent)
{
    // Starting a running timer restarts it: with a 60 s hold, strokes at 0 s and 40 s release at
    // 100 s, even if sending failed.
    if (m_injector.holdsSpareKeys())
        m_releaseSpareKeys.start();
    return sent;
}

} // namespace zorvi
