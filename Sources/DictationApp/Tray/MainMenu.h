#pragma once

#include "Interface/Lang.h"
#include "Menus/MainMenuModel.h"
#include "Platform/Session/Appearance.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QMenu;
#include <QMenuBar>
class QUrl;
class QWidget;

namespace zorvi::app {

// The application's menus: the menu bar of the main window (the application
// menu, Edit, Window, Help) and the two desktop actions ("Open Zorvi",
// "Settings…"), in the interface language and laid out right to left for
// Arabic. "Hide Others" and "Show All" act on other applications' windows,
// which a Linux application cannot do: the menu bar leaves them out.
// Main thread.
class MainMenu final : public QObject {
    Q_OBJECT

public:
    using Action = std::function<void()>;

    struct Built {
        std::unique_ptr<QMenuBar> bar;
        QMenu* window {nullptr};
        QMenu* help {nullptr};
    };

    explicit MainMenu(QObject* parent = nullptr);
    ~MainMenu() override;

    Action onOpenZorvi;
    Action onSettings;
    // Opens an address in the browser; none = nothing opens.
    std::function<void(const QUrl&)> openUrl;
    // Ends the application; none = the application's quit.
    Action onQuit;
    // Shows the about box.
    Action onAbout;

    Lang lang() const { return m_lang; }
    // A different language builds and installs the menus again.
    void setLang(Lang lang);
    // The look of the window's menus as they open.
    void setAppearance(Appearance appearance);
    // Installed only with a local update feed; installs the menus again.
    void setOnCheckForUpdates(Action action);

    // The menu bar with its menus (items missing on Linux left out).
    Built build();
    // Builds the menus and gives them to the window attached.
    void install();
    // The window whose menu bar this is (the main window); installs at once.
    void attach(QWidget* window);
    // The desktop actions as a menu: "Open Zorvi", then "Settings…".
    std::unique_ptr<QMenu> dockMenu();
    int installs() const { return m_installs; }
    QMenuBar* installed() const { return m_installed; }

    // The items a Linux menu bar leaves out.
    static bool shownOnLinux(MainMenuItem item);

private:
    void perform(MainMenuItem item);

    Lang m_lang {Lang::en};
    Appearance m_appearance {Appearance::light};
    Action m_onCheckForUpdates;
    QPointer<QWidget> m_window;
    QPointer<QMenuBar> m_installed;
    int m_installs {0};
};

} // namespace zorvi::app
