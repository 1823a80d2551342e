#include "AppTestSupport/StandInServer.h"
#include "TestSupport/PlantedFifo.h"
#include "TestSupport/ScopedUmask.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>

using zorvi::test::StandInServer;

namespace {

// Truncates an existing file, and closes the new one on return. A failed ASSERT leaves only this
// helper, not the test that called it.
void writeProfileFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so it looks the same as an empty one; comparing
// with contents that are not empty tells them apart.
QByteArray readProfileFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

unsigned profileFileMode(const QString& path)
{
    struct stat info { };
    // A missing file gives 0, which matches none of the modes the tests expect.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 0777;
}

QStringList profilesSetAside(const QString& folder)
{
    // QDir::System is needed for pipes, which AllEntries alone leaves out: a pipe that was set
    // aside has to be counted as well.
    return QDir(folder).entryList({QStringLiteral("profile.json.corrupt-*")}, QDir::AllEntries | QDir::System);
}

QJsonObject addProfileWord(StandInServer& server, const QString& term, int revision)
{
    const QJsonObject body {{QStringLiteral("term"), term}, {QStringLiteral("revision"), revision}};
    return StandInServer::request(server.port(), server.token(), "POST", QStringLiteral("/v1/profile/dictionary"),
        QJsonDocument(body).toJson(QJsonDocument::Compact));
}

} // namespace

// The user's dictionary, snippets and styles are never overwritten because the
// file holding them could not be read: it is kept aside under a dated name.
TEST(StandInProfileFile, ADamagedProfileIsSetAsideBeforeANewOneIsWritten)
{
    // Four kinds of damage: JSON that does not parse, valid JSON that is not an object, an object
    // without its sections, and a section of the wrong type.
    const QByteArray damaged[] = {
        "{\"revision\": 4, \"dictionary\": [{\"term\": \"precious\"", // cut short
        "[]",
        "{\"revision\": 4}",
        "{\"revision\": 4, \"account\": {}, \"settings\": {}, \"dictionary\": 5}",
    };
    for (const QByteArray& contents : damaged) {
        SCOPED_TRACE(contents.toStdString());
        QTemporaryDir dir;
        const QString profiles = dir.filePath(QStringLiteral("profiles"));
        QDir().mkpath(profiles);
        writeProfileFile(QDir(profiles).filePath(QStringLiteral("profile.json")), contents);
        StandInServer server(profiles);
        ASSERT_TRUE(server.isRunning());

        // The damaged contents mostly say revision 4; an answer of 1 shows that a fresh profile is
        // served and nothing was taken from them.
        EXPECT_EQ(server.get(QStringLiteral("/v1/profile")).value(QStringLiteral("revision")).toInt(), 1);
        const QStringList aside = profilesSetAside(profiles);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(readProfileFile(QDir(profiles).filePath(aside.front())), contents);

        EXPECT_EQ(addProfileWord(server, QStringLiteral("Zorvi"), 1).value(QStringLiteral("revision")).toInt(), 2);
        const QJsonObject written
            = QJsonDocument::fromJson(readProfileFile(QDir(profiles).filePath(QStringLiteral("profile.json"))))
                  .object();
        // Exactly the word just added: the new file starts from an empty dictionary.
        EXPECT_EQ(written.value(QStringLiteral("dictionary")).toArray().size(), 1);
        EXPECT_EQ(readProfileFile(QDir(profiles).filePath(aside.front())), contents)
            << "the copy aside stays as it was";
    }
}

// A damaged file that cannot be moved (here: its dated name would pass the
// longest path the system takes) must not be replaced: writes are refused with
// a clear error until the file is repaired or moved.
TEST(StandInProfileFile, ADamagedProfileThatCannotBeSetAsideRefusesWrites)
{
    QTemporaryDir dir;
    QString profiles = dir.path();
    // The profile's path takes 4080 bytes: its temporary ("/.profile.json.tmp-XXXXXX")
    // still fits the limit of 4095, its dated name ("…corrupt-YYYYMMDDTHHMMSSZ") does not.
    const int wanted = 4080 - static_cast<int>(QStringLiteral("/profile.json").size());
    // Adds folders of up to 200 characters, below the usual limit of 255 for one name, until the
    // path has 4067. From 20 characters, 20 rounds of 201 give 4040, and a last one adds a slash
    // and 26 letters. The temporary's 25 characters then make 4092, which fits, while the dated
    // name's 38 make 4105, which does not.
    while (profiles.size() < wanted)
        profiles
            += QLatin1Char('/') + QString(std::min<qsizetype>(200, wanted - profiles.size() - 1), QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(profiles));
    const QString file = QDir(profiles).filePath(QStringLiteral("profile.json"));
    const QByteArray damaged = "{\"revision\": 7, \"dictionary\": [\"cut";
    writeProfileFile(file, damaged);

    StandInServer server(profiles);
    ASSERT_TRUE(server.isRunning());
    const QJsonObject refused = addProfileWord(server, QStringLiteral("Zorvi"), 1);
    const QJsonObject error = refused.value(QStringLiteral("error")).toObject();
    EXPECT_EQ(error.value(QStringLiteral("code")).toString(), QStringLiteral("profile_unreadable"));
    EXPECT_TRUE(error.value(QStringLiteral("message")).toString().contains(QStringLiteral("cannot be read")));
    // The refused write left the damaged bytes exactly as they were.
    EXPECT_EQ(readProfileFile(file), damaged);

    // Once the file reads again, writes go on from it.
    writeProfileFile(file,
        R"({"revision": 7, "account": {"userId": "local-user"}, "settings": {}, "dictionary": [], "replacements": [],
            "snippets": [], "recent": [], "transforms": []})");
    // The same server is still running, so it must have read the repaired file again: revision 7
    // is accepted and becomes 8.
    EXPECT_EQ(addProfileWord(server, QStringLiteral("Zorvi"), 7).value(QStringLiteral("revision")).toInt(), 8);
}

TEST(StandInProfileFile, APipeAtTheProfileNeitherHangsTheServerNorIsRead)
{
    QTemporaryDir dir;
    const QString profiles = dir.filePath(QStringLiteral("profiles"));
    QDir().mkpath(profiles);
    // Opening a pipe for reading normally blocks until something opens it for writing, so a plain
    // read of the profile would stall the server.
    zorvi::fixtures::PlantedFifo pipe(
        QFile::encodeName(QDir(profiles).filePath(QStringLiteral("profile.json"))).toStdString());
    StandInServer server(profiles);
    ASSERT_TRUE(server.isRunning());
    EXPECT_EQ(server.get(QStringLiteral("/v1/profile")).value(QStringLiteral("revision")).toInt(), 1);
    // Called once the server has answered, and before hung() is asked.
    pipe.returned();
    EXPECT_FALSE(pipe.hung()) << "the server waited for a writer";
    EXPECT_EQ(profilesSetAside(profiles).size(), 1);
}

TEST(StandInProfileFile, WritesArePrivateWholeAndLeaveNoTemporaries)
{
    const zorvi::fixtures::ScopedUmask umask(022);
    QTemporaryDir dir;
    const QString profiles = dir.filePath(QStringLiteral("fresh/profiles"));
    // Only the parent is created. The server makes the profiles folder itself, so the 0700 checked
    // below is its own choice and not the test's.
    QDir().mkpath(dir.filePath(QStringLiteral("fresh")));
    StandInServer server(profiles);
    ASSERT_TRUE(server.isRunning());
    // Each write builds on the revision the last one returned: 1 gives 2, and so on up to 5, which
    // gives 6.
    for (int revision = 1; revision <= 5; ++revision)
        EXPECT_EQ(addProfileWord(server, QStringLiteral("word%1").arg(revision), revision)
                      .value(QStringLiteral("revision"))
                      .toInt(),
            revision + 1);
    EXPECT_EQ(profileFileMode(profiles), 0700u);
    EXPECT_EQ(profileFileMode(QDir(profiles).filePath(QStringLiteral("profile.json"))), 0600u);
    EXPECT_EQ(profileFileMode(server.pidFile()), 0600u);
    // Hidden files are listed too, since the temporaries begin with a dot.
    EXPECT_EQ(QDir(profiles).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("profile.json")});
}

TEST(StandInProfileFile, LeftoversOfInterruptedWritesAreSweptAtStart)
{
    QTemporaryDir dir;
    const QString profiles = dir.filePath(QStringLiteral("profiles"));
    QDir().mkpath(profiles);
    // The two names follow different patterns, and both have to be swept, while a file that fits
    // neither is kept.
    writeProfileFile(QDir(profiles).filePath(QStringLiteral(".profile.json.tmp-a1B2c3")), QByteArray(4096, 'x'));
    writeProfileFile(QDir(profiles).filePath(QStringLiteral("profile.json.4242.tmp")), QByteArray(4096, 'x'));
    writeProfileFile(QDir(profiles).filePath(QStringLiteral("notes.txt")), "kept");
    StandInServer server(profiles);
    ASSERT_TRUE(server.isRunning());
    // No request was made, so the sweep belongs to the start, and starting alone writes no
    // profile.json.
    EXPECT_EQ(QDir(profiles).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("notes.txt")});
}
