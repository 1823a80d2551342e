#include "Windows/SettingsWindowController.h"

#include "Kit/Theme/Themed.h"
#include "Models/SettingsStoreObject.h"
#include "QtSupport/AppWindow.h"
#include "QtSupport/LocalText.h"
#include "Windows/WindowRoot.h"

#include <QEvent>

namespace zorvi::app {

SettingsWindowController::SettingsWindowController(SettingsStoreObject& store, AppTheme* theme, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_theme(theme)
{ }

SettingsWindowController::~SettingsWindowController()
{
    delete m_window;
}

QWidget* SettingsWindowController::window() const
{
    return m_window;
}

void SettingsWindowController::show(std::optional<SettingsPanel> panel, std::optional<SettingsSubpanel> subpanel)
{
    SettingsStore& store = m_store.store();
    if (panel)
        store.showPanel(*panel);
    if (subpanel)
        store.push(*subpanel);
    if (m_window == nullptr) {
        m_window = WindowRoot::settingsWindow(m_store, m_theme);
        AppWindow::make(m_window, windowSize, minimumSize);
        m_window->installEventFilter(this);
        m_watched = m_window.data();
        // Told apart from the main window in the desktop's window lists, in
        // the language of the moment: the language is chosen in this window.
        const auto retitle
            = [this] { m_window->setWindowTitle(localText(K::settingsWindowTitle, m_store.store().lang())); };
        retitle();
        connect(&m_store, &SettingsStoreObject::langChanged, m_window, retitle);
    }
    store.setWindowOpen(true);
    AppWindow::bringForward(m_window);
    store.settingsPanelShown();
    // The store runs a load asked for during another as its follow-up.
    store.load();
}

bool SettingsWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // Closed by the user, or hidden by the application (not a minimise).
    const bool closed = event->type() == QEvent::Close || (event->type() == QEvent::Hide && !event->spontaneous());
    if (closed && watched == m_watched && m_store.store().windowOpen())
        m_store.store().settingsWindowClosed();
    return QObject::eventFilter(watched, event);
}

} // namespace zorvi::app
