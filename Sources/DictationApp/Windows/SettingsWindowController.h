#pragma once

#include "SettingsStore/SettingsPanel.h"
#include "SettingsStore/SettingsSubpanel.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <optional>

class QWidget;

namespace zorvi::app {

class AppTheme;
class SettingsStoreObject;
class Themed;

// The owner of the settings window, one per process. The window is made on
// the first `show` (760 × 600, centred, at least 720 × 520) and kept for the
// process's life; closing it only hides it and tells the store, and the next
// `show` without a panel reopens where the user left.
class SettingsWindowController final : public QObject {
    Q_OBJECT

public:
    static constexpr QSize windowSize {760, 600};
    static constexpr QSize minimumSize {720, 520};

    explicit SettingsWindowController(SettingsStoreObject& store, AppTheme* theme = nullptr, QObject* parent = nullptr);
    ~SettingsWindowController() override;

    // Switches to the panel and pushes the sub-panel when given, brings the
    // window forward, refreshes the statistics for the account panel and
    // starts a profile load.
    void show(
        std::optional<SettingsPanel> panel = std::nullopt, std::optional<SettingsSubpanel> subpanel = std::nullopt);
    // None until the first `show`.
    QWidget* window() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SettingsStoreObject& m_store;
    AppTheme* m_theme;
    QPointer<Themed> m_window;
    // The same window as a plain object: the filter still sees it while it is
    // being destroyed, when it is no longer a `Themed`.
    QObject* m_watched {nullptr};
};

} // namespace zorvi::app
