// The delegate's menus and windows: the main menu, the tray menu with its
// callbacks, the main and settings windows, and the focus hand-back.
#include "Shell/AppDelegate.h"

#include "Audio/MicPickerOptions.h"
#include "Dictation/DictationController.h"
#include "Glyphs/BrandMark.h"
#include "InsightsPage/InsightsPageModel.h"
#include "Kit/Theme/AppTheme.h"
#include "Launch/CommandLine.h"
#include "Microphone/MicrophoneManager.h"
#include "Models/SettingsStoreObject.h"
#include "Platform/Audio/AudioCapture.h"
#include "Platform/X11/X11TrayColors.h"
#include "SettingsStore/CachedSettings.h"
#include "Shell/FocusHandBack.h"
#include "Support/Defaults.h"
#include "Tray/MainMenu.h"
#include "Tray/MenuBar.h"
#include "Windows/AboutWindow.h"
#include "Windows/MainWindowController.h"
#include "Windows/SettingsWindowController.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace zorvi::app {

namespace {

// Tells when one of the application's focusable windows is about to close.
class FocusableWindowCloseWatch final : public QObject {
public:
    // The callback runs inside event delivery, while the window is still up, so it should only
    // schedule work. observeWindowClosing passes one that starts a delayed check.
    explicit FocusableWindowCloseWatch(std::function<void()> closing)
        : m_closing(std::move(closing))
    { }

protected:
    // Installed on the application object, this sees the events of all the windows, including
    // those made later, without registering each one. It only observes: the base filter returns
    // false, so the close goes on to the window, which may still refuse it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt also sends a close event to the native QWindow behind a widget. The widget test skips
        // that object, so one closing window is not counted twice, and it makes the cast below
        // valid.
        if (event->type() == QEvent::Close && watched->isWidgetType()) {
            const auto* widget = static_cast<QWidget*>(watched);
            // Window types are compared whole, not bit by bit. A popup, tool window or tooltip
            // also carries the Qt::Window bit, but its type equals neither value, so closing a
            // menu does not count. Windows that never took the focus are left out as well, since
            // they have none to give back.
            const bool focusable = widget->isWindow()
                && (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog)
                && !widget->testAttribute(Qt::WA_ShowWithoutActivating)
                && !widget->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
            // The filter runs before the window hides, so a real close still finds it visible.
            // Closing a window that is already hidden is ignored.
            if (focusable && widget->isVisible())
                m_closing();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_closing;
};

} // namespace

// 1. The main menu in the cached interface language; it joins the main
// window when that is first made.
void AppDelegate::installMainMenu()
{
    m_mainMenu = std::make_unique<MainMenu>();
    m_mainMenu->onOpenZorvi = m_alive.weakly([this] { showMainWindow(); });
    m_mainMenu->onSettings = m_alive.weakly([this] { showSettingsWindow(); });
    m_mainMenu->openUrl = m_alive.weakly([this](const QUrl& url) { openInBrowser(url); });
    // The quit function from the setup takes the place of Qt's own when there is one. makeMenuBar
    // copies this callback, so both menus quit the same way.
    m_mainMenu->onQuit = m_alive.weakly([this] {
        if (m_setup.quit)
            m_setup.quit();
        else
            QCoreApplication::quit();
    });
    m_mainMenu->onAbout = m_alive.weakly([this] {
        // The window is made on first use and kept. Version, language and appearance are passed at
        // each show, so a later opening follows a changed language or theme. Until a theme exists
        // the window is light.
        if (!m_aboutWindow)
            m_aboutWindow = std::make_unique<AboutWindow>();
        m_aboutWindow->show(QString::fromStdString(m_setup.bundle.shortVersion().value_or("dev")),
            CachedSettings(m_defaults).uiLanguage(), m_theme ? m_theme->appearance() : Appearance::light);
    });
    // The language comes from the defaults, not from the settings store, so this step does not
    // need the store.
    m_mainMenu->setLang(CachedSettings(m_defaults).uiLanguage());
    record("mainMenu");
}

// 2. A closing window lets the focus hand-back look again after 0.2 s.
void AppDelegate::observeWindowClosing()
{
    // This has to exist before the close watch below can fire and before scheduleFocusHandBack
    // runs, as both use it without a null test.
    m_focusHandBack = std::make_unique<FocusHandBack>(FocusHandBack::standard());
    // The window the user was in before this launch.
    m_focusHandBack->remember();
    // The check is delayed because at the close event the window is still visible and may yet stay
    // open.
    m_windowCloseWatch = std::make_unique<FocusableWindowCloseWatch>(
        m_alive.weakly([this] { m_focusHandBack->checkSoon(windowClosedHandBackDelay); }));
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(m_windowCloseWatch.get());
    record("windowCloseObserver");
}

// 22. The tray menu: the item, its rows and where each choice goes.
void AppDelegate::makeMenuBar()
{
    // The main menu, theme, settings store and audio must exist by now: the code below uses them
    // without null tests.
    m_menuBar = std::make_unique<MenuBar>(MenuBar::Fixed {
        .onPasteAgain = m_alive.weakly([this] { pasteLastWhereTheUserWas(); }),
        .onCopyLast = m_alive.weakly([this] { m_controller->copyLast(); }),
        .onOpenZorvi = m_alive.weakly([this] { showMainWindow(); }),
        .onSettings = m_alive.weakly([this] { showSettingsWindow(); }),
        .onPermissions = m_alive.weakly([this] { showPermissionsWindow(); }),
        .onToggleLogin = m_alive.weakly([this] {
            toggleLogin();
            // The state is read back instead of flipped, because the change can fail. If switching
            // on is refused, toggleLogin shows a notice and the row stays off. toggleLogin itself
            // updates only the settings store, so the tray needs its own call.
            m_menuBar->setLoginState(loginEnabled());
        }),
    });
    const Lang lang = CachedSettings(m_defaults).uiLanguage();
    m_menuBar->setLang(lang);
    // This sets the appearance of the moment; the connection below brings only later changes.
    m_menuBar->setAppearance(m_theme->appearance());
    connect(m_theme.get(), &AppTheme::appearanceChanged, m_menuBar.get(), &MenuBar::setAppearance);
    m_menuBar->setLoginState(loginEnabled());
    m_menuBar->setServer(m_env);
    m_menuBar->setAccount(m_menuAccount);
    m_menuBar->onShortcuts
        = m_alive.weakly([this] { showSettingsWindow(SettingsPanel::general, ShortcutsSubpanel {}); });
    // The main window is brought up first, then the store is told to open the support entry in it.
    m_menuBar->onShareFeedback = m_alive.weakly([this] {
        showMainWindow();
        m_settingsStore->store().openSupport(SupportEntry::shareFeedback);
    });
    m_menuBar->onTalkToSupport = m_alive.weakly([this] {
        showMainWindow();
        m_settingsStore->store().openSupport(SupportEntry::talkToSupport);
    });
    // Without insights the answer is no value rather than 0, so an unknown count stays distinct
    // from a count of zero words.
    m_menuBar->wordsDictated = [this, token = m_alive.token()]() -> std::optional<std::int64_t> {
        return token.alive() && m_insights ? m_insights->lifetimeWords() : std::nullopt;
    };
    // The count is the insights' own: the row follows every refresh of them.
    connect(m_settingsStore.get(), &SettingsStoreObject::insightsChanged, m_menuBar.get(),
        [bar = m_menuBar.get()] { bar->wordsMayHaveChanged(); });
    m_menuBar->canPasteLast
        = [this, token = m_alive.token()] { return token.alive() && m_controller && m_controller->canPasteLast(); };
    m_menuBar->onSignIn = m_alive.weakly([this] { openSignInPage(); });
    m_menuBar->onSignOut = m_alive.weakly([this] { signOutAfterHistoryDeletes(); });
    m_menuBar->onChooseServer = m_alive.weakly([this](ApiEnvironment chosen) { chooseServer(chosen); });
    m_menuBar->setOnReplaySetup(m_alive.weakly([this] { replaySetup(); }));
    m_menuBar->onChooseMicrophone
        = m_alive.weakly([this](const std::optional<std::string>& name) { chooseMicrophone(name); });
    // A function is handed over instead of a list, so each call reads the devices and the chosen
    // microphone as they are then.
    m_menuBar->setMicrophoneOptions([this, token = m_alive.token()] {
        return token.alive() ? MicPickerOptions::make(m_microphones->devices(), m_microphones->settings())
                             : MicPickerOptions {};
    });
    m_menuBar->openUrl = m_alive.weakly([this](const QUrl& url) { openInBrowser(url); });
    // installMainMenu must have set this callback already; an assignment there after this point
    // would not reach the tray.
    m_menuBar->onQuit = m_mainMenu->onQuit;
    // The key is read again on each call, and a missing key counts as false. The lambda holds the
    // defaults and not the delegate, so it needs no alive token.
    m_menuBar->showDeveloperItems
        = [defaults = m_defaults] { return defaults->boolean(std::string(developerMenuKey)).value_or(false); };
    m_settingsStore->store().onOpenSettings
        = m_alive.weakly([this](std::optional<SettingsPanel> panel) { showSettingsWindow(panel); });
    m_audio->setOnLevel(m_alive.weakly([this](float level) { audioLevel(level); }));
    // An X tray that names its panel's colours gets its icon drawn in them: a
    // dark panel under a light application theme would hide a dark mark.
    if (const auto panel = X11TrayColors::foreground())
        m_menuBar->setInk(QColor::fromRgba64((*panel)[0], (*panel)[1], (*panel)[2]));
    // The icon is shown last, once its language, appearance, account and ink are set.
    m_menuBar->showInTray();
}

void AppDelegate::audioLevel(float level)
{
    if (m_menuBar)
        m_menuBar->setLevel(level);
}

void AppDelegate::applyMenuLanguage(Lang lang)
{
    if (m_mainMenu)
        m_mainMenu->setLang(lang);
    // Unlike the main menu, the tray is left alone when it already has this language.
    if (m_menuBar && m_menuBar->lang() != lang)
        m_menuBar->setLang(lang);
}

void AppDelegate::showMainWindow()
{
    m_diagnostics.log("window: main window requested");
    // A request that comes before the settings store exists is dropped, not kept for later.
    if (!m_settingsStore)
        return;
    // Whichever window is asked for first makes the theme, and showSettingsWindow then uses the
    // same one. The stored choice is applied before a window is built on it.
    if (!m_theme) {
        m_theme = std::make_unique<AppTheme>();
        m_theme->apply(m_settingsStore->store().theme());
    }
    if (!m_mainWindow)
        m_mainWindow = std::make_unique<MainWindowController>(*m_settingsStore, m_theme.get());
    // This must be read before show(), which makes the window. Read afterwards it would be false
    // even the first time, and the main menu would never be attached.
    const bool first = m_mainWindow->window() == nullptr;
    m_mainWindow->show();
    if (first)
        m_mainMenu->attach(m_mainWindow->window());
}

// The subpanel only refines the panel: the tray's shortcuts row passes general with
// ShortcutsSubpanel, while the plain settings rows pass neither.
void AppDelegate::showSettingsWindow(std::optional<SettingsPanel> panel, std::optional<SettingsSubpanel> subpanel)
{
    m_diagnostics.log("window: settings window requested");
    if (!m_settingsStore)
        return;
    if (!m_theme) {
        m_theme = std::make_unique<AppTheme>();
        m_theme->apply(m_settingsStore->store().theme());
    }
    if (!m_settingsWindow)
        m_settingsWindow = std::make_unique<SettingsWindowController>(*m_settingsStore, m_theme.get());
    m_settingsWindow->show(panel, subpanel);
}

void AppDelegate::setMenuAccount(const AppMenuAccount& account)
{
    const char* row = std::holds_alternative<AppMenuAccount::SignedIn>(account.value) ? "signed in"
        : std::holds_alternative<AppMenuAccount::SignedOut>(account.value)            ? "signed out"
                                                                                      : "not needed";
    m_diagnostics.log(std::string("menu: account ") + row);
    if (m_menuBar)
        m_menuBar->setAccount(account);
}

void AppDelegate::setStatusIcon(bool problem)
{
    // A recording icon outranks the status, so a problem found during a dictation does not replace
    // it. That is why wireIndicator sets the icon to idle before it calls refreshStatus once the
    // recording is over; otherwise this test would keep the recording icon.
    if (m_menuBar && m_menuBar->iconState() != BrandMark::IconState::recording)
        m_menuBar->setIcon(problem ? BrandMark::IconState::problem : BrandMark::IconState::idle);
}

void AppDelegate::setStatusLine(const QString& text)
{
    m_diagnostics.log("status: " + text.toStdString());
    if (m_menuBar)
        m_menuBar->setStatus(text);
}

// 34. A second after launch the keyboard focus goes back to the application
// the user was in, unless one of our windows needs it.
void AppDelegate::scheduleFocusHandBack()
{
    // This is the same check that a closing window starts, only with another delay.
    // observeWindowClosing must have run before.
    m_focusHandBack->checkSoon(focusHandBackDelay);
    record("focusHandBack");
}

} // namespace zorvi::app
