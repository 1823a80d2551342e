/*
 * Turns a permission into an ordered list of settings commands, and starts the first whose program
 * is installed. `command()` does the choosing from its arguments alone, with the installed check
 * passed in; `open()` supplies the real desktop name and PATH lookup, then leaves the start to a
 * worker thread.
 */
#include "Platform/System/DesktopSettingsPanes.h"

#include "Platform/System/BackgroundLaunch.h"
#include "Platform/System/DetachedProcess.h"

#include <QStandardPaths>

namespace zorvi::app::DesktopSettingsPanes {

namespace {

std::vector<Command> gnomeCommands(Permission permission)
{
    switch (permission) {
    case Permission::microphone:
        return {{QStringLiteral("gnome-control-center"), {QStringLiteral("sound")}}};
    case Permission::accessibility:
        return {{QStringLiteral("gnome-control-center"), {QStringLiteral("universal-access")}}};
    case Permission::inputMonitoring:
        return {{QStringLiteral("gnome-control-center"), {QStringLiteral("keyboard")}}};
    }
    return {};
}

std::vector<Command> kdeCommands(Permission permission)
{
    const QString module = permission == Permission::microphone ? QStringLiteral("kcm_pulseaudio")
        : permission == Permission::accessibility               ? QStringLiteral("kcm_access")
                                                                : QStringLiteral("kcm_keyboard");
    // The same module through three programs, tried in this order, so a desktop without
    // `systemsettings` can still show it alone in a `kcmshell`.
    return {{QStringLiteral("systemsettings"), {module}}, {QStringLiteral("kcmshell6"), {module}},
        {QStringLiteral("kcmshell5"), {module}}};
}

} // namespace

std::optional<Command> command(
    Permission permission, const QString& currentDesktop, const std::function<bool(const QString&)>& installed)
{
    // A substring test, since XDG_CURRENT_DESKTOP may hold several names separated by colons. An
    // empty or unknown desktop gets the GNOME commands first.
    const bool kde = currentDesktop.contains(QStringLiteral("KDE"), Qt::CaseInsensitive);
    std::vector<Command> candidates = kde ? kdeCommands(permission) : gnomeCommands(permission);
    const std::vector<Command> others = kde ? gnomeCommands(permission) : kdeCommands(permission);
    // The other desktop's commands stay as a fallback: on KDE with only `gnome-control-center`
    // installed, the fourth candidate is chosen.
    candidates.insert(candidates.end(), others.begin(), others.end());
    // Without either desktop's settings, the volume control's input tab still picks a microphone.
    if (permission == Permission::microphone)
        candidates.push_back({QStringLiteral("pavucontrol"), {QStringLiteral("--tab=4")}});
    for (const Command& candidate : candidates) {
        if (installed(candidate.program))
            return candidate;
    }
    return std::nullopt;
}

bool open(Permission permission)
{
    const std::optional<Command> chosen = command(permission, qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
        [](const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); });
    if (!chosen)
        return false;
    // The command is copied into the closure because `chosen` is gone once this returns, possibly
    // before the worker runs.
    BackgroundLaunch::run([command = *chosen] { return DetachedProcess::start(command.program, command.arguments); });
    return true;
}

} // namespace zorvi::app::DesktopSettingsPanes
