/*
 * Checks TokenStore::loadOrCreate, which returns the token kept in a folder or makes a new one
 * when the stored one is missing or unusable. Each test lays out the folder, calls it, and
 * compares the returned token with the file, its mode and the other entries. Links, pipes and
 * oversized files stand in for the token file, to show that it is neither followed nor read
 * blindly.
 */
#include "Adapters/Service/TokenStore.h"
#include "AppTestSupport/TestFiles.h"
#include "TestSupport/PlantedFifo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zorvi::app;

namespace {

QString tokenPath(const QTemporaryDir& dir)
{
    return dir.filePath(QStringLiteral("server-token"));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A failed stat leaves the zeroed struct as it is, so a missing file gives 0.
unsigned mode(const QString& path)
{
    struct stat info { };
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

// The form of newly made tokens: 64 hex digits in lower case. Stored tokens may contain capitals
// as well, so this does not describe all that loadOrCreate accepts.
bool isHexToken(const std::string& token)
{
    return token.size() == 64 && token.find_first_not_of("0123456789abcdef") == std::string::npos;
}

} // namespace

TEST(TokenStore, ValidTokenWithTrailingLineBreakIsKept)
{
    QTemporaryDir dir;
    // Mixed case on purpose: the token must come back as it was stored, without being turned into
    // lower case.
    const std::string stored = "0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789abcdef";
    writeFile(tokenPath(dir), QByteArray::fromStdString(stored) + "\n");
    EXPECT_EQ(TokenStore::loadOrCreate(dir.path()), stored);
    EXPECT_EQ(readFile(tokenPath(dir)), QByteArray::fromStdString(stored) + "\n") << "the file is left alone";
}

TEST(TokenStore, InvalidOrMissingTokenIsReplacedWithAPrivateFile)
{
    // One too short, one too long, and two of the right length with wrong characters; the third is
    // 60 letters plus the 4 characters of the line break, X and colon. Length and alphabet both
    // have to be checked.
    const QByteArray bad[] = {
        QByteArray(63, 'a'),
        QByteArray(65, 'a'),
        // 64 characters, but not something to put into a header.
        QByteArray(60, 'a') + "\r\nX:",
        QByteArray(64, 'z'),
    };
    for (const QByteArray& content : bad) {
        QTemporaryDir dir;
        writeFile(tokenPath(dir), content);
        ::chmod(QFile::encodeName(tokenPath(dir)).constData(), 0644);
        const std::string token = TokenStore::loadOrCreate(dir.path());
        EXPECT_TRUE(isHexToken(token)) << token;
        // A new token is written without a line break, so the file equals the token exactly.
        EXPECT_EQ(readFile(tokenPath(dir)).toStdString(), token);
        EXPECT_EQ(mode(tokenPath(dir)), 0600u);
    }

    QTemporaryDir empty;
    const std::string created = TokenStore::loadOrCreate(empty.path());
    EXPECT_TRUE(isHexToken(created));
    EXPECT_EQ(mode(tokenPath(empty)), 0600u);
    EXPECT_EQ(TokenStore::loadOrCreate(empty.path()), created) << "the next run reads the same token";
    // The temporary folder lives until the end of the whole expression, so it exists during the
    // call. Another folder must give another token, which rules out a fixed one.
    EXPECT_NE(TokenStore::loadOrCreate(QTemporaryDir().path()), created);
}

TEST(TokenStore, UnwritableFolderStillGivesAToken)
{
    // Folders cannot be created under /proc, not even by root, so the token is returned without
    // being stored.
    const std::string token = TokenStore::loadOrCreate(QStringLiteral("/proc/no-such-folder"));
    EXPECT_TRUE(isHexToken(token));
}

TEST(TokenStore, PlantedLinksAreNeverFollowed)
{
    const std::string victimToken = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
    struct Case {
        const char* link;
        // The token file itself, when it is not the link.
        QByteArray stored;
    };
    // A link at the temporary name an earlier version wrote through, and a
    // token path that is itself a link to a file holding a valid token.
    const Case cases[] = {
        {"server-token.tmp", QByteArray(10, 'a')},
        {"server-token", {}},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath(QStringLiteral("victim"));
        writeFile(victim, QByteArray::fromStdString(victimToken));
        ::chmod(QFile::encodeName(victim).constData(), 0644);
        const QString link = dir.filePath(QString::fromLatin1(c.link));
        ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(link).constData()), 0);
        // Skipped when the token path is the link itself, because this write would go through it
        // and change the victim.
        if (!c.stored.isEmpty())
            writeFile(tokenPath(dir), c.stored);

        const std::string token = TokenStore::loadOrCreate(dir.path());
        EXPECT_TRUE(isHexToken(token)) << c.link;
        EXPECT_NE(token, victimToken) << c.link;
        EXPECT_EQ(readFile(victim).toStdString(), victimToken) << c.link;
        // The victim was set to 0644, so a change to 0600 made through the link would show here.
        EXPECT_EQ(mode(victim), 0644u) << c.link;
        // This holds for the second case as well: the link at the token path is left there, and
        // the new token is only returned.
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << c.link;
        // Nothing but what the test made is left in the folder.
        const QStringList expected = c.stored.isEmpty()
            ? QStringList {QStringLiteral("server-token")}
            : QStringList {QStringLiteral("server-token"), QStringLiteral("server-token.tmp")};
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), expected)
            << c.link;
    }
}

TEST(TokenStore, APipeOrAnOversizedFileIsNeverReadAndGetsReplaced)
{
    QTemporaryDir dir;
    const std::filesystem::path path = QFile::encodeName(tokenPath(dir)).toStdString();
    {
        zorvi::fixtures::PlantedFifo pipe(path);
        const std::string token = TokenStore::loadOrCreate(dir.path());
        pipe.returned();
        EXPECT_FALSE(pipe.hung()) << "reading the token waited for a writer";
        EXPECT_TRUE(isHexToken(token));
        EXPECT_EQ(readFile(tokenPath(dir)).toStdString(), token);
    }
    QTemporaryDir other;
    const QByteArray valid(64, 'a');
    // Without the trailing spaces this would be a valid token, so it is the size of 8256 bytes
    // that has to rule it out.
    writeFile(tokenPath(other), valid + QByteArray(8192, ' '));
    const std::string token = TokenStore::loadOrCreate(other.path());
    EXPECT_TRUE(isHexToken(token));
    EXPECT_NE(QByteArray::fromStdString(token), valid) << "a file far beyond a token is not read";
}

TEST(TokenStore, LeftoversOfInterruptedWritesAreRemoved)
{
    QTemporaryDir dir;
    const QString leftover = dir.filePath(QStringLiteral(".server-token.tmp-k3Jd9Q"));
    writeFile(leftover, QByteArray(32, 'x'));
    const std::filesystem::path leftoverPath = QFile::encodeName(leftover).toStdString();
    // Set after the file is written, as writing would renew the time. The leftover is then an hour
    // old and cannot pass for a write still in progress.
    std::filesystem::last_write_time(
        leftoverPath, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    TokenStore::loadOrCreate(dir.path());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
        QStringList {QStringLiteral("server-token")});
}
