/*
 * Checks where the app keeps its data, logs, encode folder and Node program, with environment
 * variables pointed at temporary folders. Each test that changes the environment does so through
 * ScopedEnvironment, which must be set up before AppPaths is asked, since the expected paths
 * follow from the new values. The support and log calls also create folders, so a wrong variable
 * would leave real ones behind. The temporary folders are declared before the environment, so the
 * old values return before the folders are deleted.
 */
#include "Platform/AppPaths.h"
#include "Platform/BundleInfo.h"
#include "TestSupport/ScopedUmask.h"

#include <QDir>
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
        // Saved before the overwrite, or the old value would be lost. The separate flag tells an
        // unset variable from an empty one, as qgetenv returns an empty array for both. Only the
        // pointer to the name is kept, so the name must outlive this object; the string literals
        // used here do.
        m_saved.emplace_back(name, qgetenv(name), qEnvironmentVariableIsSet(name));
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        // Newest first, because one variable may be set several times. XDG_RUNTIME_DIR is set
        // three times in one test, and only its first saved entry holds the value from before the
        // test, so that entry must be written last.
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
    // Under this umask a plain mkdir gives 0755, so 0700 shows that the mode was narrowed on
    // purpose.
    const zorvi::fixtures::ScopedUmask umask(022);
    ScopedEnvironment environment;
    const QString data = QDir(base.path()).filePath(QStringLiteral("fresh/data"));
    const QString state = QDir(base.path()).filePath(QStringLiteral("fresh/state"));
    environment.set("XDG_DATA_HOME", QFile::encodeName(data));
    environment.set("XDG_STATE_HOME", QFile::encodeName(state));
    // A folder of an older version, made under the umask.
    ASSERT_TRUE(QDir().mkpath(QDir(state).filePath(QStringLiteral("Zorvi"))));

    // Called for their side effect: they create the folders, and narrow the one that already
    // exists.
    AppPaths::supportDir();
    AppPaths::logsDir();
    const QString folders[] = {data, QDir(data).filePath(QStringLiteral("Zorvi")),
        QDir(state).filePath(QStringLiteral("Zorvi")), QDir(state).filePath(QStringLiteral("Zorvi/Logs"))};
    for (const QString& folder : folders) {
        struct stat info { };
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0) << folder.toStdString();
        // The mask drops the file type bits that stat reports along with the permissions.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder.toStdString();
    }
}

TEST(AppPaths, RelativeOrEmptyXdgValuesFallBackToTheHomeFolder)
{
    QTemporaryDir home;
    ScopedEnvironment environment;
    // Without a temporary HOME the fallback would create folders in the real one.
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
    environment.set("TMPDIR", QFile::encodeName(temp.path()));
    const QString perUser = QDir(temp.path()).filePath(QStringLiteral("Zorvi-encode-%1").arg(::geteuid()));

    environment.set("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    EXPECT_EQ(AppPaths::encodeDir(), QDir(runtime.path()).filePath(QStringLiteral("Zorvi-encode")));
    // Unlike supportDir and logsDir, encodeDir only names its folder and does not create it.
    EXPECT_FALSE(QFileInfo::exists(AppPaths::encodeDir()));
    environment.set("XDG_RUNTIME_DIR", "relative/runtime");
    EXPECT_EQ(AppPaths::encodeDir(), perUser);
    environment.set("XDG_RUNTIME_DIR", "");
    EXPECT_EQ(AppPaths::encodeDir(), perUser);
}

TEST(AppPaths, NodePathOnlyWhenTheBundleNamesARealOne)
{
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
