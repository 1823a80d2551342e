#include "Platform/System/DesktopEntries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorvi {
namespace {

void writeEntry(const QString& folder, const QString& id, const QByteArray& body)
{
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + id + QStringLiteral(".desktop"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(body);
}

TEST(DesktopEntries, NamesAWindowByItsDesktopEntry)
{
    QTemporaryDir root;
    const QString home = root.filePath(QStringLiteral("home"));
    const QString system = root.filePath(QStringLiteral("system"));
    writeEntry(system, QStringLiteral("org.gnome.TextEditor"),
        "[Desktop Entry]\nName=Text Editor\n[Desktop Action new]\nStartupWMClass=wrong\n");
    writeEntry(system, QStringLiteral("code"), "[Desktop Entry]\nName=Code\nStartupWMClass=Code\n");
    writeEntry(system, QStringLiteral("firefox"), "[Desktop Entry]\nName=Firefox\n");
    // An entry of the user's own hides the system's entry of the same id.
    writeEntry(home, QStringLiteral("code"), "[Desktop Entry]\nName=Code\nStartupWMClass=code-oss\n");
    const DesktopEntries entries({home.toStdString(), system.toStdString()});

    EXPECT_EQ(entries.idFor("Code-oss", "code-oss"), "code");
    // No StartupWMClass: the entry named after the class or instance, without case.
    EXPECT_EQ(entries.idFor("Firefox", "Navigator"), "firefox");
    EXPECT_EQ(entries.idFor("org.gnome.TextEditor", "org.gnome.TextEditor"), "org.gnome.TextEditor");
    // A StartupWMClass of another group does not count.
    EXPECT_EQ(entries.idFor("wrong", "wrong"), std::nullopt);
    EXPECT_EQ(entries.idFor("", ""), std::nullopt);
}

} // namespace
} // namespace zorvi
