#pragma once

#include <QString>
#include <optional>

namespace zorvi::app {

struct InstallLocation;

// Launch at login through the desktop's autostart folder: the entry
// "zorvi.desktop" in $XDG_CONFIG_HOME/autostart is present when it is on. An
// entry that says Hidden=true (the desktop's way of switching off a system
// entry for one user) counts as off; switching on replaces it.
//
// The entry names an installed program, never one in a build folder, which
// every login would look for after the tree is removed or rebuilt elsewhere.
class LaunchAtLogin {
public:
    // The entry starts `executable`; without one it cannot be switched on.
    LaunchAtLogin(QString entryPath, std::optional<QString> executable);
    // The entry in the user's autostart folder, starting this installed program.
    static LaunchAtLogin standard();
    static QString standardEntryPath();
    // What an entry may start: the running program when it is installed (its
    // "current" link when self-managed); from a build folder the installed
    // program that `onPath` (the `zorvi` found on PATH) names; else none.
    static std::optional<QString> installedExecutable(const InstallLocation& running, const QString& onPath);

    bool isEnabled() const;
    // Whether there is an installed program for the entry to start.
    bool canSwitchOn() const { return m_executable.has_value(); }
    // Writes or removes the entry; the failure's description, when there is one.
    std::optional<QString> setEnabled(bool enabled);

    const QString& entryPath() const { return m_entryPath; }

private:
    QString m_entryPath;
    std::optional<QString> m_executable;
};

} // namespace zorvi::app
