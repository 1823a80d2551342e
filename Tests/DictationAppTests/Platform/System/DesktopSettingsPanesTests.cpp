#include "Platform/System/DesktopSettingsPanes.h"

#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

using DesktopSettingsPanes::Command;

TEST(DesktopSettingsPanesTests, theRunningDesktopsOwnSettingsComeFirstThenWhatIsInstalled)
{
    const auto only = [](QStringList programs) {
        return [programs](const QString& program) { return programs.contains(program); };
    };
    const QStringList both {
        QStringLiteral("gnome-control-center"), QStringLiteral("systemsettings"), QStringLiteral("pavucontrol")};
    struct Case {
        std::string name;
        Permission permission;
        QString desktop;
        QStringList installed;
        std::optional<Command> expected;
    };
    const std::vector<Case> cases {
        {"GNOME sound", Permission::microphone, QStringLiteral("ubuntu:GNOME"), both,
            Command {QStringLiteral("gnome-control-center"), {QStringLiteral("sound")}}},
        {"KDE sound", Permission::microphone, QStringLiteral("KDE"), both,
            Command {QStringLiteral("systemsettings"), {QStringLiteral("kcm_pulseaudio")}}},
        {"another desktop with only the volume control", Permission::microphone, QStringLiteral("XFCE"),
            {QStringLiteral("pavucontrol")}, Command {QStringLiteral("pavucontrol"), {QStringLiteral("--tab=4")}}},
        {"KDE accessibility on a desktop without its settings", Permission::accessibility, QStringLiteral("KDE"),
            {QStringLiteral("gnome-control-center")},
            Command {QStringLiteral("gnome-control-center"), {QStringLiteral("universal-access")}}},
        {"the volume control knows nothing of accessibility", Permission::accessibility, QStringLiteral("XFCE"),
            {QStringLiteral("pavucontrol")}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopSettingsPanes::command(c.permission, c.desktop, only(c.installed)), c.expected) << c.name;
}

} // namespace
} // namespace zorvi::app
