#include "Platform/System/InstalledApps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorvi {
namespace {

void writeListedEntry(const QString& folder, const QString& file, const QByteArray& body)
{
    QDir().mkpath(folder);
    QFile entry(folder + QLatin1Char('/') + file);
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write(body);
}

QByteArray application(const char* name, const char* extra = "")
{
    return QByteArray("[Desktop Entry]\nType=Application\nName=") + name + "\nExec=true\n" + extra;
}

TEST(InstalledApps, ListsTheEntriesThatShowThemselvesByNameTheUsersOwnFirst)
{
    QTemporaryDir root;
    const QString home = root.filePath(QStringLiteral("home"));
    const QString system = root.filePath(QStringLiteral("system"));
    writeListedEntry(system, QStringLiteral("org.example.Notes.desktop"), application("notes"));
    writeListedEntry(system, QStringLiteral("calc.desktop"), application("Calculator"));
    writeListedEntry(system, QStringLiteral("mime-handler.desktop"), application("Handler", "NoDisplay=true\n"));
    writeListedEntry(system, QStringLiteral("web.desktop"), "[Desktop Entry]\nType=Link\nName=Web\n");
    writeListedEntry(system, QStringLiteral("readme.txt"), application("Not an entry"));
    writeListedEntry(system, QStringLiteral("zed.desktop"), application("Zed"));
    // The user's own entries hide the system's of the same id, a hidden one too.
    writeListedEntry(home, QStringLiteral("calc.desktop"), application("Calculator Plus"));
    writeListedEntry(home, QStringLiteral("zed.desktop"), application("Zed", "Hidden=true\n"));
    writeListedEntry(home, QStringLiteral("Notes.desktop"), application("Notes"));

    const std::vector<InstalledApps::App> apps
        = InstalledApps::inFolders({home.toStdString(), system.toStdString(), root.filePath("missing").toStdString()});
    EXPECT_EQ(apps,
        (std::vector<InstalledApps::App> {
            {"calc", "Calculator Plus"},
            {"Notes", "Notes"},
            {"org.example.Notes", "notes"},
        }))
        << "sorted without regard to case, equal names by id";
}

} // namespace
} // namespace zorvi
