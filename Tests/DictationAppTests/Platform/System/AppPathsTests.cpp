/*
 * Checks the app's folders and the move from the older "Dictation" folders and preferences to the
 * current ones. The plain tests set XDG variables and ask AppPaths for its paths. The migration
 * tests share a fixture that prepares a temporary home; they lay out old files, call migrate, and
 * then ask AppPaths again, since its answers depend on how the move went. That result is kept in
 * AppPaths between calls, so forgetMigration has to come before each simulated start.
 */
#include "Platform/System/AppPaths.h"
#include "Platform/System/BundleInfo.h"
#include "Shell/ProcessEntry.h"
#include "Support/CapturedDiagnostics.h"
#include "Support/JsonFileDefaults.h"
#include "TestSupport/ScopedUmask.h"
#include "Twins/InMemoryDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

using namespace zorvi;
using namespace zorvi::app;

namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    void set(const char* name, const QByteArray& value)
    {
        // The old value must be read before it is replaced. Whether it was set at all is kept too,
        // so that an unset variable is removed again and not left behind empty. The name is held
        // as a bare pointer and must live as long as this object.
        m_saved.emplace_back(name, qgetenv(name), qEnvironmentVariableIsSet(name));
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        // Undone in reverse, like a stack: after several changes to one variable, the entry
        // restored last is the one from before the first change.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            const auto& [name, value, wasSet] = *it;
            wasSet ? qputenv(name, value) : qunsetenv(name);
        }
    }

private:
    std::vector<std::tuple<const char*, QByteArray, bool>> m_saved;
};

} // namespace

TEST(AppPaths, FoldersFollowTheXdgBaseDirectoriesAndAreCreated)
{
    QTemporaryDir data;
    QTemporaryDir state;
    ScopedEnvironment environment;
    environment.set("XDG_DATA_HOME", QFile::encodeName(data.path()));
    environment.set("XDG_STATE_HOME", QFile::encodeName(state.path()));

    EXPECT_EQ(AppPaths::supportDir(), QDir(data.path()).filePath(QStringLiteral("Zorvi")));
    EXPECT_EQ(AppPaths::logsDir(), QDir(state.path()).filePath(QStringLiteral("Zorvi/Logs")));
    EXPECT_TRUE(QFileInfo(AppPaths::supportDir()).isDir());
    EXPECT_TRUE(QFileInfo(AppPaths::logsDir()).isDir());
    EXPECT_EQ(AppPaths::tempDir(), QDir::tempPath());
}

TEST(AppPaths, TheFoldersArePrivateUnderTheCommonUmask)
{
    QTemporaryDir base;
    // Makes the result independent of the umask the tests are run with; 022 would leave new
    // folders readable by everyone.
    const zorvi::fixtures::ScopedUmask umask(022);
    ScopedEnvironment environment;
    const QString data = QDir(base.path()).filePath(QStringLiteral("fresh/data"));
    const QString state = QDir(base.path()).filePath(QStringLiteral("fresh/state"));
    environment.set("XDG_DATA_HOME", QFile::encodeName(data));
    environment.set("XDG_STATE_HOME", QFile::encodeName(state));
    // A folder of an older version, made under the umask.
    ASSERT_TRUE(QDir().mkpath(QDir(state).filePath(QStringLiteral("Zorvi"))));

    // The returned paths are not needed here. The data folders and Logs are new, while state/Zorvi
    // already exists as 0755 and must be narrowed to 0700. The state folder itself was made by
    // mkpath and is not checked.
    AppPaths::supportDir();
    AppPaths::logsDir();
    const QString folders[] = {data, QDir(data).filePath(QStringLiteral("Zorvi")),
        QDir(state).filePath(QStringLiteral("Zorvi")), QDir(state).filePath(QStringLiteral("Zorvi/Logs"))};
    for (const QString& folder : folders) {
        struct stat info { };
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0) << folder.toStdString();
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder.toStdString();
    }
}

TEST(AppPaths, RelativeOrEmptyXdgValuesFallBackToTheHomeFolder)
{
    QTemporaryDir home;
    ScopedEnvironment environment;
    // Qt takes the home folder from HOME, and both calls below create what they name, so this
    // keeps them out of the real home.
    environment.set("HOME", QFile::encodeName(home.path()));
    environment.set("XDG_DATA_HOME", "relative/data");
    environment.set("XDG_STATE_HOME", "");

    EXPECT_EQ(AppPaths::supportDir(), QDir(home.path()).filePath(QStringLiteral(".local/share/Zorvi")));
    EXPECT_EQ(AppPaths::logsDir(), QDir(home.path()).filePath(QStringLiteral(".local/state/Zorvi/Logs")));
}

TEST(AppPaths, EncodeFolderIsInTheRuntimeFolderElseAPerUserNameInTheTemporaryFolder)
{
    QTemporaryDir runtime;
    QTemporaryDir temp;
    ScopedEnvironment environment;
    // Qt's temporary folder follows TMPDIR. The fallback name carries the user id because such a
    // folder is usually shared between users.
    environment.set("TMPDIR", QFile::encodeName(temp.path()));
    const QString perUser = QDir(temp.path()).filePath(QStringLiteral("Zorvi-encode-%1").arg(::geteuid()));

    environment.set("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    EXPECT_EQ(AppPaths::encodeDir(), QDir(runtime.path()).filePath(QStringLiteral("Zorvi-encode")));
    // The path is only computed; asking for it must not create the folder.
    EXPECT_FALSE(QFileInfo::exists(AppPaths::encodeDir()));
    environment.set("XDG_RUNTIME_DIR", "relative/runtime");
    EXPECT_EQ(AppPaths::encodeDir(), perUser);
    environment.set("XDG_RUNTIME_DIR", "");
    EXPECT_EQ(AppPaths::encodeDir(), perUser);
}

TEST(AppPaths, NodePathOnlyWhenTheBundleNamesARealOne)
{
    // Only the first row gives a path. A number in place of a string and a missing key are treated
    // like an empty value: no path, and no exception from the JSON library.
    const std::pair<Json, std::optional<QString>> cases[] = {
        {Json {{"DictationNodePath", "/usr/bin/node"}}, QStringLiteral("/usr/bin/node")},
        {Json {{"DictationNodePath", "__NODE_PATH__"}}, std::nullopt},
        {Json {{"DictationNodePath", ""}}, std::nullopt},
        {Json {{"DictationNodePath", 42}}, std::nullopt},
        {Json::object(), std::nullopt},
    };
    for (const auto& [keys, expected] : cases)
        EXPECT_EQ(AppPaths::nodePath(BundleInfo(keys)), expected) << keys.dump();
}

namespace {

// One start's folders: the XDG bases of a temporary home, and the migration
// forgotten before and after, as in a fresh process.
class MigrationTest : public testing::Test {
protected:
    // The members are built before this body runs, so home already exists when the paths are taken
    // from it. The migration is forgotten last, once the variables are in place.
    MigrationTest()
    {
        environment.set("XDG_DATA_HOME", QFile::encodeName(dataHome()));
        environment.set("XDG_STATE_HOME", QFile::encodeName(stateHome()));
        environment.set("XDG_CONFIG_HOME", QFile::encodeName(configHome()));
        AppPaths::forgetMigration();
    }
    // The result would otherwise outlive the fixture and steer the folders of a later test in the
    // same process.
    ~MigrationTest() override { AppPaths::forgetMigration(); }

    QString dataHome() const { return home.filePath(QStringLiteral("data")); }
    QString stateHome() const { return home.filePath(QStringLiteral("state")); }
    QString configHome() const { return home.filePath(QStringLiteral("config")); }
    QString path(const QString& relative) const { return home.filePath(relative); }

    // A failed ASSERT returns only from this helper, not from the calling test, and it compiles
    // only in a function returning void.
    void makeFolderWithFile(const QString& folder, const QString& name)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }

    // The move can be replaced, so a test can count the moves or make one fail without needing a
    // second file system.
    AppPaths::Migration migrate(const AppPaths::MoveFolder& move = AppPaths::moveFolder)
    {
        // legacy is null unless a test fills it, which stands for a machine without old
        // preferences.
        return AppPaths::migrateLegacyData(standard, legacy.get(), captured.diagnostics(), move);
    }

    // Declared first and so destroyed last: the environment is restored while the temporary home
    // still exists.
    QTemporaryDir home;
    ScopedEnvironment environment;
    InMemoryDefaults standard;
    std::unique_ptr<InMemoryDefaults> legacy;
    CapturedDiagnostics captured;
};

} // namespace

TEST_F(MigrationTest, MovesEachLegacyFolderWhenOnlyItExists)
{
    makeFolderWithFile(path(QStringLiteral("data/Dictation")), QStringLiteral("history.bin"));
    makeFolderWithFile(path(QStringLiteral("state/Dictation/Logs")), QStringLiteral("metrics.jsonl"));

    // A default Migration has no flag set: no old folder is kept and no earlier start was found.
    EXPECT_EQ(migrate(), AppPaths::Migration {});
    EXPECT_EQ(AppPaths::supportDir(), path(QStringLiteral("data/Zorvi")));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("data/Zorvi/history.bin"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("data/Dictation"))));
    EXPECT_EQ(AppPaths::logsDir(), path(QStringLiteral("state/Zorvi/Logs")));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("state/Zorvi/Logs/metrics.jsonl"))));
    // A move that works reports nothing; only failures are logged.
    EXPECT_TRUE(captured.lines().empty());
}

TEST_F(MigrationTest, LeavesBothFoldersAloneWhenTheCurrentOneExists)
{
    makeFolderWithFile(path(QStringLiteral("data/Dictation")), QStringLiteral("old"));
    makeFolderWithFile(path(QStringLiteral("data/Zorvi")), QStringLiteral("new"));
    int moves = 0;
    // Counts and then does the real move, so a wrong call would show both in the count and on
    // disk.
    migrate([&](const std::filesystem::path& from, const std::filesystem::path& to) {
        ++moves;
        return AppPaths::moveFolder(from, to);
    });
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(AppPaths::supportDir(), path(QStringLiteral("data/Zorvi")));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("data/Dictation/old"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("data/Zorvi/old"))));
}

TEST_F(MigrationTest, AFailedMoveKeepsTheLegacyNameForThatFolderOnly)
{
    makeFolderWithFile(path(QStringLiteral("data/Dictation")), QStringLiteral("history.bin"));
    makeFolderWithFile(path(QStringLiteral("state/Dictation/Logs")), QStringLiteral("metrics.jsonl"));
    // The target's last part tells the two moves apart: data/Zorvi ends in "Zorvi" and fails,
    // while state/Zorvi/Logs ends in "Logs" and is really moved.
    const auto failSupport = [&](const std::filesystem::path& from, const std::filesystem::path& to) {
        if (to.filename() == "Zorvi")
            return std::make_error_code(std::errc::cross_device_link);
        return AppPaths::moveFolder(from, to);
    };

    const AppPaths::Migration found = migrate(failSupport);
    EXPECT_TRUE(found.keepLegacySupport);
    EXPECT_FALSE(found.keepLegacyLogs);
    // The old data was not moved, so the app has to go on using its old folder or the history
    // would seem lost.
    EXPECT_EQ(AppPaths::supportDir(), path(QStringLiteral("data/Dictation")));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("data/Dictation/history.bin"))));
    EXPECT_EQ(AppPaths::logsDir(), path(QStringLiteral("state/Zorvi/Logs")));
    const auto lines = captured.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, DiagnosticLevel::error);
    // On Linux, std::errc::cross_device_link has the value EXDEV, so the log must carry the code
    // the move returned. The line names no path.
    EXPECT_EQ(lines[0].text, "legacy folder move failed, code=" + std::to_string(EXDEV));
    // The preferences are copied all the same.
    EXPECT_EQ(standard.boolean("zorviDefaultsMigrated"), true);

    // The next start tries again.
    AppPaths::forgetMigration();
    // This time the real move is used. supportDir above returned the old folder and must not have
    // created data/Zorvi, or the move would now be skipped.
    EXPECT_FALSE(migrate().keepLegacySupport);
    EXPECT_EQ(AppPaths::supportDir(), path(QStringLiteral("data/Zorvi")));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("data/Zorvi/history.bin"))));
}

TEST_F(MigrationTest, AMoveThatCannotCreateTheParentFails)
{
    makeFolderWithFile(path(QStringLiteral("state/Dictation/Logs")), QStringLiteral("metrics.jsonl"));
    // A file where the logs folder's parent should be.
    QFile blocker(path(QStringLiteral("state/Zorvi")));
    // Opening for writing creates the file. With state/Zorvi a plain file, state/Zorvi/Logs cannot
    // be made below it.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_TRUE(migrate().keepLegacyLogs);
    EXPECT_EQ(AppPaths::logsDir(), path(QStringLiteral("state/Dictation/Logs")));
    EXPECT_TRUE(captured.contains("legacy folder move failed, code="));
}

TEST_F(MigrationTest, CopiesTheLegacyPreferencesOnceWithoutTheEnvironment)
{
    // Each key has its own part: apiEnvironment must be left out, theme clashes with a current
    // value, and the other two are copied.
    legacy = std::make_unique<InMemoryDefaults>(DefaultsDictionary {
        {"apiEnvironment", DefaultsValue("staging")},
        {"theme", DefaultsValue("dark")},
        {"uiLanguage", DefaultsValue("ar")},
        {"onboarding.step", DefaultsValue("microphone")},
    });
    // Set before the migration, so the copy has to keep a value that is already there.
    standard.set("theme", "light");

    // Neither the old preferences nor the theme already present count as a prior install. The
    // second start below does, after the first has left its marker.
    EXPECT_FALSE(migrate().hadPriorInstall);
    EXPECT_EQ(standard.string("uiLanguage"), "ar");
    EXPECT_EQ(standard.string("theme"), "light");
    EXPECT_FALSE(standard.contains("apiEnvironment"));
    EXPECT_EQ(standard.boolean("zorviDefaultsMigrated"), true);
    // A step carried over from the earlier build stands.
    ProcessEntry::seedOnboardingStep(standard);
    EXPECT_EQ(standard.string("onboarding.step"), "microphone");

    // Second start: the legacy domain changed and the user removed a key; nothing comes back.
    legacy->set("hotkey", "rightOption");
    standard.remove("uiLanguage");
    standard.remove("onboarding.step");
    // Clears only what AppPaths remembers. The marker in the preferences stays, and it is what
    // stops a second copy.
    AppPaths::forgetMigration();
    EXPECT_TRUE(migrate().hadPriorInstall);
    EXPECT_FALSE(standard.contains("hotkey"));
    EXPECT_FALSE(standard.contains("uiLanguage"));
    ProcessEntry::seedOnboardingStep(standard);
    // With no step stored, a start that found an earlier one seeds "done", where a first start
    // seeds "welcome".
    EXPECT_EQ(standard.string("onboarding.step"), "done");
}

TEST_F(MigrationTest, AFirstStartWithoutALegacyDomainSeedsTheWelcome)
{
    EXPECT_FALSE(migrate().hadPriorInstall);
    // The marker is written even when there was nothing to copy, so preferences that turn up later
    // are not taken over.
    EXPECT_EQ(standard.keys(), (std::vector<std::string> {"zorviDefaultsMigrated"}));
    ProcessEntry::seedOnboardingStep(standard);
    EXPECT_EQ(standard.string("onboarding.step"), "welcome");
}

TEST_F(MigrationTest, ReadsTheLegacyDomainBesideTheStandardPreferencesWithoutMakingOne)
{
    const std::filesystem::path legacyFile = AppPaths::legacyDefaultsFile();
    EXPECT_EQ(QString::fromStdString(legacyFile.string()), path(QStringLiteral("config/Zorvi/com.dictation.app.json")));

    // This overload gets no legacy preferences and has to find the file itself. Looking for it
    // must not create it, as the next check shows.
    AppPaths::migrateLegacyData(standard, captured.diagnostics());
    EXPECT_FALSE(std::filesystem::exists(legacyFile));

    // Also removes the marker, without which the second migration would copy nothing.
    standard.removeAll();
    {
        // The block closes the file again, and the flush puts the value on disk before the
        // migration opens the same path.
        const auto written = JsonFileDefaults::open(legacyFile);
        written->set("uiLanguage", "ar");
        written->flush();
    }
    AppPaths::forgetMigration();
    AppPaths::migrateLegacyData(standard, captured.diagnostics());
    EXPECT_EQ(standard.string("uiLanguage"), "ar");
}
