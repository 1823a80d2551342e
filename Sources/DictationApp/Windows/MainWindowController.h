#pragma once

#include "SettingsStore/MainPage.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <optional>

class QWidget;

namespace zorvi::app {

class AppTheme;
class SettingsStoreObject;
class Themed;

// The owner of the main window, one per process. The window is made on the
// first `show` (1000 × 700, centred, at least 880 × 600) and kept for the
// process's life; closing it only hides it. Every `show` switches to the page
// given (none keeps the store's page), brings the window forward, refreshes
// the home figures when the home page is shown, and starts a profile load.
class MainWindowController final : public QObject {
    Q_OBJECT

public:
    static constexpr QSize windowSize {1000, 700};
    static constexpr QSize minimumSize {880, 600};

    explicit MainWindowController(SettingsStoreObject& store, AppTheme* theme = nullptr, QObject* parent = nullptr);
    ~MainWindowController() override;

    void show(std::optional<MainPage> page = std::nullopt);
    // None until the first `show`.
    QWidget* window() const;

private:
    SettingsStoreObject& m_store;
    AppTheme* m_theme;
    QPointer<Themed> m_window;
};

} // namespace zorvi::app
