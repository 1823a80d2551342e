/*
 * Keeps a tray icon and its menu in step with the state handed in through the setters. Inputs that
 * affect the rows are stored and followed by rebuild(), which asks AppMenu::rows for the list and
 * turns each row into an action; the menu is rebuilt once more as it opens, when the developer
 * items may be revealed. The icon takes a separate path: setIcon(), setLevel() and setInk() meet
 * in drawImage(). Three actions, for status, start at login and microphone, live as long as the
 * object and are put back into the menu at each rebuild where their rows call for them.
 */
#include "Tray/MenuBar.h"

#include "Kit/Controls/MenuLook.h"

#include "Indicator/MicrophoneMenu.h"
#include "Interface/L10n.h"
#include "Kit/Drawing/SystemSymbol.h"
#include "Menus/AppMenu.h"
#include "Menus/HelpCenter.h"
#include "QtSupport/LocalText.h"
#include "Text/BidiText.h"
#include "Text/CountText.h"
#include "Updates/UpdateCopy.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFont>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QUrl>

#include <chrono>

namespace zorvi::app {

namespace {

// A steady clock never jumps when the system time is changed, so the throttle in setLevel() cannot
// stall or burst.
double menuBarSteadyUptime()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void callIfSet(const MenuBar::Action& action)
{
    if (action)
        action();
}

struct ServerRow {
    ApiEnvironment env;
    K key;
};

// The order here is the order of the server items in the menu.
constexpr ServerRow menuBarServerRows[] = {
    {ApiEnvironment::production, K::serverProduction},
    {ApiEnvironment::staging, K::serverStaging},
    {ApiEnvironment::local, K::serverLocal},
};

// At rest, a status-notifier host is given the installed symbolic icon by its
// name (and its pixmaps for hosts that cannot look it up), which the panel
// recolours in its own foreground colour. The X tray is given our own mark,
// drawn in the colours the tray names, or for any panel when it names none;
// so is every host while a dictation runs.
QIcon restingIcon(const QIcon& drawn)
{
    const QString installed = BrandMark::symbolicIconName();
    // Without the installed icon in the theme, fromTheme() would give an empty icon, so the drawn
    // mark is used whatever the host.
    if (!QIcon::hasThemeIcon(installed))
        return drawn;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    const bool notifierHost = bus.isConnected() && bus.interface()
        && bus.interface()->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher"));
    return notifierHost ? QIcon::fromTheme(installed) : drawn;
}

} // namespace

// An empty uptime falls back to the steady clock. The reusable actions must exist before rebuild()
// at the end, which compares against them and adds them. Callbacks that are public fields are
// still unset during that first rebuild, so the defaults for missing providers apply.
MenuBar::MenuBar(Fixed fixed, Uptime uptime, QObject* parent)
    : QObject(parent)
    , m_fixed(std::move(fixed))
    , m_uptime(uptime ? std::move(uptime) : Uptime(menuBarSteadyUptime))
    , m_menu(std::make_unique<QMenu>())
    , m_tray(std::make_unique<QSystemTrayIcon>())
{
    m_menu->setObjectName(QStringLiteral("statusMenu"));
    // The reusable rows keep what was set on them between rebuilds.
    m_statusLine = new QAction(QString::fromUtf8("\u2026"), this);
    m_statusLine->setObjectName(QStringLiteral("status"));
    m_statusLine->setEnabled(false);
    m_loginItem = new QAction(QString(), this);
    m_loginItem->setObjectName(QStringLiteral("startAtLogin"));
    m_loginItem->setCheckable(true);
    // Qt has already flipped the check mark when this runs. The callback decides what happens;
    // unless setLoginState() confirms the change, the next rebuild puts the mark back to
    // m_loginState.
    connect(m_loginItem, &QAction::triggered, this, [this] { callIfSet(m_fixed.onToggleLogin); });
    m_microphoneItem = new QAction(QString(), this);
    m_microphoneItem->setObjectName(QStringLiteral("microphone"));

    drawImage(BrandMark::IconState::idle, 0);
    m_tray->setToolTip(QStringLiteral("Zorvi"));
    m_tray->setContextMenu(m_menu.get());
    connect(m_menu.get(), &QMenu::aboutToShow, this, &MenuBar::menuAboutToShow);
    // A plain click on the item opens the same menu.
    connect(m_tray.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            m_menu->popup(QCursor::pos());
    });
    rebuild();
}

MenuBar::~MenuBar()
{
    // The tray and the microphone item hold plain references to menus owned by other members. Both
    // are cleared first, so neither points at a menu that is being destroyed.
    m_tray->setContextMenu(nullptr);
    // The submenu goes before the item that shows it.
    m_microphoneItem->setMenu(static_cast<QMenu*>(nullptr));
}

void MenuBar::showInTray()
{
    m_tray->show();
}

QString MenuBar::text(K key) const
{
    return localText(key, m_lang);
}

QString MenuBar::shown(const QString& title) const
{
    // Texts in other languages pass through unchanged. addItem() applies this itself, so its
    // callers pass plain titles; actions made directly must call it.
    if (m_lang != Lang::ar)
        return title;
    return QString::fromStdString(BidiText::isolateRTL(title.toStdString()));
}

void MenuBar::setLang(Lang lang)
{
    m_lang = lang;
    rebuild();
}

void MenuBar::setAppearance(Appearance appearance)
{
    if (appearance == m_appearance)
        return;
    m_appearance = appearance;
    rebuild();
}

void MenuBar::setServer(ApiEnvironment server)
{
    if (server == m_server)
        return;
    m_server = server;
    rebuild();
}

void MenuBar::setAccount(const AppMenuAccount& account)
{
    if (account == m_account)
        return;
    m_account = account;
    rebuild();
}

void MenuBar::setUpdateStatus(const UpdateStatus& status)
{
    if (status == m_updateStatus)
        return;
    m_updateStatus = status;
    rebuild();
}

void MenuBar::setOnReplaySetup(Action action)
{
    // A function cannot be compared with the one before, so this rebuilds on each call, as do the
    // other setters that take a function.
    m_onReplaySetup = std::move(action);
    rebuild();
}

void MenuBar::setMicrophoneOptions(std::function<MicPickerOptions()> provider)
{
    m_microphoneOptions = std::move(provider);
    rebuild();
}

void MenuBar::setOnCheckForUpdates(Action action)
{
    m_onCheckForUpdates = std::move(action);
    rebuild();
}

void MenuBar::setLoginState(bool on)
{
    // The state is stored as well as shown because rebuild() sets the mark from it again.
    // setChecked() does not emit triggered, so this never calls onToggleLogin.
    m_loginState = on;
    m_loginItem->setChecked(on);
}

void MenuBar::setInk(const QColor& ink)
{
    m_ink = ink;
    // The last drawn level is kept while recording, so a colour change does not make the level
    // drop: an icon drawn at 0.4 is drawn again at 0.4. The other states use 0.
    drawImage(m_iconState, m_iconState == BrandMark::IconState::recording ? m_drawnLevel : 0);
}

void MenuBar::setIcon(BrandMark::IconState state)
{
    // Queued even when called on the main thread, so m_iconState changes only once the event loop
    // runs. A setLevel() called straight after setIcon(recording) therefore still sees the old
    // state and is dropped.
    QMetaObject::invokeMethod(
        this,
        [this, state] {
            m_iconState = state;
            drawImage(state, 0);
        },
        Qt::QueuedConnection);
}

void MenuBar::setLevel(float level)
{
    if (m_iconState != BrandMark::IconState::recording)
        return;
    const double now = m_uptime();
    // The interval is 1/15 s, about 0.067 s. After a draw at 10.00, a level at 10.05 is dropped
    // and one at 10.07 is drawn. Dropped levels are not kept for later.
    if (now - m_lastLevelDraw < levelInterval)
        return;
    m_lastLevelDraw = now;
    drawImage(BrandMark::IconState::recording, level);
}

void MenuBar::setStatus(const QString& text)
{
    // The text is wrapped for the language in force when the queued call runs, not when
    // setStatus() was called.
    QMetaObject::invokeMethod(
        this, [this, text] { m_statusLine->setText(shown(text)); }, Qt::QueuedConnection);
}

void MenuBar::drawImage(BrandMark::IconState state, float level)
{
    m_icon = BrandMark::menuBarIcon(state, level, m_ink);
    m_drawnLevel = level;
    ++m_imageDraws;
    // m_icon keeps the drawn mark even when the tray is given the installed theme icon instead, so
    // icon() can differ from what the tray holds at rest.
    m_tray->setIcon(state == BrandMark::IconState::idle ? restingIcon(m_icon) : m_icon);
}

void MenuBar::menuAboutToShow()
{
    // The order matters: rebuild() makes new developer items and hides them, so they can be
    // revealed only afterwards.
    rebuild();
    const bool show = showDeveloperItems && showDeveloperItems();
    for (const QPointer<QAction>& item : m_developerItems)
        if (item)
            item->setVisible(show);
}

void MenuBar::wordsMayHaveChanged()
{
    const std::optional<std::int64_t> count = wordsDictated ? wordsDictated() : std::nullopt;
    // With 120 shown and 121 now counted, the menu is rebuilt; an equal count costs nothing. The
    // comparison is between optionals, so a count appearing or disappearing also triggers a
    // rebuild.
    if (count != m_shownWords && !m_menu->isVisible())
        rebuild();
}

// A null action connects nothing, for rows that only inform or whose caller connects its own
// handler. Otherwise the pointer is kept by the connection, so it must point to a member of this
// object, never to a local or temporary.
QAction* MenuBar::addItem(const char* name, const QString& title, const Action* action, bool enabled)
{
    QAction* item = m_menu->addAction(shown(title));
    item->setObjectName(QString::fromLatin1(name));
    item->setEnabled(enabled);
    // The callback (a field of this object) is read when chosen: one installed later still counts.
    if (action)
        connect(item, &QAction::triggered, this, [action] { callIfSet(*action); });
    return item;
}

const QIcon& MenuBar::updateIcon()
{
    if (!m_updateIcon) {
        // A light ink means a dark panel; without one, the menu's own palette tells.
        const QColor ink = m_ink.value_or(QGuiApplication::palette().color(QPalette::WindowText));
        // Lightness runs from 0 to 255, so white ink (255) counts as a dark panel and gets the
        // brighter orange, while black ink (0) gets the deeper one.
        const bool dark = ink.lightness() > 127;
        const QColor colour = dark ? QColor(210, 70, 31) : QColor(199, 62, 29);
        // 28 pixels at a ratio of 2 make a 14 by 14 icon in logical units, which is why the symbol
        // is painted into a rectangle of 14.
        QPixmap pixmap(28, 28);
        pixmap.setDevicePixelRatio(2);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        SystemSymbol::paint(painter, QRectF(0, 0, 14, 14), "arrow.clockwise", colour);
        painter.end();
        m_updateIcon = QIcon(pixmap);
    }
    return *m_updateIcon;
}

void MenuBar::rebuild()
{
    ++m_rebuilds;
    // The reusable rows belong to this object, not to the menu: clearing only detaches them.
    for (QAction* action : m_menu->actions()) {
        // actions() returns a copy of the list, so removing while looping skips nothing. Deletion
        // is deferred because a rebuild can start inside the handler of one of these actions:
        // choosing a server may lead to setServer(), and the action must outlive its own signal.
        m_menu->removeAction(action);
        if (action != m_statusLine && action != m_loginItem && action != m_microphoneItem)
            action->deleteLater();
    }
    MenuLook::apply(*m_menu, m_appearance, m_lang);
    m_developerItems.clear();

    const bool arabic = m_lang == Lang::ar;
    // Remembered so that wordsMayHaveChanged() can tell whether the menu is out of date. The same
    // value goes to the rows below, so the two cannot disagree.
    m_shownWords = wordsDictated ? wordsDictated() : std::nullopt;
    // Without a canPasteLast provider, pasting counts as possible. hasMicrophone only tells
    // whether a provider is set; the provider itself is called later, in addMicrophoneSubmenu().
    const auto rows = AppMenu::rows({
        .updateReady = m_updateStatus.isReady(),
        .wordsDictated = m_shownWords,
        .canPasteLast = canPasteLast ? canPasteLast() : true,
        .hasMicrophone = static_cast<bool>(m_microphoneOptions),
        .account = m_account,
        .startAtLogin = m_loginState,
    });
    using Kind = AppMenuRow::Kind;
    for (const AppMenuRow& row : rows) {
        switch (row.kind()) {
        case Kind::update: {
            const auto title = MenuUpdateItem::title(m_updateStatus, m_lang);
            QAction* item = addItem("update", QString::fromStdString(title.value_or("")), &onRestartUpdate);
            QFont bold = m_menu->font();
            bold.setBold(true);
            item->setFont(bold);
            item->setIcon(updateIcon());
            break;
        }
        case Kind::status:
            m_menu->addAction(m_statusLine);
            break;
        case Kind::wordsDictated: {
            // std::get needs the row's value to hold the type that kind() names and throws
            // otherwise, here and in the cases below that read a value.
            const std::string number = CountText::number(std::get<AppMenuRow::WordsDictated>(row.value).count);
            // In Arabic the number gets a left-to-right isolate of its own inside the
            // right-to-left isolate that addItem() puts around the whole row, so its digits and
            // signs keep their order.
            const std::string title
                = L10n::format(L10n::t(K::menuWordsDictated, m_lang), arabic ? BidiText::isolateLTR(number) : number);
            addItem("wordsDictated", QString::fromStdString(title), nullptr, false);
            break;
        }
        case Kind::openZorvi:
            addItem("openZorvi", text(K::openZorvi), &m_fixed.onOpenZorvi);
            break;
        case Kind::pasteLast:
            addItem("pasteLast", text(K::pasteAgain), &m_fixed.onPasteAgain,
                std::get<AppMenuRow::PasteLast>(row.value).enabled);
            break;
        case Kind::copyLast:
            addItem("copyLast", text(K::copyLastMenu), &m_fixed.onCopyLast,
                std::get<AppMenuRow::CopyLast>(row.value).enabled);
            break;
        case Kind::microphone:
            addMicrophoneSubmenu();
            break;
        case Kind::shortcuts:
            addItem("shortcuts", text(K::menuShortcuts), &onShortcuts);
            break;
        case Kind::helpCenter: {
            QAction* item = addItem("helpCenter", text(K::menuHelpCenter), nullptr);
            connect(item, &QAction::triggered, this, [this] {
                const QUrl url(QString::fromStdString(HelpCenter::url(m_lang == Lang::ar)));
                if (openUrl)
                    openUrl(url);
            });
            break;
        }
        case Kind::shareFeedback:
            addItem("shareFeedback", text(K::menuShareFeedback), &onShareFeedback);
            break;
        case Kind::talkToSupport:
            addItem("talkToSupport", text(K::menuTalkToSupport), &onTalkToSupport);
            break;
        case Kind::signIn:
            addItem("signIn", text(K::signInMenu), &onSignIn);
            break;
        case Kind::signOut:
            addItem("signOut", text(K::signOutMenu), &onSignOut);
            break;
        case Kind::signedInAs: {
            const auto& email = std::get<AppMenuRow::SignedInAs>(row.value).email;
            // An account without an address gets its own wording rather than a template with a
            // gap. The address is isolated left to right in Arabic, like the number above.
            const std::string title = email
                ? L10n::format(L10n::t(K::signedInAs, m_lang), arabic ? BidiText::isolateLTR(*email) : *email)
                : std::string(L10n::t(K::signedInNoEmail, m_lang));
            addItem("signedInAs", QString::fromStdString(title), nullptr, false);
            break;
        }
        case Kind::startAtLogin:
            m_loginItem->setText(shown(text(K::startAtLogin)));
            // Setting the mark again here undoes a click that did not lead to a new login state.
            m_loginItem->setChecked(m_loginState);
            m_menu->addAction(m_loginItem);
            break;
        case Kind::separator:
            m_menu->addSeparator();
            break;
        case Kind::quit:
            addQuitGroup();
            break;
        }
    }
}

void MenuBar::addMicrophoneSubmenu()
{
    m_microphoneItem->setText(shown(text(K::menuMicrophone)));
    auto submenu = std::make_unique<QMenu>();
    MenuLook::apply(*submenu, m_appearance, m_lang);
    // The provider must be set by now, as calling an empty std::function throws. It is asked at
    // each rebuild that has this row, so the devices are as fresh as the menu.
    const MicPickerOptions options = m_microphoneOptions();
    QPointer<MenuBar> self(this);
    for (const MicMenuRow& row : MicrophoneMenu::rows(options)) {
        if (const auto* automatic = std::get_if<MicMenuRow::AutoDetect>(&row.value)) {
            QAction* item = submenu->addAction(shown(text(K::autoDetect)));
            item->setCheckable(true);
            item->setChecked(automatic->checked);
            connect(item, &QAction::triggered, this, [self] {
                if (self && self->onChooseMicrophone)
                    self->onChooseMicrophone(std::nullopt);
            });
        } else if (const auto* mic = std::get_if<MicMenuRow::Mic>(&row.value)) {
            QAction* item = submenu->addAction(QString::fromStdString(mic->name));
            item->setCheckable(true);
            item->setChecked(mic->checked);
            item->setEnabled(mic->enabled);
            // The name is copied into the handler because the rows are gone by the time someone
            // chooses. The automatic item passes no name instead.
            connect(item, &QAction::triggered, this, [self, name = mic->name] {
                if (self && self->onChooseMicrophone)
                    self->onChooseMicrophone(name);
            });
        } else {
            submenu->addSeparator();
        }
    }
    // The item lets go of the old submenu before it is destroyed.
    m_microphoneItem->setMenu(submenu.get());
    m_microphoneMenu = std::move(submenu);
    m_menu->addAction(m_microphoneItem);
}

void MenuBar::addQuitGroup()
{
    if (m_onCheckForUpdates) {
        // A developer's item of a local update feed: one fixed text in both languages.
        addItem("checkForUpdates", QStringLiteral("Check for updates"), &m_onCheckForUpdates);
        m_menu->addSeparator();
    }
    for (const ServerRow& server : menuBarServerRows) {
        QAction* item = addItem("server", text(server.key), nullptr);
        item->setObjectName(QStringLiteral("server-") + QString::fromUtf8(toRaw(server.env).data()));
        // The raw value of the environment travels with the action, and the handler turns it back
        // with fromRaw(), which may yield nothing; then no callback runs.
        item->setData(QString::fromUtf8(toRaw(server.env).data()));
        item->setCheckable(true);
        item->setChecked(server.env == m_server);
        connect(item, &QAction::triggered, this, [this, item] {
            // Unchecking is not a choice: the mark follows the server in use.
            item->setChecked(fromRaw<ApiEnvironment>(item->data().toString().toStdString()) == m_server);
            const auto chosen = fromRaw<ApiEnvironment>(item->data().toString().toStdString());
            if (chosen && onChooseServer)
                onChooseServer(*chosen);
        });
        m_developerItems.emplace_back(item);
    }
    if (m_onReplaySetup)
        m_developerItems.emplace_back(addItem("replaySetup", text(K::replaySetup), &m_onReplaySetup));
    m_developerItems.emplace_back(addItem("settings", text(K::settingsMenu), &m_fixed.onSettings));
    m_developerItems.emplace_back(addItem("permissions", text(K::permissionsMenu), &m_fixed.onPermissions));
    m_developerItems.emplace_back(m_menu->addSeparator());
    // Hidden from the start because setters also rebuild without the menu opening. Only
    // menuAboutToShow() reveals these items, so a new one must be added to the list before this
    // loop.
    for (const QPointer<QAction>& item : m_developerItems)
        item->setVisible(false);

    // Added after the loop that hides the developer items and kept out of their list, so Quit
    // stays visible at all times.
    QAction* quit = addItem("quit", text(K::quit), nullptr);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, this, [this] {
        if (onQuit)
            onQuit();
        else
            QCoreApplication::quit();
    });
}

} // namespace zorvi::app
