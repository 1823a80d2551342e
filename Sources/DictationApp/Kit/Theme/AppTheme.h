#pragma once

#include "Platform/Session/Appearance.h"
#include "SettingsStore/ThemeChoice.h"

#include <QObject>

namespace zorvi::app {

class DesktopAppearance;

// The application's light or dark appearance: the user's theme choice, or,
// for `system`, the desktop's colour scheme (light when the desktop says
// nothing). Window roots follow `appearanceChanged`; stock Qt widgets follow
// the application palette this sets.
class AppTheme final : public QObject {
    Q_OBJECT

public:
    // Without a desktop source, `system` means light.
    explicit AppTheme(DesktopAppearance* desktop = nullptr, QObject* parent = nullptr);

    void apply(ThemeChoice choice);
    ThemeChoice choice() const { return m_choice; }
    Appearance appearance() const { return m_appearance; }

Q_SIGNALS:
    void appearanceChanged(Appearance appearance);

private:
    void update();

    DesktopAppearance* m_desktop;
    ThemeChoice m_choice {ThemeChoice::system};
    Appearance m_appearance {Appearance::light};
};

} // namespace zorvi::app
