// Dictation through the real `zorvi` program on a private desktop: a user
// holds Right Alt in a Qt or GTK application, speaks (espeak-ng into the
// virtual microphone), lets go, and the text appears where the cursor was.
// Everything is seen from outside the program: the field, the clipboard, the
// program's log, the stand-in service's test hooks and the files it keeps.
#include "AppTestSupport/EventLoop.h"
#include "Auth/KeychainHistoryKey.h"
#include "Desktop/AccessibleButton.h"
#include "Desktop/AppTree.h"
#include "Desktop/PhysicalKeyboard.h"
#include "Desktop/RunningZorvi.h"
#include "Desktop/Speech.h"
#include "History/EncryptedFileHistoryBackend.h"
#include "History/HistoryEntry.h"
#include "HistoryStore/HistoryStore.h"
#include "HistoryStore/InlineHistoryQueue.h"
#include "Platform/Keyring/SecretServiceKeychain.h"
#include "Shortcuts/KeyCode.h"
#include "StandIns/NoAudioEncoder.h"
#include "Support/DiskFileSystem.h"
#include "Typing/TargetField.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <gmock/gmock.h>

#include <csignal>
#include <memory>
#include <sys/stat.h>

namespace zorvi::test {
namespace {

using Toolkit = TargetField::Toolkit;
using Clock = std::chrono::system_clock;
using ::testing::AnyOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::MatchesRegex;

constexpr double graceSeconds = 0.15;

// A recording ends with the hold and its grace, give or take the stream's own
// blocks and how late the program gets round to the release: a few
// milliseconds at rest, more on loaded cores and under the sanitizers. A
// recording that ran on after the release would be a second or more longer.
constexpr double lengthToleranceSeconds = 1.0;
// It is shorter by as long as the capture took to open after the press: a
// few milliseconds at rest, a third of a second on two loaded cores, and
// several times longer under the sanitizers. How soon it opens is the
// benchmarks' to measure (key down to listening); that what was heard is the
// spoken samples, in order, the comparison with the speech checks.
constexpr double openingAllowanceSeconds = 1.0;

std::string toolkitName(const ::testing::TestParamInfo<Toolkit>& info)
{
    return info.param == Toolkit::qt ? "Qt" : "Gtk";
}

void pause(int ms)
{
    waitUntil([] { return false; }, ms);
}

// The milliseconds of audio the stand-in counted for its default transcript.
int transcribedMs(const std::string& transcript)
{
    return std::atoi(transcript.c_str() + std::string("Recording of ").size());
}

// The history the program keeps in its data folder, read over the keyring's key, its file work done in place.
HistoryStore programHistory()
{
    const QString folder = QDir(RunningZorvi::supportDir()).filePath(QStringLiteral("history"));
    return HistoryStore(HistoryStore::Collaborators {
        .backend
        = std::make_shared<EncryptedFileHistoryBackend>(std::filesystem::path(QFile::encodeName(folder).toStdString()),
            std::make_shared<KeychainHistoryKey>(std::make_shared<app::SecretServiceKeychain>(), "device",
                "zorvi.history.key", Diagnostics::standardError()),
            std::make_shared<DiskFileSystem>()),
        .mode = [] { return std::optional<LocalStorageMode>(LocalStorageMode::store); },
        .encoder = std::make_shared<NoAudioEncoder>(),
        .io = std::make_shared<InlineHistoryQueue>(),
        .encodeQueue = std::make_shared<InlineHistoryQueue>(),
    });
}

// One program for the suite: starting it (and its built-in server) takes seconds.
class DesktopDictationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_app = std::make_unique<RunningZorvi>(); }
    static void TearDownTestSuite() { s_app.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(hands.ready()) << "no XTest keyboard on the display";
        ASSERT_TRUE(app().ready()) << "the key tap or the socket did not come up: " << app().output();
        // The last test's dictation may still be checking where its text
        // landed (slow under the sanitizers): a talk key pressed meanwhile is
        // answered with "still writing" and starts nothing.
        ASSERT_TRUE(app().settled()) << app().output();
        app().post(QStringLiteral("/test/reset"), {});
        // The service keeps what it receives only while a test asks.
        app().post(QStringLiteral("/test/record"), {});
        m_noticesBefore = app().notices().size();
    }

    static RunningZorvi& app() { return *s_app; }

    // The notices shown since the test began.
    std::vector<std::string> notices()
    {
        const auto all = app().notices();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(m_noticesBefore, all.size())), all.end()};
    }

    // The dictations the service has seen since the test began.
    std::vector<RunningZorvi::Dictation> dictations() { return app().dictations(); }

    bool startArrives(std::size_t count = 1)
    {
        return waitUntil([&] { return dictations().size() >= count; });
    }

    struct Held {
        Clock::time_point down;
        Clock::time_point up;
        double seconds() const { return std::chrono::duration<double>(up - down).count(); }
    };

    // Talks for about `ms` with the talk key held.
    Held holdTalkKey(int ms)
    {
        Held held;
        held.down = Clock::now();
        hands.press(KeyCode::rightAlt);
        pause(ms);
        held.up = Clock::now();
        hands.release(KeyCode::rightAlt);
        return held;
    }

    std::string whatHappened()
    {
        std::string text = "notices:";
        for (const auto& notice : notices())
            text += " " + notice;
        text += "; received:";
        for (const auto& type : app().receivedTypes())
            text += " " + type;
        // What the program saw of the keys and what it did, most recent last.
        const std::string log = app().output();
        std::size_t from = log.size();
        for (int lines = 0; lines < 30 && from > 0; ++lines)
            from = log.rfind('\n', from - 1);
        return text + "; log:\n" + log.substr(from == std::string::npos ? 0 : from);
    }

    // Long enough for the clipboard's delayed restore to have run.
    static void settle() { pause(1500); }

    PhysicalKeyboard hands;

private:
    static inline std::unique_ptr<RunningZorvi> s_app;
    std::size_t m_noticesBefore {0};
};

class DictatingInto : public DesktopDictationTest, public ::testing::WithParamInterface<Toolkit> { };

// The service hears what the microphone heard, for as long as the key was
// held and the capture's grace after it: the same samples, not just as many.
TEST_P(DictatingInto, HoldingTheTalkKeyTypesTheTranscriptAndKeepsTheClipboard)
{
    const OtherClient::Copy users("the user's own copy");
    TargetField field(GetParam());
    ASSERT_TRUE(field.focused());
    const Speech::Playing speech;
    // The correction window of the previous test's dictation reads the focused
    // field once a second on the main thread and closes once it sees the focus
    // moved; a press during that read waits for it, and the wait would count
    // against the length compared below.
    ASSERT_TRUE(app().correctionWindowsEnded()) << whatHappened();

    const Held held = holdTalkKey(2000);
    const auto dictation = app().answered();
    ASSERT_TRUE(dictation) << whatHappened();
    ASSERT_EQ(dictation->answer, "result") << whatHappened();
    const std::string transcript = "Recording of " + std::to_string(dictation->audioBytes / 32) + " ms.";
    EXPECT_TRUE(field.waitForText(transcript)) << field.text() << "; " << whatHappened();

    const double heardBytes = (held.seconds() + graceSeconds) * 32000;
    EXPECT_LE(static_cast<double>(dictation->audioBytes), heardBytes + lengthToleranceSeconds * 32000)
        << "held " << held.seconds() << " s";
    EXPECT_GE(static_cast<double>(dictation->audioBytes), heardBytes - openingAllowanceSeconds * 32000)
        << "held " << held.seconds() << " s";
    const auto match = Speech::paragraph().locate(app().audio(dictation->id));
    EXPECT_GT(match.receivedRms, 300) << "the speech reached the service";
    EXPECT_LT(match.differenceRms, match.receivedRms / 20)
        << "the service got the spoken samples (offset " << match.offset << ")";

    settle();
    EXPECT_EQ(OtherClient::readClipboard(), "the user's own copy");
    EXPECT_EQ(notices(), std::vector<std::string> {});
}

TEST_P(DictatingInto, TextAfterAWordGetsASpaceAndTheStartCarriesTheFieldsText)
{
    TargetField field(GetParam(), {"--text", "Hello"});
    ASSERT_TRUE(field.focused());
    const Speech::Playing speech;
    pause(300);

    holdTalkKey(800);
    const auto dictation = app().answered();
    ASSERT_TRUE(dictation) << whatHappened();
    const std::string transcript = "Recording of " + std::to_string(dictation->audioBytes / 32) + " ms.";
    EXPECT_TRUE(field.waitForText("Hello " + transcript)) << field.text();

    QJsonObject context;
    for (const QJsonValue connection :
        app().get(QStringLiteral("/test/received"))[QStringLiteral("connections")].toArray())
        for (const QJsonValue frame : connection[QStringLiteral("frames")].toArray())
            if (frame[QStringLiteral("type")] == QStringLiteral("start"))
                context = frame[QStringLiteral("context")].toObject();
    // The read has a budget that a loaded machine can exceed, and a start
    // without the field's text is then what is sent: only a text that is
    // sent must be the field's.
    if (context.contains(QStringLiteral("before"))) {
        EXPECT_EQ(context[QStringLiteral("before")].toString(), QStringLiteral("Hello"));
    }
    EXPECT_EQ(context[QStringLiteral("bundleId")].toString().toStdString(),
        GetParam() == Toolkit::qt ? "org.zorvi.TypingTarget" : "Zorvi-gtk-field");
}

INSTANTIATE_TEST_SUITE_P(Toolkits, DictatingInto, ::testing::Values(Toolkit::qt, Toolkit::gtk), toolkitName);

// The holds of the talk key the program logged, in order, as the key
// events' own stamps measure them: the X server's times of the press and
// the release, which a test process slowed between its two key events does
// not stretch.
std::vector<int> loggedHoldsMs(RunningZorvi& app)
{
    static const std::string line = "shortcut pushToTalk up held ";
    const std::string log = app.output();
    std::vector<int> holds;
    for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
        holds.push_back(std::atoi(log.c_str() + at + line.size()));
    return holds;
}

// The capture opens at the press and ends with the grace after the release,
// as the key events time them, whatever the program's main thread is held up
// by. Here a long page (over 6,000 accessible objects) is in front with the
// focus on a link: the looks at it after a dictation that could not be typed
// there keep the main thread for seconds, past the next press and release.
// The same hold then reaches the service as the same length of audio as into
// an ordinary field.
TEST_F(DesktopDictationTest, AHoldReachesTheServiceAsLongWhileALongPageKeepsTheMainThread)
{
    constexpr int holdMs = 700;
    TargetField field(Toolkit::gtk);
    ASSERT_TRUE(field.focused());
    const Speech::Playing speech;
    ASSERT_TRUE(app().correctionWindowsEnded()) << whatHappened();

    // What one hold of an ordinary field records beyond the hold itself.
    const std::size_t holdsBefore = loggedHoldsMs(app()).size();
    holdTalkKey(holdMs);
    const auto ordinary = app().answered();
    ASSERT_TRUE(ordinary) << whatHappened();
    ASSERT_TRUE(field.waitForText("Recording of " + std::to_string(ordinary->audioBytes / 32) + " ms."))
        << field.text() << "; " << whatHappened();
    ASSERT_TRUE(app().settled()) << whatHappened();

    // The same with a long page in front, the focus on one of its links,
    // after a first dictation there has set the looks at it going.
    TargetField page(Toolkit::page, {QStringLiteral("--paragraphs"), QStringLiteral("3000")});
    ASSERT_TRUE(page.focused());
    ASSERT_TRUE(page.moveFocusTo("link"));
    holdTalkKey(holdMs);
    ASSERT_TRUE(waitUntil([&] {
        const auto all = dictations();
        return all.size() >= 2 && all[1].answeredAt;
    })) << whatHappened();
    ASSERT_TRUE(app().settled()) << whatHappened();
    pause(900);
    holdTalkKey(holdMs);
    std::optional<RunningZorvi::Dictation> stalled;
    ASSERT_TRUE(waitUntil([&] {
        const auto all = dictations();
        if (all.size() >= 3 && all[2].answeredAt)
            stalled = all[2];
        return stalled.has_value();
    })) << whatHappened();
    ASSERT_EQ(stalled->answer, "result") << whatHappened();

    // Compared beyond each hold as the key events define it, not as this
    // test's clock saw it: on a loaded machine the two differ by hundreds of ms.
    const std::vector<int> holds = loggedHoldsMs(app());
    ASSERT_EQ(holds.size(), holdsBefore + 3) << whatHappened();
    const int ordinaryHeld = holds[holdsBefore];
    const int stalledHeld = holds[holdsBefore + 2];
    const double ordinaryBeyond = static_cast<double>(ordinary->audioBytes) / 32 - ordinaryHeld;
    const double stalledBeyond = static_cast<double>(stalled->audioBytes) / 32 - stalledHeld;
    EXPECT_NEAR(stalledBeyond, ordinaryBeyond, 30)
        << "ordinary " << ordinary->audioBytes / 32 << " ms for " << ordinaryHeld << " ms held, stalled "
        << stalled->audioBytes / 32 << " ms for " << stalledHeld << " ms held; " << whatHappened();
    EXPECT_TRUE(app().settled()) << whatHappened();
}

TEST_F(DesktopDictationTest, TalkKeyPlusRightCtrlGoesHandsFreeUntilTheTalkKeyAgain)
{
    TargetField field(Toolkit::qt);
    ASSERT_TRUE(field.focused());
    const Speech::Playing speech;
    pause(300);

    hands.press(KeyCode::rightAlt);
    ASSERT_TRUE(startArrives()) << whatHappened();
    hands.tap(KeyCode::rightCtrl);
    hands.release(KeyCode::rightAlt);
    pause(1000);
    EXPECT_THAT(app().receivedTypes(), ElementsAre("start"))
        << "released, yet still listening hands-free; " << whatHappened();

    hands.tap(KeyCode::rightAlt);
    const auto dictation = app().answered();
    ASSERT_TRUE(dictation) << whatHappened();
    const std::string transcript = "Recording of " + std::to_string(dictation->audioBytes / 32) + " ms.";
    EXPECT_GE(transcribedMs(transcript), 800);
    // The chord's keys reached the field too, and typed nothing there.
    EXPECT_TRUE(field.waitForText(transcript)) << field.text();
}

// A desktop's own key binding runs a later start at the press and at the
// release: the running program talks between them, and a repeated press
// while talking is no new one.
TEST_F(DesktopDictationTest, ADesktopKeyBindingsTalkActionsDictateAsTheHeldShortcutDoes)
{
    TargetField field(Toolkit::qt);
    ASSERT_TRUE(field.focused());
    const Speech::Playing speech;
    pause(300);

    ASSERT_TRUE(RunningZorvi::hand({QStringLiteral("--action=talk-down")}));
    ASSERT_TRUE(startArrives()) << whatHappened();
    ASSERT_TRUE(RunningZorvi::hand({QStringLiteral("--action=talk-down")}));
    pause(1000);
    ASSERT_TRUE(RunningZorvi::hand({QStringLiteral("--action=talk-up")}));
    const auto dictation = app().answered();
    ASSERT_TRUE(dictation) << whatHappened();
    const std::string transcript = "Recording of " + std::to_string(dictation->audioBytes / 32) + " ms.";
    EXPECT_GE(transcribedMs(transcript), 800);
    EXPECT_TRUE(field.waitForText(transcript)) << field.text() << "; " << whatHappened();
    EXPECT_EQ(dictations().size(), 1u) << "the repeated press started nothing";
}

TEST_F(DesktopDictationTest, EscapeWhileTalkingTypesNothingAndTellsTheService)
{
    TargetField field(Toolkit::qt);
    ASSERT_TRUE(field.focused());
    const Speech::Playing speech;
    pause(300);

    hands.press(KeyCode::rightAlt);
    ASSERT_TRUE(startArrives()) << whatHappened();
    pause(600);
    hands.tap(KeyCode::escape);
    pause(300);
    hands.release(KeyCode::rightAlt);

    EXPECT_TRUE(waitUntil([&] {
        return app().receivedTypes() == std::vector<std::string> {"start", "cancel"};
    })) << "the service saw a start and its cancel, and no stop: "
        << whatHappened();
    settle();
    EXPECT_EQ(field.text(), "");
    EXPECT_FALSE(app().answered(0));
}

TEST_F(DesktopDictationTest, APasswordFieldGetsNothingAndThePasswordNotice)
{
    const OtherClient::Copy users("kept");
    TargetField field(Toolkit::qt, {"--password"});
    ASSERT_TRUE(field.focused());
    const Speech::Playing speech;
    pause(300);

    holdTalkKey(800);
    ASSERT_TRUE(app().answered()) << whatHappened();
    EXPECT_TRUE(waitUntil([&] { return !notices().empty(); }));
    EXPECT_THAT(notices(), ElementsAre("passwordField"));
    settle();
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(OtherClient::readClipboard(), "kept");
}

// The service dies while the user talks; the supervisor starts it again and
// the socket finds it. The new service knows no such dictation, so the
// recording is kept as failed; pasting the last dictation sends it again.
TEST_F(DesktopDictationTest, AServiceKilledMidDictationLosesNothing)
{
    TargetField field(Toolkit::qt);
    ASSERT_TRUE(field.focused());
    const auto first = app().serverProcessId();
    ASSERT_TRUE(first);
    const Speech::Playing speech;
    pause(300);

    // Recordings shorter than five seconds are not offered for a retry.
    const auto pressed = Clock::now();
    hands.press(KeyCode::rightAlt);
    ASSERT_TRUE(startArrives()) << whatHappened();
    pause(2500);
    ASSERT_EQ(::kill(static_cast<pid_t>(*first), SIGKILL), 0);
    ASSERT_TRUE(waitUntil([&] {
        const auto restarted = app().serverProcessId();
        return restarted && *restarted != *first
            && app().get(QStringLiteral("/test/received"))[QStringLiteral("open")].toInt() > 0;
    })) << "the supervisor restarted the service and the socket found it: "
        << app().output();
    // The new service keeps nothing until asked.
    app().post(QStringLiteral("/test/record"), {});
    const auto heldSoFar = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - pressed);
    pause(std::max(500, 6000 - static_cast<int>(heldSoFar.count())));
    hands.release(KeyCode::rightAlt);

    ASSERT_TRUE(waitUntil([&] { return !notices().empty(); }, 40000)) << whatHappened();
    // Which notice tells of the loss depends on when the stop meets the new
    // socket: a closed connection, or a service that never answers it.
    EXPECT_THAT(notices().back(), AnyOf("couldntTranscribe", "server", "serverNotResponding")) << whatHappened();
    settle();
    EXPECT_EQ(field.text(), "");

    // Paste the last dictation: Ctrl+Super+V.
    hands.press(KeyCode::leftCtrl);
    hands.press(KeyCode::leftMeta);
    hands.tap(KeyCode::v);
    hands.release(KeyCode::leftMeta);
    hands.release(KeyCode::leftCtrl);
    const auto resent = app().answered();
    ASSERT_TRUE(resent) << whatHappened();
    ASSERT_EQ(resent->answer, "result");
    EXPECT_GE(resent->audioBytes / 32, 5000) << "the whole recording was sent again";
    const std::string transcript = "Recording of " + std::to_string(resent->audioBytes / 32) + " ms.";
    EXPECT_TRUE(field.waitForText(transcript)) << field.text() << "; " << whatHappened();
}

// Zorvi's own windows are never pasted into: Home's search field, focused,
// takes a dictation as typed, after the word before its cursor, and the last
// transcript pasted again in place of its selection; the user's clipboard
// stays. Left last in the suite: the main window stays open.
TEST_F(DesktopDictationTest, ZorvisOwnSearchFieldTakesADictationAsTypedAndTheClipboardStays)
{
    const OtherClient::Copy users("the user's own copy");
    ASSERT_TRUE(RunningZorvi::hand({QStringLiteral("--action=open-zorvi")})) << app().output();
    const AppTree tree(app().processId());
    const auto search = tree.find("Search your dictations", 60000, "text");
    ASSERT_TRUE(search) << AccessibleButton::describe(static_cast<pid_t>(app().processId())).toStdString();
    ASSERT_TRUE(waitUntil([&] {
        if (!search->focused())
            search->focus();
        return search->focused();
    })) << "the search field never got the keyboard; "
        << app().output();
    // The cursor stands after the text set.
    ASSERT_TRUE(search->setText("notes"));
    const Speech::Playing speech;
    pause(300);

    holdTalkKey(800);
    const auto dictation = app().answered();
    ASSERT_TRUE(dictation) << whatHappened();
    ASSERT_EQ(dictation->answer, "result") << whatHappened();
    const std::string transcript = "Recording of " + std::to_string(dictation->audioBytes / 32) + " ms.";
    EXPECT_TRUE(waitUntil([&] { return search->text() == "notes " + transcript; }))
        << search->text() << "; " << whatHappened();
    ASSERT_TRUE(app().settled()) << app().output();
    settle();
    EXPECT_EQ(notices(), std::vector<std::string> {}) << whatHappened();
    EXPECT_EQ(OtherClient::readClipboard(), "the user's own copy");

    // Paste the last dictation (Ctrl+Super+V) over the field's first word.
    ASSERT_TRUE(search->select(0, 5));
    hands.press(KeyCode::leftCtrl);
    hands.press(KeyCode::leftMeta);
    hands.tap(KeyCode::v);
    hands.release(KeyCode::leftMeta);
    hands.release(KeyCode::leftCtrl);
    EXPECT_TRUE(waitUntil([&] { return search->text() == transcript + " " + transcript; }))
        << search->text() << "; " << whatHappened();
    settle();
    EXPECT_EQ(notices(), std::vector<std::string> {}) << whatHappened();
    EXPECT_EQ(OtherClient::readClipboard(), "the user's own copy");
}

// The history as the program keeps it: encrypted in its data folder with the
// key in the keyring, found again by the next run, and read back here
// through the history store over the same folder and key.
class HistoryAcrossRestarts : public ::testing::Test { };

TEST_F(HistoryAcrossRestarts, EveryDeliveredDictationIsKeptEncryptedAndSurvivesARestart)
{
    PhysicalKeyboard hands;
    ASSERT_TRUE(hands.ready());
    TargetField field(Toolkit::gtk);
    ASSERT_TRUE(field.focused());
    const Speech::Playing speech;
    std::vector<std::string> transcripts;
    for (int run = 0; run < 2; ++run) {
        RunningZorvi app;
        ASSERT_TRUE(app.ready()) << app.output();
        app.post(QStringLiteral("/test/record"), {});
        app.post(QStringLiteral("/test/answers"),
            {{QStringLiteral("answers"), QJsonArray {QStringLiteral("Run %1 was kept.").arg(run + 1)}}});
        hands.press(KeyCode::rightAlt);
        pause(900);
        hands.release(KeyCode::rightAlt);
        const std::string transcript = "Run " + std::to_string(run + 1) + " was kept.";
        const std::string typed = run == 0 ? transcript : transcripts.front() + " " + transcript;
        ASSERT_TRUE(field.waitForText(typed, 20000)) << field.text() << "; " << app.output();
        transcripts.push_back(transcript);
        // The recording is encoded on its own queue before it is written; the end of the program waits for it.
        pause(1500);
        ASSERT_TRUE(app.terminate()) << app.output();
    }

    const QString folder = QDir(RunningZorvi::supportDir()).filePath(QStringLiteral("history"));
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("was kept")) << name.toStdString() << " is not sealed";
    }

    // The store over the program's folder and the keyring's key, its file work done in place.
    HistoryStore store = programHistory();
    store.start();
    std::vector<std::string> kept;
    for (const HistoryEntry& entry : store.list(std::nullopt, 100, std::nullopt)) {
        kept.push_back(entry.final);
        if (entry.final.ends_with("was kept.")) {
            EXPECT_EQ(entry.appName, "Zorvi-gtk-field");
            EXPECT_TRUE(entry.hasAAC()) << "the recording is kept as AAC";
            EXPECT_TRUE(store.audio(entry.id)) << entry.id;
        }
    }
    for (const std::string& transcript : transcripts)
        EXPECT_THAT(kept, Contains(transcript));
}

// Named pipes planted at the metrics log and at the history's deletions
// file: the program must neither wait on them nor write into them. Before,
// the first dictation was typed, then the main loop stopped in the metrics
// log's open and even SIGTERM went unheard.
class PlantedPipes : public ::testing::Test {
protected:
    static QString logsDir()
    {
        const QString state = qEnvironmentVariable("XDG_STATE_HOME");
        const QString home = state.isEmpty() ? QDir::home().filePath(QStringLiteral(".local/state")) : state;
        return QDir(home).filePath(QStringLiteral("Zorvi/Logs"));
    }
    static void plant(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::remove(path);
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
    }
    static bool isPipe(const QString& path)
    {
        struct stat info { };
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
    }
};

TEST_F(PlantedPipes, DictationsGoOnAndTheProgramStillEndsWhenAsked)
{
    const QString metrics = QDir(logsDir()).filePath(QStringLiteral("metrics.jsonl"));
    const QString deletions = QDir(RunningZorvi::supportDir()).filePath(QStringLiteral("history-deletes.json"));
    plant(metrics);
    plant(deletions);
    PhysicalKeyboard hands;
    ASSERT_TRUE(hands.ready());
    TargetField field(Toolkit::gtk);
    ASSERT_TRUE(field.focused());
    const Speech::Playing speech;
    {
        RunningZorvi app;
        ASSERT_TRUE(app.ready()) << app.output();
        app.post(QStringLiteral("/test/answers"),
            {{QStringLiteral("answers"), QJsonArray {QStringLiteral("First one."), QStringLiteral("Second one.")}}});
        for (const std::string typed : {"First one.", "First one. Second one."}) {
            hands.press(KeyCode::rightAlt);
            pause(900);
            hands.release(KeyCode::rightAlt);
            ASSERT_TRUE(field.waitForText(typed, 20000)) << field.text() << "; " << app.output();
            pause(1500);
        }
        EXPECT_TRUE(app.terminate()) << app.output();
    }
    EXPECT_TRUE(isPipe(metrics)) << "the metrics log was replaced or followed";
    QFile::remove(metrics);
    QFile::remove(deletions);
}

// The history as a user finds it again: dictate into a field, open the home
// page from the desktop's "Open Zorvi" action, find the dictation among the
// rows, copy it with Return, delete it through its menu and the sheet, and it
// stays gone after a restart.
class HomePageOnDesktop : public ::testing::Test { };

TEST_F(HomePageOnDesktop, ADictationIsFoundCopiedAndDeletedForGood)
{
    PhysicalKeyboard hands;
    ASSERT_TRUE(hands.ready());
    const std::string transcript = "Find this one in the history.";
    {
        TargetField field(Toolkit::gtk);
        ASSERT_TRUE(field.focused());
        const Speech::Playing speech;
        RunningZorvi app;
        ASSERT_TRUE(app.ready()) << app.output();
        app.post(QStringLiteral("/test/answers"),
            {{QStringLiteral("answers"), QJsonArray {QString::fromStdString(transcript)}}});
        hands.press(KeyCode::rightAlt);
        pause(900);
        hands.release(KeyCode::rightAlt);
        ASSERT_TRUE(field.waitForText(transcript, 20000)) << field.text() << "; " << app.output();
        pause(1500);

        ASSERT_TRUE(RunningZorvi::hand({QStringLiteral("--action=open-zorvi")}));
        const AppTree tree(app.processId());
        const auto row = tree.find(transcript, 60000);
        ASSERT_TRUE(row) << "no history row with the transcript; " << app.output();

        // Return on the focused row copies it.
        {
            const OtherClient::Copy before("something else");
            ASSERT_TRUE(row->focus());
            pause(300);
            hands.tap(KeyCode::enter);
            EXPECT_TRUE(waitUntil([&] { return OtherClient::readClipboard() == transcript; }))
                << OtherClient::readClipboard();
        }

        const auto more = row->find("More");
        ASSERT_TRUE(more) << "the row's menu button";
        ASSERT_TRUE(more->act("Press"));
        // The menu has the keyboard: Up from the top reaches its last entry, "Delete transcript".
        pause(700);
        constexpr int keyUp = 103; // KEY_UP
        hands.tap(keyUp);
        pause(200);
        hands.tap(KeyCode::enter);
        const auto yes = tree.find("Yes, delete it");
        ASSERT_TRUE(yes) << "the confirmation sheet";
        ASSERT_TRUE(yes->act("Press"));
        EXPECT_TRUE(tree.gone(transcript)) << "the row is gone from the page";
        pause(500);
        ASSERT_TRUE(app.terminate()) << app.output();
    }

    RunningZorvi again;
    ASSERT_TRUE(again.ready()) << again.output();
    ASSERT_TRUE(RunningZorvi::hand({QStringLiteral("--action=open-zorvi")}));
    const AppTree tree(again.processId());
    ASSERT_TRUE(tree.find("Search your dictations", 60000)) << "the home page shows";
    pause(1000);
    EXPECT_FALSE(tree.find(transcript, 1000)) << "deleted for good";
    ASSERT_TRUE(again.terminate()) << again.output();

    HistoryStore store = programHistory();
    store.start();
    for (const HistoryEntry& entry : store.list(std::nullopt, 100, std::nullopt))
        EXPECT_NE(entry.final, transcript) << "still in the store";
}

} // namespace
} // namespace zorvi::test
