#include "Platform/System/LaunchAtLogin.h"
#include "Platform/System/InstallLocation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>

using namespace zorvi::app;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

} // namespace

TEST(LaunchAtLogin, WritesTheAutostartEntryAndRemovesIt)
{
    QTemporaryDir config;
    const QString entry = QDir(config.path()).filePath(QStringLiteral("autostart/zorvi.desktop"));
    LaunchAtLogin login(entry, QStringLiteral("/opt/zorvi apps/zorvi"));
    EXPECT_FALSE(login.isEnabled());

    EXPECT_EQ(login.setEnabled(true), std::nullopt);
    EXPECT_TRUE(login.isEnabled());
    const QByteArray contents = readAll(entry);
    EXPECT_TRUE(contents.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(contents.contains("\nExec=\"/opt/zorvi apps/zorvi\"\n")) << contents.toStdString();

    EXPECT_EQ(login.setEnabled(false), std::nullopt);
    EXPECT_FALSE(login.isEnabled());
    EXPECT_FALSE(QFile::exists(entry));
    // Switching off what is off is no failure.
    EXPECT_EQ(login.setEnabled(false), std::nullopt);
}

TEST(LaunchAtLogin, AHiddenEntryCountsAsOffAndSwitchingOnReplacesIt)
{
    QTemporaryDir config;
    ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("autostart")));
    const QString entry = QDir(config.path()).filePath(QStringLiteral("autostart/zorvi.desktop"));
    writeFile(entry, "[Desktop Entry]\nType=Application\nExec=zorvi\nHidden=true\n");
    LaunchAtLogin login(entry, QStringLiteral("/usr/bin/zorvi"));
    EXPECT_FALSE(login.isEnabled());

    EXPECT_EQ(login.setEnabled(true), std::nullopt);
    EXPECT_TRUE(login.isEnabled());
    EXPECT_FALSE(readAll(entry).contains("Hidden"));
}

TEST(LaunchAtLogin, ReportsWhyTheEntryCouldNotBeWritten)
{
    QTemporaryDir config;
    // A file where the autostart folder should be.
    writeFile(QDir(config.path()).filePath(QStringLiteral("autostart")), "not a folder");
    LaunchAtLogin login(
        QDir(config.path()).filePath(QStringLiteral("autostart/zorvi.desktop")), QStringLiteral("zorvi"));
    const auto failure = login.setEnabled(true);
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->isEmpty());
    EXPECT_FALSE(login.isEnabled());
}

TEST(LaunchAtLogin, TheStandardEntryIsInTheUsersAutostartFolder)
{
    QTemporaryDir config;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    EXPECT_EQ(
        LaunchAtLogin::standardEntryPath(), QDir(config.path()).filePath(QStringLiteral("autostart/zorvi.desktop")));
    qputenv("XDG_CONFIG_HOME", saved);
}

// An entry that names a build folder's program starts nothing once the tree is
// gone: only an installed program is named, the running one or the one on PATH.
TEST(LaunchAtLogin, TheEntryNamesAnInstalledProgramNeverABuildFolders)
{
    namespace fs = std::filesystem;
    QTemporaryDir temp;
    const fs::path base = QFile::encodeName(temp.path()).toStdString();
    // A self-managed install, reached from PATH through bin/zorvi.
    const fs::path root = base / "opt" / "zorvi";
    fs::create_directories(root / "1.4.0");
    writeFile(QString::fromStdString((root / "1.4.0" / "zorvi").string()), "#!/bin/sh\n");
    writeFile(QString::fromStdString((root / "1.4.0" / "Info.json").string()), "{}");
    fs::create_directory_symlink("1.4.0", root / "current");
    fs::create_directories(base / "bin");
    fs::create_symlink(root / "current" / "zorvi", base / "bin" / "zorvi");
    // A program in a folder without "Info.json": a build folder's.
    fs::create_directories(base / "build");
    writeFile(QString::fromStdString((base / "build" / "zorvi").string()), "#!/bin/sh\n");

    const InstallLocation fromBuild = InstallLocation::detect(base / "build" / "zorvi", base / "build");
    ASSERT_EQ(fromBuild.kind, InstallLocation::Kind::buildTree);
    const InstallLocation installed = InstallLocation::detect(root / "1.4.0" / "zorvi", base / "build");
    ASSERT_EQ(installed.kind, InstallLocation::Kind::selfManaged);
    const QString current = QString::fromStdString((root / "current" / "zorvi").string());
    const QString onPath = QString::fromStdString((base / "bin" / "zorvi").string());
    const QString buildProgram = QString::fromStdString((base / "build" / "zorvi").string());

    struct Case {
        const InstallLocation& running;
        QString onPath;
        std::optional<QString> named;
    };
    const Case cases[] {
        {installed, {}, current},
        {installed, buildProgram, current},
        {fromBuild, onPath, current},
        {fromBuild, buildProgram, std::nullopt},
        {fromBuild, {}, std::nullopt},
    };
    for (const Case& test : cases)
        EXPECT_EQ(LaunchAtLogin::installedExecutable(test.running, test.onPath), test.named)
            << test.onPath.toStdString();

    // With nothing to name, switching on writes nothing and says why.
    const QString entry = QDir(temp.path()).filePath(QStringLiteral("autostart/zorvi.desktop"));
    LaunchAtLogin login(entry, std::nullopt);
    EXPECT_FALSE(login.canSwitchOn());
    EXPECT_TRUE(login.setEnabled(true).has_value());
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_FALSE(login.isEnabled());
}
