#pragma once

#include <QString>
#include <optional>

namespace zorvi::app {

// Launch at login through the desktop's autostart folder: the entry
// "zorvi.desktop" in $XDG_CONFIG_HOME/autostart is present when it is on. An
// entry that says Hidden=true (the desktop's way of switching off a system
// entry for one user) counts as off; switching on replaces it.
class LaunchAtLogin {
public:
    // The entry starts `executable`.
    LaunchAtLogin(QString entryPath, QString executable);
    // The entry in the user's autostart folder, starting this process's executable.
    static LaunchAtLogin standard();
    static QString standardEntryPath();

    bool isEnabled() const;
    // Writes or removes the entry; the failure's description, when there is one.
    std::optional<QString> setEnabled(bool enabled);

    const QString& entryPath() const { return m_entryPath; }

private:
    QString m_entryPath;
    QString m_executable;
};

} // namespace zorvi::app
