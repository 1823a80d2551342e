#include "Platform/System/DesktopEntries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <tuple>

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

TEST(DesktopEntries, NamesAWindowWhoseClassIsTheTailOfAnIdOrItsCommand)
{
    QTemporaryDir root;
    const QString system = root.filePath(QStringLiteral("system"));
    writeEntry(system, QStringLiteral("org.xfce.mousepad"), "[Desktop Entry]\nName=Mousepad\nExec=mousepad %U\n");
    writeEntry(system, QStringLiteral("org.kde.kwrite"), "[Desktop Entry]\nName=KWrite\nExec=kwrite -b %U\n");
    writeEntry(
        system, QStringLiteral("debian-xterm"), "[Desktop Entry]\nName=XTerm\nExec=xterm\nStartupWMClass=XTerm\n");
    writeEntry(system, QStringLiteral("org.example.Viewer"),
        "[Desktop Entry]\nName=Viewer\nExec=env LANG=C /opt/viewer/bin/show-it %f\n");
    // An exact id wins over another entry's tail.
    writeEntry(system, QStringLiteral("lxterminal"), "[Desktop Entry]\nName=LXTerminal\nExec=lxterminal\n");
    writeEntry(system, QStringLiteral("org.example.lxterminal"), "[Desktop Entry]\nName=Other\nExec=other\n");
    const DesktopEntries entries({system.toStdString()});

    const std::vector<std::tuple<std::string, std::string, std::optional<std::string>>> cases {
        {"Mousepad", "mousepad", "org.xfce.mousepad"},
        {"kwrite", "kwrite", "org.kde.kwrite"},
        {"XTerm", "xterm", "debian-xterm"},
        {"Show-it", "show-it", "org.example.Viewer"},
        {"Lxterminal", "lxterminal", "lxterminal"},
        {"Chromium", "chromium", std::nullopt},
    };
    for (const auto& [className, instance, id] : cases)
        EXPECT_EQ(entries.idFor(className, instance), id) << className;
}

// A session that names thousands of data folders and entries is read only so
// far: the first folders, and a bounded count of files in them.
TEST(DesktopEntries, ReadsNoMoreThanItsBoundsOfFoldersAndEntries)
{
    QTemporaryDir root;
    const QString crowded = root.filePath(QStringLiteral("crowded"));
    QDir().mkpath(crowded);
    const QByteArray body = "[Desktop Entry]\nType=Application\nName=Filler\nExec=true\n";
    for (int index = 0; index < 20000; ++index) {
        QFile file(crowded + QStringLiteral("/filler%1.desktop").arg(index, 5, 10, QLatin1Char('0')));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(body);
    }
    const QString late = root.filePath(QStringLiteral("late"));
    writeEntry(late, QStringLiteral("org.example.Late"), "[Desktop Entry]\nName=Late\nStartupWMClass=late\n");

    // Time is no bound here: the counts alone must stop the read.
    const DesktopEntries::Limits limits {.folders = 64, .entries = 4000, .time = std::chrono::hours(1)};
    const DesktopEntries full({crowded.toStdString(), late.toStdString()}, limits);
    EXPECT_EQ(full.entriesRead(), limits.entries);
    EXPECT_EQ(full.entries().size(), limits.entries);
    EXPECT_EQ(full.entries().front().id, "filler00000");
    EXPECT_EQ(full.idFor("late", "late"), std::nullopt) << "read past the bound of entries";

    std::vector<std::string> folders;
    for (int index = 0; index < 5000; ++index)
        folders.push_back(root.filePath(QStringLiteral("empty%1").arg(index)).toStdString());
    folders.push_back(late.toStdString());
    const DesktopEntries many(folders, limits);
    EXPECT_EQ(many.foldersRead(), limits.folders);
    EXPECT_EQ(many.idFor("late", "late"), std::nullopt) << "read past the bound of folders";

    // So are the session's own folders, which the icons of the history look into too.
    const std::optional<QByteArray> saved
        = qEnvironmentVariableIsSet("XDG_DATA_DIRS") ? std::optional(qgetenv("XDG_DATA_DIRS")) : std::nullopt;
    QStringList dirs;
    for (const std::string& folder : folders)
        dirs << QString::fromStdString(folder);
    qputenv("XDG_DATA_DIRS", QFile::encodeName(dirs.join(u':')));
    const std::size_t sessionFolders = DesktopEntries::sessionFolders().size();
    if (saved)
        qputenv("XDG_DATA_DIRS", *saved);
    else
        qunsetenv("XDG_DATA_DIRS");
    EXPECT_LE(sessionFolders, limits.folders);
}

} // namespace
} // namespace zorvi
