/*
 * Turns the user's theme choice and the desktop's colour scheme into one appearance. The
 * constructor, `apply` and the desktop's `changed` signal all end in `update`, which decides
 * afresh, sets the application palette and signals a real change.
 */
#include "Kit/Theme/AppTheme.h"

#include "Kit/Theme/Palette.h"
#include "Kit/Theme/QtPalette.h"
#include "Platform/Session/DesktopAppearance.h"

#include <QApplication>

namespace zorvi::app {

AppTheme::AppTheme(DesktopAppearance* desktop, QObject* parent)
    : QObject(parent)
    , m_desktop(desktop)
{
    if (m_desktop != nullptr)
        connect(m_desktop, &DesktopAppearance::changed, this, [this] { update(); });
    update();
}

void AppTheme::apply(ThemeChoice choice)
{
    m_choice = choice;
    update();
}

void AppTheme::update()
{
    const bool desktopDark = m_desktop != nullptr && m_desktop->appearance() == Appearance::dark;
    const Appearance appearance = ThemeChoices::isDark(m_choice, desktopDark) ? Appearance::dark : Appearance::light;
    // A process with a mere core application has no widget palette to set.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
        QApplication::setPalette(qtPalette(Palette::of(appearance)));
    // Starting from light, a first result of light signals nothing.
    if (appearance == m_appearance)
        return;
    m_appearance = appearance;
    Q_EMIT appearanceChanged(appearance);
}

} // namespace zorvi::app
