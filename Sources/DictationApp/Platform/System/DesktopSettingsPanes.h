#pragma once

#include "Settings/Permission.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zorvi::app {

// Opens the desktop's own settings where a permission is given: the sound
// input of GNOME Settings or KDE System Settings (or the PulseAudio volume
// control), the accessibility settings, or the keyboard settings for the
// key tap. Which program runs is chosen at run time from what is installed
// and which desktop runs.
namespace DesktopSettingsPanes {

struct Command {
    QString program;
    QStringList arguments;

    bool operator==(const Command&) const = default;
};

// The first command whose program `installed` finds, for the desktop named by
// XDG_CURRENT_DESKTOP (its own settings first); none when nothing fits.
std::optional<Command> command(
    Permission permission, const QString& currentDesktop, const std::function<bool(const QString&)>& installed);
// Starts the command for this session, detached; false when none could start.
bool open(Permission permission);

} // namespace DesktopSettingsPanes

} // namespace zorvi::app
