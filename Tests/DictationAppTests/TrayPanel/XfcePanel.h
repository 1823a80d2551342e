#pragma once

#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <optional>

namespace zorvi::test {

// An xfce4-panel along the top of the test's X display holding only its
// notification area (its X tray and status-notifier host), drawn in one GTK
// theme. The panel and its settings store (xfconfd, started here: the test's
// session bus starts no service) read a configuration folder of their own,
// so nothing of the machine's panels is read and no first-start dialog shows.
class XfcePanel final {
public:
    // `gtkTheme` as GTK_THEME takes it ("Adwaita:dark").
    explicit XfcePanel(QString gtkTheme);
    // Ends the panel and its settings store, and waits until its tray has gone.
    ~XfcePanel();
    XfcePanel(const XfcePanel&) = delete;
    XfcePanel& operator=(const XfcePanel&) = delete;

    // Starts both and waits until the panel shows and its status-notifier host
    // is up; what went wrong otherwise.
    std::optional<QString> start();
    // The panel's window on the screen; empty until it shows.
    QRect geometry() const;
    // The items registered with the panel's status-notifier watcher.
    QStringList registeredItems() const;
    // The programs' own output, for a failure's message.
    QString log();

private:
    std::optional<QString> startSettingsStore();

    QString m_gtkTheme;
    QTemporaryDir m_folder;
    QProcess m_settingsStore;
    QProcess m_panel;
};

} // namespace zorvi::test
