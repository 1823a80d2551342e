/*
 * Builds the window's menu bar and the desktop actions menu from MainMenuModel, and carries out
 * what is chosen in the bar. install() has build() make a complete new bar in the current language
 * and look, then swaps it into the attached window's layout; a changed language or look, a new
 * update callback and attach() all go through it. Chosen items of the bar arrive in perform(),
 * which calls an installed callback or acts on the application's windows or the focused widget.
 * The callbacks are read at the moment of choice, so they may be installed after the menus are
 * built.
 */
#include "Tray/MainMenu.h"

#include "Kit/Controls/MenuLook.h"

#include "Interface/K.h"
#include "Interface/L10n.h"
#include "Menus/HelpCenter.h"
#include "QtSupport/LocalText.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>
#include <QWidget>

namespace zorvi::app {

namespace {

// The name becomes the action's object name. For the editing items, from undo to selectAll, it is
// also the slot that perform() invokes on the focused widget, so those names must stay equal to
// Qt's slot names.
struct MainMenuText {
    K key;
    const char* name;
};

MainMenuText mainMenuItemText(MainMenuItem item)
{
    switch (item) {
    case MainMenuItem::about:
        return {K::menuAbout, "about"};
    case MainMenuItem::settings:
        return {K::settingsMenu, "settings"};
    case MainMenuItem::checkForUpdates:
        // This key is never shown for the update item: build() gives it a fixed English title, and
        // only the name is used from here.
        return {K::menuAbout, "checkForUpdates"};
    case MainMenuItem::hide:
        return {K::menuHide, "hide"};
    case MainMenuItem::hideOthers:
        return {K::menuHideOthers, "hideOthers"};
    case MainMenuItem::showAll:
        return {K::menuShowAll, "showAll"};
    case MainMenuItem::quit:
        return {K::quit, "quit"};
    case MainMenuItem::undo:
        return {K::undo, "undo"};
    case MainMenuItem::redo:
        return {K::menuRedo, "redo"};
    case MainMenuItem::cut:
        return {K::menuCut, "cut"};
    case MainMenuItem::copy:
        return {K::copy, "copy"};
    case MainMenuItem::paste:
        return {K::menuPaste, "paste"};
    case MainMenuItem::selectAll:
        return {K::menuSelectAll, "selectAll"};
    case MainMenuItem::minimize:
        return {K::menuMinimize, "minimize"};
    case MainMenuItem::zoom:
        return {K::menuZoom, "zoom"};
    case MainMenuItem::close:
        return {K::menuCloseWindow, "close"};
    case MainMenuItem::bringAllToFront:
        return {K::menuBringAllToFront, "bringAllToFront"};
    case MainMenuItem::helpCenter:
        return {K::menuHelpCenter, "helpCenter"};
    case MainMenuItem::separator:
        break;
    }
    // Reached for separators, which build() turns into real separators before it asks for any
    // text.
    return {K::menuAbout, "separator"};
}

QString mainMenuSectionTitle(MainMenuSection section, Lang lang)
{
    switch (section) {
    case MainMenuSection::app:
        return QStringLiteral("Zorvi");
    case MainMenuSection::edit:
        return localText(K::menuEdit, lang);
    case MainMenuSection::window:
        return localText(K::menuWindow, lang);
    case MainMenuSection::help:
        return localText(K::menuHelp, lang);
    }
    return {};
}

// Qt's key codes for Latin letters equal their uppercase character codes, hence the toUpper(). A
// key of 'z' with shift set becomes Ctrl, Shift and 'Z' combined, which is Ctrl+Shift+Z.
QKeySequence mainMenuShortcut(const MainMenuKey& key)
{
    // The primary modifier of a Linux desktop is Ctrl; Option is Alt.
    int combined = Qt::CTRL;
    if (key.shift)
        combined |= Qt::SHIFT;
    if (key.option)
        combined |= Qt::ALT;
    const QChar upper = QChar::fromLatin1(key.key).toUpper();
    return QKeySequence(combined | upper.unicode());
}

// The application's own top-level windows that a person sees and uses.
QList<QWidget*> visibleAppWindows()
{
    QList<QWidget*> windows;
    // The window type must match exactly, which keeps popups such as open menus, tool tips and
    // tool windows out of the list.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->isWindow()
            && (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog))
            windows.append(widget);
    return windows;
}

} // namespace

MainMenu::MainMenu(QObject* parent)
    : QObject(parent)
{ }

MainMenu::~MainMenu() = default;

bool MainMenu::shownOnLinux(MainMenuItem item)
{
    return item != MainMenuItem::hideOthers && item != MainMenuItem::showAll;
}

void MainMenu::setLang(Lang lang)
{
    if (lang == m_lang)
        return;
    m_lang = lang;
    install();
}

void MainMenu::setAppearance(Appearance appearance)
{
    if (appearance == m_appearance)
        return;
    m_appearance = appearance;
    install();
}

void MainMenu::setOnCheckForUpdates(Action action)
{
    // Two std::function objects cannot be compared, so this installs again on each call. Whether
    // the action is set decides what build() asks of the model's sections.
    m_onCheckForUpdates = std::move(action);
    install();
}

MainMenu::Built MainMenu::build()
{
    const Qt::LayoutDirection direction = m_lang == Lang::ar ? Qt::RightToLeft : Qt::LeftToRight;
    Built built;
    built.bar = std::make_unique<QMenuBar>();
    built.bar->setObjectName(QStringLiteral("mainMenu"));
    built.bar->setLayoutDirection(direction);
    QPointer<MainMenu> self(this);
    for (const auto& section : MainMenuModel::sections(static_cast<bool>(m_onCheckForUpdates))) {
        QMenu* menu = built.bar->addMenu(mainMenuSectionTitle(section.section, m_lang));
        MenuLook::apply(*menu, m_appearance, m_lang);
        for (MainMenuItem item : section.items) {
            if (item == MainMenuItem::separator) {
                menu->addSeparator();
                continue;
            }
            if (!shownOnLinux(item))
                continue;
            // Leaving an item out does not touch the separators around it; those come from the
            // model as they stand.
            const MainMenuText text = mainMenuItemText(item);
            const QString title = item == MainMenuItem::checkForUpdates ? QStringLiteral("Check for Updates…")
                                                                        : localText(text.key, m_lang);
            QAction* action = menu->addAction(title);
            action->setObjectName(QString::fromLatin1(text.name));
            if (const auto key = MainMenuModel::key(item))
                action->setShortcut(mainMenuShortcut(*key));
            connect(action, &QAction::triggered, this, [self, item] {
                if (self)
                    self->perform(item);
            });
        }
        // These two pointers are borrowed: the bar owns its menus, so they last only as long as
        // the bar does.
        if (section.section == MainMenuSection::window)
            built.window = menu;
        if (section.section == MainMenuSection::help)
            built.help = menu;
    }
    return built;
}

void MainMenu::install()
{
    // Counted even when there is no window yet or it has no layout. In that case nothing is built,
    // so a window needs its layout before attach() for the bar to appear at once.
    ++m_installs;
    if (!m_window || !m_window->layout())
        return;
    Built built = build();
    // Ownership passes from the unique_ptr to the window here. m_installed is a QPointer, so it
    // turns null if the window is destroyed first, and the delete below then does nothing.
    QMenuBar* bar = built.bar.release();
    // The layout takes the bar into the window, which deletes it; the old one goes.
    QMenuBar* old = m_installed;
    m_window->layout()->setMenuBar(bar);
    m_installed = bar;
    delete old;
}

void MainMenu::attach(QWidget* window)
{
    m_window = window;
    install();
}

// The caller owns the menu. It is a snapshot in the language and look of this moment: a later
// setLang() or setAppearance() does not reach it, though its callbacks are still looked up when
// chosen.
std::unique_ptr<QMenu> MainMenu::dockMenu()
{
    auto menu = std::make_unique<QMenu>();
    MenuLook::apply(*menu, m_appearance, m_lang);
    QPointer<MainMenu> self(this);
    for (DockMenuItem item : MainMenuModel::dockItems()) {
        const bool open = item == DockMenuItem::openZorvi;
        QAction* action = menu->addAction(localText(open ? K::openZorvi : K::settingsMenu, m_lang));
        action->setObjectName(open ? QStringLiteral("openZorvi") : QStringLiteral("settings"));
        connect(action, &QAction::triggered, this, [self, open] {
            if (!self)
                return;
            const Action& chosen = open ? self->onOpenZorvi : self->onSettings;
            if (chosen)
                chosen();
        });
    }
    return menu;
}

void MainMenu::perform(MainMenuItem item)
{
    QWidget* active = QApplication::activeWindow();
    QWidget* focus = QApplication::focusWidget();
    // An unset callback makes its item do nothing. Quit differs and falls back to ending the
    // application itself.
    const auto call = [](const Action& action) {
        if (action)
            action();
    };
    switch (item) {
    case MainMenuItem::about:
        call(onAbout);
        break;
    case MainMenuItem::settings:
        call(onSettings);
        break;
    case MainMenuItem::checkForUpdates:
        call(m_onCheckForUpdates);
        break;
    case MainMenuItem::hide:
        for (QWidget* window : visibleAppWindows())
            window->hide();
        break;
    case MainMenuItem::quit:
        if (onQuit)
            onQuit();
        else
            QCoreApplication::quit();
        break;
    case MainMenuItem::undo:
    case MainMenuItem::redo:
    case MainMenuItem::cut:
    case MainMenuItem::copy:
    case MainMenuItem::paste:
    case MainMenuItem::selectAll:
        // The text field with the focus does the editing (its slots carry these names).
        if (focus)
            QMetaObject::invokeMethod(focus, mainMenuItemText(item).name);
        break;
    case MainMenuItem::minimize:
        if (active)
            active->showMinimized();
        break;
    case MainMenuItem::zoom:
        if (active)
            active->isMaximized() ? active->showNormal() : active->showMaximized();
        break;
    case MainMenuItem::close:
        if (active)
            active->close();
        break;
    case MainMenuItem::bringAllToFront:
        // Raising changes only the stacking order, so the window that was active is activated
        // again afterwards to end up with the focus.
        for (QWidget* window : visibleAppWindows())
            window->raise();
        if (active)
            active->activateWindow();
        break;
    case MainMenuItem::helpCenter: {
        const QUrl url(QString::fromStdString(HelpCenter::url(m_lang == Lang::ar)));
        if (openUrl)
            openUrl(url);
        break;
    }
    // build() leaves these out of the bar or makes them separators, so they have no action that
    // could lead here; the cases keep the switch complete.
    case MainMenuItem::hideOthers:
    case MainMenuItem::showAll:
    case MainMenuItem::separator:
        break;
    }
}

} // namespace zorvi::app
