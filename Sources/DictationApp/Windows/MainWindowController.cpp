#include "Windows/MainWindowController.h"

#include "Kit/Theme/Themed.h"
#include "Models/SettingsStoreObject.h"
#include "QtSupport/AppWindow.h"
#include "QtSupport/LocalText.h"
#include "Windows/WindowRoot.h"

namespace zorvi::app {

MainWindowController::MainWindowController(SettingsStoreObject& store, AppTheme* theme, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_theme(theme)
{ }

MainWindowController::~MainWindowController()
{
    delete m_window;
}

QWidget* MainWindowController::window() const
{
    return m_window;
}

void MainWindowController::show(std::optional<MainPage> page)
{
    SettingsStore& store = m_store.store();
    if (page)
        store.setPage(*page);
    if (m_window == nullptr) {
        m_window = WindowRoot::mainWindow(m_store, m_theme);
        AppWindow::make(m_window, windowSize, minimumSize);
        // The window's name in the desktop's lists, in the language of the moment.
        const auto retitle
            = [this] { m_window->setWindowTitle(localText(K::mainWindowTitle, m_store.store().lang())); };
        retitle();
        connect(&m_store, &SettingsStoreObject::langChanged, m_window, retitle);
    }
    AppWindow::bringForward(m_window);
    store.mainPageShown();
    // Every request loads the profile; the store merges overlapping loads.
    store.load();
}

} // namespace zorvi::app
