/*
 * Drives the whole self-update path against a local HTTP server and a real install folder: check
 * the feed, download, verify, stage, then switch links and relaunch. The fixture lays out version
 * 1.4.0 as installed, packs 1.5.0 into an archive and builds an `AppUpdater` whose source is a
 * `SelfUpdate`. Each test sets a feed before it asks for a check, since the server hands out
 * whatever feed was set last. Work goes on only while the test waits in the event loop, and
 * results are read from the log, the links and the recorded relaunches.
 */
#include "Adapters/Updates/SelfUpdate.h"
#include "AppTestSupport/EventLoop.h"
#include "Shell/AppUpdater.h"
#include "Support/CapturedDiagnostics.h"
#include "TestSupport/TempFolder.h"
#include "TestSupport/TestSigningKey.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QProcess>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <thread>

namespace zorvi::app {
namespace {

namespace fs = std::filesystem;
using fixtures::TestSigningKey;

// Parent folders are made first because an output stream does not create them. The permissions are
// added to those the file has, not put in their place.
void writeUpdateFile(const fs::path& path, const std::string& text, bool executable = false)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    if (executable)
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
}

// A missing file reads as an empty string, so a comparison with expected contents fails instead of
// throwing.
std::string readUpdateFile(const fs::path& path)
{
    std::ifstream input(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(input), {});
}

// A version folder as the release ships it.
void writeRelease(const fs::path& folder, const std::string& version)
{
    // The version is part of the contents, so a later read tells which release a folder holds: for
    // 1.5.0 the script ends in `echo 1.5.0`.
    writeUpdateFile(folder / "zorvi", "#!/bin/sh\necho " + version + "\n", true);
    writeUpdateFile(folder / "libzorvi-app.so", "ELF " + version);
    writeUpdateFile(folder / "libzorvi-audio.so", "ELF audio " + version);
    writeUpdateFile(folder / "Info.json", R"({"ZorviVersion": ")" + version + R"("})");
    writeUpdateFile(folder / "Sounds" / "start.wav", "RIFF");
}

// The feed and archives of a release, served on the loopback interface.
class ReleaseServer {
public:
    // The routes are set up before the listener thread starts, and the port is bound before it
    // too, so `url` is right as soon as the constructor returns. The handlers capture `this`, so
    // the server has to stop before the members go.
    explicit ReleaseServer(std::string archive)
        : m_archive(std::move(archive))
    {
        m_server.Get("/feed.json", [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard lock(m_mutex);
            response.set_content(m_feed, "application/json");
        });
        m_server.Get("/zorvi.tar.gz", [this](const httplib::Request&, httplib::Response& response) {
            // Counted as the request arrives, so a test can tell that no download was even begun.
            ++m_archiveRequests;
            response.set_content(m_archive, "application/gzip");
        });
        // Declares the whole archive and closes the connection halfway.
        m_server.Get("/truncated.tar.gz", [this](const httplib::Request&, httplib::Response& response) {
            ++m_archiveRequests;
            const std::size_t half = m_archive.size() / 2;
            // The full size is announced as the content length, though the provider stops at half
            // of it.
            response.set_content_provider(m_archive.size(), "application/gzip",
                [this, half](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    // Returning false makes the server give up the response and close the
                    // connection. With an archive of 1001 bytes that happens at offset 500.
                    if (offset >= half)
                        return false;
                    // The piece is cut at the halfway mark, so the client never gets more than
                    // `half` bytes however much the server asks for at once.
                    sink.write(m_archive.data() + offset, std::min(length, half - offset));
                    return true;
                });
        });
        // The archive, then zeros for as long as the client reads.
        m_server.Get("/endless.tar.gz", [this](const httplib::Request&, httplib::Response& response) {
            ++m_archiveRequests;
            // A chunked response announces no length, so the client can't learn from the headers
            // that more than the archive is coming.
            response.set_chunked_content_provider("application/gzip",
                [this, zeros = std::string(64 * 1024, '\0')](std::size_t offset, httplib::DataSink& sink) {
                    // `offset` is the number of bytes sent so far: the first call sends the
                    // archive from 0, and once the offset has reached its size each call sends 64
                    // KiB of zeros.
                    const std::string_view piece
                        = offset < m_archive.size() ? std::string_view(m_archive).substr(offset) : zeros;
                    // The check for a running server ends this stream at shutdown even if the
                    // client still reads; otherwise the handler would go on and the join in the
                    // destructor would not return.
                    if (!m_server.is_running() || !sink.write(piece.data(), piece.size()))
                        return false;
                    // Added only after the write succeeded, so the count covers what the
                    // connection took and not what was merely offered.
                    m_endlessSent += static_cast<std::int64_t>(piece.size());
                    return true;
                });
        });
        // The system picks a free port, so tests running side by side don't collide.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // The constructor returns only once the listener runs, so that the destructor's `stop`
        // finds a running server to stop and the join can end.
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ReleaseServer()
    {
        // `stop` makes the listener return, and only then can the join finish. The join can't be
        // left out: destroying a thread that is still joinable ends the program.
        m_server.stop();
        m_thread.join();
    }

    void setFeed(std::string feed)
    {
        // The feed can be replaced between checks while a handler reads it on a server thread,
        // hence the lock. The archive needs none, as it does not change after construction.
        std::lock_guard lock(m_mutex);
        m_feed = std::move(feed);
    }
    std::string url(const char* path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    int archiveRequests() const { return m_archiveRequests; }
    std::int64_t endlessSent() const { return m_endlessSent; }

private:
    httplib::Server m_server;
    std::string m_archive;
    std::mutex m_mutex;
    std::string m_feed;
    // Both counters are written on server threads and read on the test's thread.
    std::atomic<int> m_archiveRequests {0};
    std::atomic<std::int64_t> m_endlessSent {0};
    int m_port {0};
    std::thread m_thread;
};

// Sets up an install of 1.4.0 and a served archive of 1.5.0 for each test. The updater refers back
// to the fixture's network, log and counters, so a test keeps it as a local that is gone before
// the fixture is.
class SelfUpdateTest : public ::testing::Test {
protected:
    SelfUpdateTest()
    {
        writeRelease(root / "1.4.0", "1.4.0");
        // The link target is relative, so `current()` reads back the bare folder name, `1.4.0`.
        fs::create_directory_symlink("1.4.0", root / "current");
        writeRelease(temp / "release", "1.5.0");
        const fs::path archivePath = temp / "zorvi-1.5.0.tar.gz";
        // Packing `.` from inside the release folder puts the files at the top of the archive,
        // with no version folder around them.
        EXPECT_EQ(QProcess::execute(QStringLiteral("tar"),
                      {QStringLiteral("-czf"), QString::fromStdString(archivePath.string()), QStringLiteral("-C"),
                          QString::fromStdString((temp / "release").string()), QStringLiteral(".")}),
            0);
        // The same bytes go to the server and into the signed feeds, so size and digest agree
        // unless a test changes one of them.
        archive = readUpdateFile(archivePath);
        server = std::make_unique<ReleaseServer>(archive);
    }

    // Builds the updater as an installed 1.4.0 would have it. The running version is given twice,
    // as text for the updater and as an `AppVersion` for the source, and the two must agree.
    // Relaunching and quitting are replaced by records, so the test process goes on and can check
    // them.
    std::unique_ptr<AppUpdater> makeUpdater()
    {
        AppUpdater::Config config;
        config.isAppBundle = true;
        config.publicKey = key.publicKeyBase64();
        config.feedURL = server->url("/feed.json");
        config.version = "1.4.0";
        config.diagnostics = log.diagnostics();
        config.updateLog = log.diagnostics();
        // The source is made through a factory, so the updater decides whether one is needed at
        // all; the last test relies on that.
        auto factory = [this]() -> std::unique_ptr<UpdateSource> {
            SelfUpdate::Config self;
            self.feed = QUrl(QString::fromStdString(server->url("/feed.json")));
            self.publicKey = key.publicKey();
            self.running = AppVersion {1, 4, 0};
            self.root = root;
            self.staging = staging;
            self.network = &network;
            self.diagnostics = log.diagnostics();
            self.relaunch = [this](const fs::path& executable) {
                relaunched.push_back(executable);
                return true;
            };
            self.terminate = [this] { ++terminated; };
            return std::make_unique<SelfUpdate>(std::move(self));
        };
        return std::make_unique<AppUpdater>(std::move(config), factory);
    }

    // Keeps the event loop running until the log holds at least `count` lines that begin with the
    // given words. Lines of earlier cycles count as well, so a test that runs several has to clear
    // the log in between.
    bool cycleFinished(std::size_t count = 1)
    {
        return test::waitUntil([&] {
            const auto texts = log.texts();
            return static_cast<std::size_t>(std::count_if(texts.begin(), texts.end(), [](const std::string& line) {
                return line.starts_with("update: cycle finished");
            })) >= count;
        });
    }

    // Reads the link itself without following it, so the result is the name of the version folder.
    std::string current() const { return fs::read_symlink(root / "current").string(); }

    // Declared first because `root` and `staging` are built from it, and so also destroyed last,
    // after the server and the network.
    fixtures::TempFolder temp;
    fs::path root {temp / "opt" / "zorvi"};
    fs::path staging {temp / "cache" / "Zorvi" / "updates"};
    TestSigningKey key;
    std::string archive;
    std::unique_ptr<ReleaseServer> server;
    QNetworkAccessManager network;
    CapturedDiagnostics log;
    std::vector<fs::path> relaunched;
    int terminated {0};
};

// Follows one update from check to relaunch. The order of the assertions matters: staging must
// leave the install untouched, and only the idle ticks may switch it.
TEST_F(SelfUpdateTest, ASignedArchiveIsVerifiedStagedAndInstalledOnceIdle)
{
    server->setFeed(key.feed("1.5.0", server->url("/zorvi.tar.gz"), archive));
    auto updater = makeUpdater();
    ASSERT_TRUE(updater->isStarted());
    std::vector<UpdateStatus> published;
    // Connected before the check, so that every status change is seen; exactly one is expected.
    QObject::connect(updater.get(), &AppUpdater::statusChanged,
        [&published](const UpdateStatus& status) { published.push_back(status); });

    updater->checkNow(true);
    ASSERT_TRUE(test::waitUntil([&] { return updater->status().isReady(); })) << testing::PrintToString(log.texts());
    EXPECT_EQ(published, std::vector<UpdateStatus> {UpdateStatus::ready("1.5.0")});
    EXPECT_TRUE(log.contains("update: status ready 1.5.0"));
    // Staged, not installed: the running version is untouched until the restart.
    EXPECT_EQ(current(), "1.4.0");
    EXPECT_FALSE(fs::exists(root / "1.5.0"));
    EXPECT_EQ(readUpdateFile(staging / "1.5.0" / "zorvi"), "#!/bin/sh\necho 1.5.0\n");
    EXPECT_FALSE(fs::exists(staging / "zorvi-1.5.0.tar.gz"));

    // Asked while dictating: queued until a full second of idle ticks.
    updater->restartNow(false);
    EXPECT_TRUE(log.contains("updates: restart queued until idle"));
    // The second argument is the time in seconds. Idle at 100.0 and 100.5 is only half a second,
    // and the busy tick at 101.0 starts the count afresh. Without that reset the tick at 101.5
    // would already install; with it, the full second runs from 101.5 to 102.5.
    updater->restartWhenIdle(true, 100.0);
    updater->restartWhenIdle(true, 100.5);
    updater->restartWhenIdle(false, 101.0);
    updater->restartWhenIdle(true, 101.5);
    EXPECT_TRUE(relaunched.empty());
    EXPECT_EQ(current(), "1.4.0");
    updater->restartWhenIdle(true, 102.5);

    EXPECT_EQ(current(), "1.5.0");
    // The replaced version stays on disk and `previous` names it, which is what a rollback needs.
    EXPECT_EQ(fs::read_symlink(root / "previous").string(), "1.4.0");
    EXPECT_EQ(readUpdateFile(root / "current" / "zorvi"), "#!/bin/sh\necho 1.5.0\n");
    EXPECT_EQ(readUpdateFile(root / "current" / "libzorvi-app.so"), "ELF 1.5.0");
    EXPECT_EQ(readUpdateFile(root / "current" / "libzorvi-audio.so"), "ELF audio 1.5.0");
    EXPECT_TRUE(fs::exists(root / "1.4.0" / "zorvi"));
    ASSERT_EQ(relaunched.size(), 1u);
    // The path goes through `current`, so it names the new program once the link has moved.
    EXPECT_EQ(relaunched[0], root / "current" / "zorvi");
    EXPECT_EQ(terminated, 1);
}

// "Check now" with an update already downloaded installs and relaunches: it
// must wait for the dictation to end like any other restart.
TEST_F(SelfUpdateTest, CheckNowWithAReadyUpdateWaitsForIdle)
{
    server->setFeed(key.feed("1.5.0", server->url("/zorvi.tar.gz"), archive));
    auto updater = makeUpdater();
    updater->checkNow(true);
    ASSERT_TRUE(test::waitUntil([&] { return updater->status().isReady(); }));

    // False says that the app is busy, so the request is only queued in the gate.
    updater->checkNow(false);
    EXPECT_TRUE(log.contains("updates: installing the downloaded update (user asked)"));
    EXPECT_TRUE(relaunched.empty());
    EXPECT_EQ(current(), "1.4.0");
    EXPECT_TRUE(updater->gate().queued);

    // The first idle tick only starts the count; the one at 11.0, exactly a second later, is
    // enough to install.
    updater->restartWhenIdle(true, 10.0);
    EXPECT_TRUE(relaunched.empty());
    updater->restartWhenIdle(true, 11.0);
    EXPECT_EQ(relaunched.size(), 1u);
    EXPECT_EQ(current(), "1.5.0");
}

// Quitting installs before `applicationWillTerminate` returns, so the link is checked without
// waiting. The app is on its way out already, so neither relaunch nor terminate is called.
TEST_F(SelfUpdateTest, QuittingWithAReadyUpdatePutsItInPlaceWithoutRelaunching)
{
    server->setFeed(key.feed("1.5.0", server->url("/zorvi.tar.gz"), archive));
    auto updater = makeUpdater();
    updater->checkNow(true);
    ASSERT_TRUE(test::waitUntil([&] { return updater->status().isReady(); }));
    updater->applicationWillTerminate();
    EXPECT_EQ(current(), "1.5.0");
    EXPECT_TRUE(relaunched.empty());
    EXPECT_EQ(terminated, 0);
}

// Each case spoils one thing: the signing key, the size, the transfer or the digest. All run on
// the same install folder with a fresh updater, so each must leave it as it was for the next.
TEST_F(SelfUpdateTest, AnythingUnverifiedNeverBecomesReadyAndLeavesTheInstallAlone)
{
    const TestSigningKey stranger;
    std::string altered = archive;
    // Flipping bits of one byte changes the digest but not the size, so the last case can fail on
    // the digest alone.
    altered[altered.size() / 2] ^= 0x55;
    const auto size = static_cast<std::int64_t>(archive.size());
    struct Case {
        const char* name;
        std::string feed;
        const char* logged;
    };
    // With `size + 1` the download ends one byte short of the feed, with `size - 1` it brings one
    // byte too many. In the last case the server sends the proper archive and it is the feed that
    // carries the digest of the altered one.
    const std::vector<Case> cases {
        {"bad signature", stranger.feed("1.5.0", server->url("/zorvi.tar.gz"), archive),
            "update: aborted domain=feed code=1 feed signature invalid"},
        {"size larger than the archive",
            key.feed("1.5.0", server->url("/zorvi.tar.gz"), size + 1, TestSigningKey::sha256(archive)),
            "archive shorter than the feed says"},
        {"size smaller than the archive",
            key.feed("1.5.0", server->url("/zorvi.tar.gz"), size - 1, TestSigningKey::sha256(archive)),
            "update: install refused 1.5.0"},
        {"truncated download", key.feed("1.5.0", server->url("/truncated.tar.gz"), archive),
            "update: install refused 1.5.0"},
        {"altered archive", key.feed("1.5.0", server->url("/zorvi.tar.gz"), size, TestSigningKey::sha256(altered)),
            "archive digest differs from the feed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the finished cycle of the case before would satisfy `cycleFinished` at
        // once.
        log.clear();
        server->setFeed(c.feed);
        auto updater = makeUpdater();
        updater->checkNow(true);
        ASSERT_TRUE(cycleFinished());
        // Gives a late ready status time to show up before the status is checked.
        test::settle(100);
        EXPECT_TRUE(log.contains(c.logged)) << testing::PrintToString(log.texts());
        EXPECT_EQ(updater->status(), UpdateStatus::upToDate());
        // Five idle seconds are more than the one second a queued restart waits for, so one that
        // had been accepted would show here.
        updater->restartNow(true);
        updater->restartWhenIdle(true, 0);
        updater->restartWhenIdle(true, 5);
        EXPECT_EQ(current(), "1.4.0");
        EXPECT_FALSE(fs::exists(root / "1.5.0"));
        EXPECT_FALSE(fs::exists(staging / "1.5.0"));
        EXPECT_FALSE(fs::exists(staging / "zorvi-1.5.0.tar.gz"));
        EXPECT_TRUE(relaunched.empty());
    }
    // The bad signature was refused before any download.
    EXPECT_EQ(server->archiveRequests(), 4);
}

// A mirror that sends on past the signed size is cut off there, and while
// the main thread is busy the download waits for it rather than piling up
// in memory.
TEST_F(SelfUpdateTest, ADownloadRunningPastTheSignedSizeStopsThere)
{
    server->setFeed(key.feed("1.5.0", server->url("/endless.tar.gz"), archive));
    auto updater = makeUpdater();
    updater->checkNow(true);
    ASSERT_TRUE(test::waitUntil([&] { return server->endlessSent() > 0; }));
    // A main thread busy for a moment, as after a long dictation's paste.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // Only here does the main thread's event loop run again. The server would send on without end,
    // so the cycle can finish only because the download is given up.
    ASSERT_TRUE(cycleFinished());
    EXPECT_TRUE(log.contains("archive longer than the feed says")) << testing::PrintToString(log.texts());
    // The signed size, what the read buffer and the kernel's socket buffers hold, and no more.
    EXPECT_LT(server->endlessSent(), static_cast<std::int64_t>(archive.size()) + 32 * 1024 * 1024);
    EXPECT_FALSE(fs::exists(staging / "zorvi-1.5.0.tar.gz"));
    EXPECT_FALSE(fs::exists(root / "1.5.0"));
    EXPECT_EQ(current(), "1.4.0");
}

// `1.4` equals the running 1.4.0, as a missing last part counts as zero, and no archive is asked
// for.
TEST_F(SelfUpdateTest, AFeedOfTheRunningVersionIsUpToDate)
{
    server->setFeed(key.feed("1.4", server->url("/zorvi.tar.gz"), archive));
    auto updater = makeUpdater();
    updater->checkNow(true);
    ASSERT_TRUE(cycleFinished());
    EXPECT_TRUE(log.contains("update: cycle finished check=0 status=up-to-date error=none"));
    EXPECT_EQ(server->archiveRequests(), 0);
}

// When the start condition is not met the factory is not called, and later requests leave the
// status as it was.
TEST_F(SelfUpdateTest, WithoutTheStartConditionNothingRuns)
{
    bool made = false;
    AppUpdater::Config config;
    config.isAppBundle = false;
    config.publicKey = key.publicKeyBase64();
    config.feedURL = server->url("/feed.json");
    config.diagnostics = log.diagnostics();
    config.updateLog = log.diagnostics();
    AppUpdater updater(config, [&made]() -> std::unique_ptr<UpdateSource> {
        made = true;
        return nullptr;
    });
    EXPECT_FALSE(updater.isStarted());
    EXPECT_FALSE(made);
    updater.checkNow(true);
    updater.restartNow(true);
    EXPECT_EQ(updater.status(), UpdateStatus::upToDate());
    // No version was set in this config, which the log shows as `?`.
    EXPECT_TRUE(log.contains("update: launched dev build ?"));

    // Watching a package-managed install needs no key and no feed, but an install.
    config.isAppBundle = true;
    // With `fetchesFeed` off the updater starts without key and feed, while `isAppBundle` must
    // still be true.
    config.fetchesFeed = false;
    config.publicKey.reset();
    config.feedURL.reset();
    AppUpdater watching(config, [&made]() -> std::unique_ptr<UpdateSource> {
        made = true;
        return nullptr;
    });
    EXPECT_TRUE(made);
}

} // namespace
} // namespace zorvi::app
