#include "Platform/System/LaunchAtLogin.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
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
