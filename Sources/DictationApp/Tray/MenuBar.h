#pragma once

#include "Audio/MicPickerOptions.h"
#include "Glyphs/BrandMark.h"
#include "Interface/K.h"
#include "Interface/Lang.h"
#include "Platform/Session/Appearance.h"
#include "Routing/AppMenuAccount.h"
#include "Service/ApiEnvironment.h"
#include "Updates/UpdateStatus.h"

#include <QColor>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QUrl;

namespace zorvi::app {

// The tray item: the product mark showing idle, recording (with the live
// microphone level) or a problem, and its menu of everyday actions. The rows
// come from `AppMenu::rows`; the menu is made anew when it opens and when an
// input that changes the rows changes, and each choice goes to a callback
// the delegate installs. Linux trays do not report held modifier keys, so
// the developer items show only when `showDeveloperItems` says so.
// Main thread, except `setIcon` and `setStatus`, which hop to it.
class MenuBar final : public QObject {
    Q_OBJECT

public:
    using Action = std::function<void()>;

    struct Fixed {
        Action onPasteAgain;
        Action onCopyLast;
        Action onOpenZorvi;
        Action onSettings;
        Action onPermissions;
        Action onToggleLogin;
    };

    // Seconds since some fixed moment that only goes forward.
    using Uptime = std::function<double()>;

    // The level image is drawn at most this often.
    static constexpr double levelInterval {1.0 / 15.0};

    explicit MenuBar(Fixed fixed, Uptime uptime = {}, QObject* parent = nullptr);
    ~MenuBar() override;
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    // Puts the item in the tray (a StatusNotifierItem where a watcher exists).
    void showInTray();

    // Optional callbacks and providers; changing them rebuilds nothing.
    Action onShortcuts;
    Action onShareFeedback;
    Action onTalkToSupport;
    std::function<std::optional<std::int64_t>()> wordsDictated;
    std::function<bool()> canPasteLast;
    Action onSignIn;
    Action onSignOut;
    std::function<void(ApiEnvironment)> onChooseServer;
    std::function<void(std::optional<std::string>)> onChooseMicrophone;
    Action onRestartUpdate;
    // Opens an address in the browser; none = nothing opens.
    std::function<void(const QUrl&)> openUrl;
    // Ends the application; none = the application's quit.
    Action onQuit;
    // Whether the developer items show when the menu opens; none = never.
    std::function<bool()> showDeveloperItems;

    // Fields whose change rebuilds the menu (some only on a different value).
    void setLang(Lang lang);
    // The look of the menu drawn here (under X11; a panel that shows the
    // menu over D-Bus draws it in its own).
    void setAppearance(Appearance appearance);
    void setServer(ApiEnvironment server);
    void setAccount(const AppMenuAccount& account);
    void setUpdateStatus(const UpdateStatus& status);
    void setOnReplaySetup(Action action);
    void setMicrophoneOptions(std::function<MicPickerOptions()> provider);
    void setOnCheckForUpdates(Action action);
    // The check mark of the start-at-login item; no rebuild.
    void setLoginState(bool on);
    // The panel's foreground colour, in which the mark is drawn.
    void setInk(const QColor& ink);

    void setIcon(BrandMark::IconState state);
    void setLevel(float level);
    void setStatus(const QString& text);

    // What the menu opening does: rebuild, then show or hide the developer items.
    void menuAboutToShow();
    // The words dictated may have changed: a new count is shown at once, since
    // a panel that draws the menu over D-Bus may show it without asking first.
    // Nothing happens while the menu is open; it counts again when next opened.
    void wordsMayHaveChanged();

    QMenu* menu() const { return m_menu.get(); }
    QSystemTrayIcon* trayIcon() const { return m_tray.get(); }
    Lang lang() const { return m_lang; }
    BrandMark::IconState iconState() const { return m_iconState; }
    // The level of the last image drawn, and how many images were drawn.
    float drawnLevel() const { return m_drawnLevel; }
    int imageDraws() const { return m_imageDraws; }
    int rebuilds() const { return m_rebuilds; }
    const QIcon& icon() const { return m_icon; }
    const std::vector<QPointer<QAction>>& developerItems() const { return m_developerItems; }

private:
    void rebuild();
    // The count the words row shows; none without the row.
    std::optional<std::int64_t> m_shownWords {};
    void addQuitGroup();
    void addMicrophoneSubmenu();
    void drawImage(BrandMark::IconState state, float level);
    QAction* addItem(const char* name, const QString& title, const Action* action, bool enabled = true);
    QString text(K key) const;
    // A row's text as the menu must lay it out: Qt paints menu rows left to
    // right whatever the menu's direction, which puts an Arabic row's
    // address, number or key name on the wrong side; an isolate of its own
    // makes the row right to left.
    QString shown(const QString& title) const;
    const QIcon& updateIcon();

    Fixed m_fixed;
    Uptime m_uptime;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    QAction* m_statusLine {nullptr};
    QAction* m_loginItem {nullptr};
    QAction* m_microphoneItem {nullptr};
    std::unique_ptr<QMenu> m_microphoneMenu;
    std::vector<QPointer<QAction>> m_developerItems;
    std::function<MicPickerOptions()> m_microphoneOptions;
    Action m_onReplaySetup;
    Action m_onCheckForUpdates;
    Lang m_lang {Lang::en};
    Appearance m_appearance {Appearance::light};
    bool m_loginState {false};
    AppMenuAccount m_account {};
    ApiEnvironment m_server {ApiEnvironment::production};
    UpdateStatus m_updateStatus {};
    BrandMark::IconState m_iconState {BrandMark::IconState::idle};
    double m_lastLevelDraw {0};
    // The colour the X tray names for its icons; none until it names one.
    std::optional<QColor> m_ink;
    QIcon m_icon;
    std::optional<QIcon> m_updateIcon;
    float m_drawnLevel {0};
    int m_imageDraws {0};
    int m_rebuilds {0};
};

} // namespace zorvi::app
