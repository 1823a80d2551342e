/*
 * Drives HomeHistoryModel through its public calls and checks what reaches the player, clipboard,
 * save, codec and service fakes. The fixture joins the model to a HistoryStore over an in-memory
 * backend and hands it a clock, a timer and a background queue that the test controls. A typical
 * test writes an entry to the backend, calls appeared() so the model loads it, looks up the row by
 * id, acts on it, and then reads the players' log, the toasts or the timer count. Late answers are
 * staged by holding callbacks in background, mainJobs or HeldReads until the test runs them.
 */
#include "HomeHistory/HomeHistoryModel.h"

#include "History/HistoryFeed.h"
#include "History/HistoryReadPort.h"
#include "HistoryStore/HistoryStore.h"
#include "HistoryStore/InlineHistoryQueue.h"
#include "HomeHistory/HistoryAudioPlayer.h"
#include "HomeHistory/HistoryMediaPorts.h"
#include "Ports/AudioEncoderPort.h"
#include "Profile/ProfileView.h"
#include "Shortcuts/ShortcutSet.h"
#include "TestSupport/HistoryEntries.h"
#include "Twins/InMemoryDefaults.h"
#include "Twins/InMemoryHistoryBackend.h"

#include <gmock/gmock.h>

#include <deque>

namespace zorvi {
namespace {

using fixtures::historyEntryWithAudio;
using std::chrono::seconds;
using testing::ElementsAre;

Bytes bytesOf(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// A player whose clock the test moves.
class FakePlayer final : public HistoryAudioPlayer {
public:
    // The log belongs to FakePlayers and is held by reference, so lines from successive players
    // form one ordered record. FakePlayers must therefore outlive each player it hands out.
    explicit FakePlayer(Bytes audio, std::vector<std::string>& log)
        : data(std::move(audio))
        , m_log(log)
    { }

    // A fixed length of ten seconds keeps the sums easy: a time of 3.5 is the fraction 0.35.
    double duration() const override { return 10.0; }
    double currentTime() const override { return time; }
    void setCurrentTime(double seconds) override
    {
        time = seconds;
        // std::to_string writes six decimals, and the first four characters are kept: 3.5 becomes
        // "3.500000" and is logged as "seek 3.50".
        m_log.push_back("seek " + std::to_string(seconds).substr(0, 4));
    }
    bool isPlaying() const override { return playing; }
    void play() override
    {
        playing = true;
        m_log.push_back("play");
    }
    void pause() override
    {
        playing = false;
        m_log.push_back("pause");
    }
    // Differs from pause() only in the word logged, which lets a test tell whether the model kept
    // a player or let go of it.
    void stop() override
    {
        playing = false;
        m_log.push_back("stop");
    }

    Bytes data;
    double time {0};
    bool playing {false};

private:
    std::vector<std::string>& m_log;
};

class FakePlayers final : public HistoryPlayerPort {
public:
    void load(const Bytes& audio, Loaded completion) override
    {
        // This one content stands for audio that cannot be opened. The answer is a null player,
        // nothing is logged, and last keeps its earlier value.
        if (audio == bytesOf("unplayable")) {
            completion(nullptr);
            return;
        }
        auto player = std::make_unique<FakePlayer>(audio, log);
        // Ownership goes to the completion below, so this raw pointer is good only while the model
        // still holds that player.
        last = player.get();
        // Logged before the completion runs, because the model seeks and plays inside it; the
        // other way round, "load" would come after "play".
        log.push_back("load " + std::string(audio.begin(), audio.end()));
        completion(std::move(player));
    }

    FakePlayer* last {nullptr};
    std::vector<std::string> log;
};

class FakeClipboard final : public TranscriptClipboardPort {
public:
    void write(const TranscriptForms& forms) override { written.push_back(forms); }
    std::vector<TranscriptForms> written;
};

class FakeSaver final : public AudioSavePort {
public:
    void save(const AudioSaveRequest& request, std::function<void(AudioSaveOutcome)> completion) override
    {
        requests.push_back(request);
        // Answers before save() returns, so a test must set outcome before it calls
        // extractAudio().
        completion(outcome);
    }
    AudioSaveOutcome outcome {AudioSaveOutcome::saved};
    std::vector<AudioSaveRequest> requests;
};

// "RIFF" and the PCM for WAV; decoding and encoding answer what the test says.
class FakeCodec final : public HistoryAudioCodecPort {
public:
    // Empty unless a test sets decoded, which means decoding fails by default.
    std::optional<Bytes> pcm16kMono(const Bytes&) override { return decoded; }
    // Empty bytes mean that the encoder gave nothing, and this is the default. The model then
    // falls back to wav().
    Bytes encodeM4A(const Bytes&) override { return encoded; }
    Bytes wav(const Bytes& pcm) override
    {
        Bytes wav = bytesOf("RIFF");
        wav.insert(wav.end(), pcm.begin(), pcm.end());
        return wav;
    }
    std::optional<Bytes> decoded {};
    Bytes encoded {};
};

// The service's audio arrives when the test says.
class HeldReads final : public HistoryReadPort {
public:
    void list(const std::string&, std::int64_t,
        std::function<void(HistoryApiResult, std::optional<ServerHistoryPage>)> completion) override
    {
        // The list is answered within the call, unlike the audio below, so a page's rows are there
        // once appeared() returns.
        completion(HistoryApiResult::ok, page);
    }
    void audio(const std::string&, std::function<void(HistoryApiResult, std::optional<Bytes>)> completion) override
    {
        // Requests stay in the deque after they are answered: front() is the oldest and back() the
        // newest. Its size also tells how many times the model asked.
        audios.push_back(std::move(completion));
    }
    void report(const std::string&, std::function<void(HistoryApiResult)> completion) override
    {
        completion(reportResult);
    }

    ServerHistoryPage page {};
    std::deque<std::function<void(HistoryApiResult, std::optional<Bytes>)>> audios;
    HistoryApiResult reportResult {HistoryApiResult::ok};
};

// Fills the store's encoder slot with empty results. The tests write their entries straight to the
// backend, so they don't depend on what it returns.
class NoEncoder final : public AudioEncoderPort {
public:
    Bytes encodeAAC(const Bytes&) override { return {}; }
};

class HomeHistoryModelTest : public testing::Test {
protected:
    HomeHistoryModelTest()
    {
        // The members, the model among them, are built before this body runs. The store is started
        // before the model gets it.
        store->start();
        model->setStore(store);
        model->setShowToast([this](const std::string& title, const std::optional<std::string>& hint,
                                const std::vector<std::string>& keys) {
            // Flattens a toast to one string, such as "title | hint | keys", so that one
            // comparison covers the title and whether a hint and keys came with it.
            toasts.push_back(title + (hint ? " | " + *hint : "") + (keys.empty() ? "" : " | keys"));
        });
        model->setOnResend(
            [this](const RetryTarget& target, const AppContext& context) { resent.emplace_back(target, context); });
    }

    // Copies the shared fakes into the model and captures this for the rest, so the fixture must
    // outlive the model and the fakes must exist before this runs.
    std::unique_ptr<HomeHistoryModel> makeModel()
    {
        return std::make_unique<HomeHistoryModel>(HomeHistoryModel::Collaborators {
            .now = [this] { return clock; },
            .checklistMemory = GettingStartedMemory::inDefaults(defaults),
            .players = players,
            .clipboard = clipboard,
            .saving = saver,
            .codec = codec,
            .background = [this](std::function<void()> work) { background.push_back(std::move(work)); },
            .repeat =
                [this](Seconds interval, std::function<void()> tick) {
                    // The returned function is the cancel handle. It lowers the count but leaves
                    // ticker set, so timersRunning is what shows whether the model stopped its
                    // timer.
                    timerInterval = interval;
                    ticker = std::move(tick);
                    ++timersRunning;
                    return std::function<void()>([this] { --timersRunning; });
                },
        });
    }

    void add(HistoryEntry entry, std::optional<Bytes> audio)
    {
        // Written past the store, which sends no change notice, so appeared() has to be called for
        // the model to load the entry. With holdMain off, the row can be looked up as soon as
        // add() returns.
        backend->write(entry, audio);
        model->appeared();
    }

    HistoryRow row(const std::string& id) const
    {
        // Returns a copy, which stays usable after the model has deleted the row.
        for (const HistoryRow& candidate : model->list(clock, false).all) {
            if (candidate.id == id)
                return candidate;
        }
        // ADD_FAILURE marks the test as failed but lets it go on, so an empty row is returned to
        // keep the caller running.
        ADD_FAILURE() << "no row " << id;
        return {};
    }

    void runBackground()
    {
        // The jobs are moved out first, so a job that queues more work does not change the vector
        // being looped over. Such new work waits for the next call.
        auto jobs = std::move(background);
        background.clear();
        for (auto& job : jobs)
            job();
    }

    // Stands still unless a test moves it. Entries are placed relative to it, so "clock -
    // seconds(60)" is an entry one minute older.
    TimePoint clock {fixtures::historyEpoch()};
    std::optional<LocalStorageMode> mode {LocalStorageMode::store};
    std::vector<std::function<void()>> mainJobs;
    // While true, what the store sends to the main thread collects in mainJobs, and the test
    // decides when, or whether, a load is delivered.
    bool holdMain {false};
    std::shared_ptr<InMemoryHistoryBackend> backend {std::make_shared<InMemoryHistoryBackend>()};
    std::shared_ptr<HistoryStore> store {std::make_shared<HistoryStore>(HistoryStore::Collaborators {
        .backend = backend,
        .mode = [this] { return mode; },
        .now = [this] { return clock; },
        .encoder = std::make_shared<NoEncoder>(),
        .io = std::make_shared<InlineHistoryQueue>(),
        .encodeQueue = std::make_shared<InlineHistoryQueue>(),
        .onMain =
            [this](std::function<void()> work) {
                if (holdMain)
                    mainJobs.push_back(std::move(work));
                else
                    work();
            },
    })};
    std::shared_ptr<InMemoryDefaults> defaults {std::make_shared<InMemoryDefaults>()};
    std::shared_ptr<FakePlayers> players {std::make_shared<FakePlayers>()};
    std::shared_ptr<FakeClipboard> clipboard {std::make_shared<FakeClipboard>()};
    std::shared_ptr<FakeSaver> saver {std::make_shared<FakeSaver>()};
    std::shared_ptr<FakeCodec> codec {std::make_shared<FakeCodec>()};
    std::vector<std::function<void()>> background;
    Seconds timerInterval {0};
    std::function<void()> ticker;
    int timersRunning {0};
    std::vector<std::string> toasts;
    std::vector<std::pair<RetryTarget, AppContext>> resent;
    // Must stay the last member. makeModel() reads the fakes declared above, and members are
    // destroyed in reverse order, so the model goes before the things it calls.
    std::unique_ptr<HomeHistoryModel> model {makeModel()};
};

TEST_F(HomeHistoryModelTest, PlaysPausesAndResumesWhereTheRowStopped)
{
    add(historyEntryWithAudio("A", ".m4a"), bytesOf("m4a-of-A"));
    add(historyEntryWithAudio("B", ".pcm", clock - seconds(60)), bytesOf("pcm-of-B"));

    model->togglePlay(row("A"), Lang::en);
    EXPECT_EQ(model->playback().playing, "A");
    // The seek comes before play, even for a row with no stored position, so no sound is heard
    // from the wrong place.
    EXPECT_THAT(players->log, ElementsAre("load m4a-of-A", "seek 0.00", "play"));
    EXPECT_EQ(timerInterval, Seconds(0.1));
    EXPECT_EQ(timersRunning, 1);

    // Moving the player's clock alone changes nothing in the model; the tick reads the time and
    // stores it as the row's position.
    players->last->time = 3.5;
    ticker();
    EXPECT_EQ(model->playback().position("A"), 3.5);
    EXPECT_EQ(model->playback().fraction("A"), 0.35);

    players->log.clear();
    model->togglePlay(row("A"), Lang::en);
    EXPECT_EQ(model->playback().playing, std::nullopt);
    EXPECT_THAT(players->log, ElementsAre("pause"));
    EXPECT_EQ(timersRunning, 0);

    players->log.clear();
    model->togglePlay(row("A"), Lang::en);
    // Resuming does not reuse the paused player. It is stopped, the audio is loaded again, and the
    // new player is moved to the stored 3.5 seconds.
    EXPECT_THAT(players->log, ElementsAre("stop", "load m4a-of-A", "seek 3.50", "play")) << "resumes where it paused";

    // Another row: A stops and keeps its place, B's raw PCM plays as WAV from its start.
    players->log.clear();
    model->togglePlay(row("B"), Lang::en);
    EXPECT_EQ(model->playback().playing, "B");
    EXPECT_THAT(players->log, ElementsAre("stop", "load RIFFpcm-of-B", "seek 0.00", "play"));
    // Positions are kept by row id, so starting B at zero leaves A's 3.5 in place for later.
    EXPECT_EQ(model->playback().position("A"), 3.5);
    EXPECT_EQ(timersRunning, 1);
    EXPECT_TRUE(toasts.empty());
}

TEST_F(HomeHistoryModelTest, APositionAtTheEndStartsJustBeforeItAndTheEndRewindsTheRow)
{
    add(historyEntryWithAudio("A", ".m4a"), bytesOf("m4a"));
    model->togglePlay(row("A"), Lang::en);
    // Puts the stored position exactly at the ten-second duration while the player still reports
    // that it is playing, so the tick does not take it as finished.
    players->last->time = 10.0;
    ticker();
    model->togglePlay(row("A"), Lang::en);
    players->log.clear();
    model->togglePlay(row("A"), Lang::en);
    // Starting at 10.0 would leave nothing to play, so the start is held 0.05 seconds before the
    // end: 10.0 - 0.05 = 9.95.
    EXPECT_THAT(players->log, ElementsAre("stop", "load m4a", "seek 9.95", "play"));

    // Played to its end: back to the start, nothing plays, the timer stops.
    players->last->playing = false;
    // The player stopped by itself, without pause(), and the tick takes that as the end. Its clock
    // still reads 9.95, so the 0.0 below comes from the model rewinding the row.
    ticker();
    EXPECT_EQ(model->playback().playing, std::nullopt);
    EXPECT_EQ(model->playback().position("A"), 0.0);
    EXPECT_EQ(timersRunning, 0);
}

TEST_F(HomeHistoryModelTest, AudioThatCannotBeHadIsToldAndNotMarkedAsPlaying)
{
    // Two ways to have no sound: "silent" has no stored audio at all, while "broken" has bytes
    // that the player refuses. Both must end in the same toast, with no row marked and no timer
    // left running.
    add(fixtures::historyEntry("silent"), std::nullopt);
    add(historyEntryWithAudio("broken", ".m4a"), bytesOf("unplayable"));
    for (const char* id : {"silent", "broken"}) {
        SCOPED_TRACE(id);
        toasts.clear();
        model->togglePlay(row(id), Lang::en);
        EXPECT_EQ(model->playback().playing, std::nullopt);
        EXPECT_THAT(toasts, ElementsAre("This audio isn't available anymore."));
        EXPECT_EQ(timersRunning, 0);
    }
}

TEST_F(HomeHistoryModelTest, ServiceAudioThatArrivesAfterTheUserMovedOnDoesNotPlay)
{
    auto reads = std::make_shared<HeldReads>();
    ServerHistoryRow server;
    server.id = "S1";
    server.createdAt = clock - seconds(5);
    server.final = "from the phone";
    server.hasAudio = true;
    reads->page.rows = {server};
    auto feed = std::make_shared<HistoryFeed>(HistoryFeed::Collaborators {
        .api = reads,
        .deviceId = "device-1",
        .cloudStorageOn = [] { return true; },
        .mode = [this] { return mode; },
    });
    // The feed has to be set before appeared(), which is the call that asks it for the page.
    model->setFeed(feed);
    model->appeared();
    EXPECT_EQ(model->serverRevision(), 1);

    model->togglePlay(row("S1"), Lang::en);
    // The second press comes while the audio is still awaited and takes the first one back. It
    // sends no request of its own, hence the single entry in audios.
    model->togglePlay(row("S1"), Lang::en);
    ASSERT_EQ(reads->audios.size(), 1U);
    reads->audios.front()(HistoryApiResult::ok, bytesOf("m4a-from-service"));
    EXPECT_TRUE(players->log.empty());
    EXPECT_EQ(model->playback().playing, std::nullopt);

    model->togglePlay(row("S1"), Lang::en);
    // The first request is still at the front, already answered, so the newest one is taken from
    // the back.
    reads->audios.back()(HistoryApiResult::ok, bytesOf("m4a-from-service"));
    EXPECT_THAT(players->log, ElementsAre("load m4a-from-service", "seek 0.00", "play"));

    // Deleted while its audio is on the way: the audio never plays for a row that is gone.
    model->togglePlay(row("S1"), Lang::en);
    players->log.clear();
    // The press before this one paused the row. This one starts it again and leaves a request
    // open, so the delete below falls between the request and its answer.
    model->togglePlay(row("S1"), Lang::en);
    // Taken before the delete, since row() would report a failure once the row is gone.
    const HistoryRow pending = row("S1");
    model->deleteRow(pending, Lang::en);
    EXPECT_EQ(model->playback().playing, std::nullopt);
    reads->audios.back()(HistoryApiResult::ok, bytesOf("m4a-from-service"));
    EXPECT_THAT(players->log, ElementsAre("stop", "stop")) << "nothing loaded";
}

TEST_F(HomeHistoryModelTest, DeletingStopsThePlayingRowFirstAndSaysSo)
{
    add(historyEntryWithAudio("A", ".m4a"), bytesOf("m4a"));
    add(historyEntryWithAudio("B", ".m4a", clock - seconds(1)), bytesOf("m4a"));
    model->togglePlay(row("A"), Lang::en);
    const HistoryRow playing = row("A");
    players->log.clear();

    model->deleteRow(playing, Lang::en);
    // A single "stop" and no "pause": deleting ends the player outright instead of keeping it for
    // a resume.
    EXPECT_THAT(players->log, ElementsAre("stop"));
    EXPECT_EQ(model->playback().playing, std::nullopt);
    EXPECT_EQ(timersRunning, 0);
    EXPECT_FALSE(backend->entries().contains("A"));
    EXPECT_EQ(model->entries().size(), 1U);
    // The revision moves on a delete even though no feed is set here.
    EXPECT_EQ(model->serverRevision(), 1);
    EXPECT_THAT(toasts, ElementsAre("Transcript deleted"));

    model->togglePlay(row("B"), Lang::en);
    players->log.clear();
    model->deleteAll(Lang::ar);
    EXPECT_THAT(players->log, ElementsAre("stop"));
    EXPECT_EQ(model->playback().playing, std::nullopt);
    EXPECT_TRUE(backend->entries().empty());
    EXPECT_TRUE(model->entries().empty());
    EXPECT_EQ(toasts.size(), 2U);
    // The Arabic wording is not spelled out; it is enough that the toast differs from the English
    // one.
    EXPECT_NE(toasts.back(), "All transcripts deleted") << "in the language asked for";
}

TEST_F(HomeHistoryModelTest, ASignOutDropsAnEntriesLoadStillOnItsWay)
{
    // add() is avoided here because it would load the entry at once. Holding the main thread
    // before appeared() leaves exactly one answer waiting.
    backend->write(fixtures::historyEntry("A"), std::nullopt);
    holdMain = true;
    model->appeared();
    ASSERT_EQ(mainJobs.size(), 1U);
    model->setQuery("text");
    model->signedOut();
    // The answer arrives after the sign-out. Entry A is still in the backend, so the empty list
    // shows that the model refused the late result.
    for (auto& job : mainJobs)
        job();
    EXPECT_TRUE(model->entries().empty());
    EXPECT_EQ(model->query(), "");
    EXPECT_EQ(model->list(clock, false).state, HistoryListState::empty);

    // A load started after the sign-out lands.
    mainJobs.clear();
    // holdMain is still on, so this load waits in mainJobs too. It is accepted because it began
    // after the sign-out, though the stored entry is the same.
    model->appeared();
    for (auto& job : mainJobs)
        job();
    EXPECT_EQ(model->entries().size(), 1U);
}

TEST_F(HomeHistoryModelTest, TheStoreChangingReloadsOnlyWhileThePageShows)
{
    bool showing = false;
    // The function is asked again at each change, so flipping the captured flag is enough to
    // switch reloading on.
    model->setIsShowing([&] { return showing; });
    backend->write(fixtures::historyEntry("A"), std::nullopt);
    model->historyChanged();
    EXPECT_TRUE(model->entries().empty());
    showing = true;
    model->historyChanged();
    EXPECT_EQ(model->entries().size(), 1U);
}

TEST_F(HomeHistoryModelTest, CopyingPutsTheRichFormsOnTheClipboardAndRemindsOfPasteLast)
{
    HistoryEntry arabic = fixtures::historyEntry("A");
    // UTF-8 bytes of an Arabic word, so the RTF must mark the paragraph as right-to-left and align
    // it to the right.
    arabic.final = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7";
    add(arabic, std::nullopt);
    // One second older than A, which makes A the newest entry. The paste reminder belongs to the
    // newest one only, as paste would insert that text and not B's.
    HistoryEntry english = fixtures::historyEntry("B", clock - seconds(1));
    english.final = "Hello";
    // The spoken words differ from the final text, so undo and redo have two distinct texts to
    // switch between.
    english.raw = "hello hello";
    add(english, std::nullopt);

    model->copy(row("A"), ShortcutSet::defaults(), Lang::en);
    ASSERT_EQ(clipboard->written.size(), 1U);
    EXPECT_EQ(clipboard->written[0], TranscriptForms::of(arabic.final));
    EXPECT_THAT(*clipboard->written[0].rtf, testing::HasSubstr("\\rtlpar\\qr"));
    EXPECT_THAT(toasts.back(), testing::StartsWith("Transcript copied | You can also paste your last transcript with"));

    model->copy(row("B"), ShortcutSet::defaults(), Lang::en);
    EXPECT_THAT(*clipboard->written[1].rtf, testing::HasSubstr("\\ltrpar\\ql\\ltrch Hello}"));
    EXPECT_EQ(toasts.back(), "Transcript copied") << "not the newest";

    // Undoing the AI edit copies the spoken words and marks the entry.
    model->undoAIEdit(row("B"), ShortcutSet::defaults(), Lang::en);
    EXPECT_EQ(clipboard->written.back().plain, "hello hello");
    // Undo sets a mark on the stored entry and leaves the final text alone, which is why redo can
    // bring "Hello" back.
    EXPECT_TRUE(backend->entries().at("B").aiEditUndone);
    EXPECT_EQ(toasts.back(), "Transcript copied");
    model->redoAIEdit(row("B"), ShortcutSet::defaults(), Lang::en);
    EXPECT_EQ(clipboard->written.back().plain, "Hello");
    EXPECT_FALSE(backend->entries().at("B").aiEditUndone);
}

TEST_F(HomeHistoryModelTest, SavingARecordingProposesItsTimeAndKind)
{
    // The entries were made at 22:13 UTC.
    add(historyEntryWithAudio("A", ".m4a"), bytesOf("m4a-of-A"));
    add(historyEntryWithAudio("B", ".pcm", clock - seconds(60)), bytesOf("pcm-of-B"));

    model->extractAudio(row("A"), Lang::en);
    ASSERT_EQ(saver->requests.size(), 1U);
    // M4A goes to the saver untouched and without a background job. The name uses a dot between
    // hours and minutes.
    EXPECT_EQ(saver->requests[0], (AudioSaveRequest {"Zorvi 22.13.m4a", SavedAudioKind::m4a, bytesOf("m4a-of-A")}));
    EXPECT_THAT(toasts, ElementsAre("Audio saved"));

    // Raw PCM is encoded off the main thread; when the encoder gives nothing, WAV is saved.
    model->extractAudio(row("B"), Lang::en);
    EXPECT_EQ(saver->requests.size(), 1U);
    runBackground();
    ASSERT_EQ(saver->requests.size(), 2U);
    // B was made 60 seconds before A, so 22.13 becomes 22.12. The codec's encoded bytes are still
    // empty here, which leads to the WAV.
    EXPECT_EQ(saver->requests[1], (AudioSaveRequest {"Zorvi 22.12.wav", SavedAudioKind::wav, bytesOf("RIFFpcm-of-B")}));

    // With bytes from the encoder, the same row is saved as M4A, and both the extension and the
    // kind follow.
    codec->encoded = bytesOf("encoded");
    model->extractAudio(row("B"), Lang::en);
    runBackground();
    EXPECT_EQ(saver->requests[2], (AudioSaveRequest {"Zorvi 22.12.m4a", SavedAudioKind::m4a, bytesOf("encoded")}));

    toasts.clear();
    // Cancelling is the user's own choice and gets no toast, whereas a failed save is told.
    saver->outcome = AudioSaveOutcome::cancelled;
    model->extractAudio(row("A"), Lang::en);
    EXPECT_TRUE(toasts.empty());
    saver->outcome = AudioSaveOutcome::failed;
    model->extractAudio(row("A"), Lang::en);
    EXPECT_THAT(toasts, ElementsAre("This audio isn't available anymore."));
}

TEST_F(HomeHistoryModelTest, SendingAgainDecodesTheRecordingIntoChunks)
{
    HistoryEntry entry = historyEntryWithAudio("A", ".m4a");
    entry.durationMs = 6'000;
    entry.appName = "org.editor";
    entry.siteHost = "example.com";
    add(entry, bytesOf("m4a"));
    // Cut into pieces of at most 3200 bytes: 7000 = 3200 + 3200 + 600, so the last piece is short
    // and is sent without padding.
    codec->decoded = Bytes(7'000, 1);

    model->resend(row("A"), Lang::en);
    EXPECT_TRUE(resent.empty()) << "decoding runs off the main thread";
    runBackground();
    ASSERT_EQ(resent.size(), 1U);
    EXPECT_EQ(resent[0].first.entryId, "A");
    // The length is the entry's own 6000 ms, not one worked out from the 7000 decoded bytes.
    EXPECT_EQ(resent[0].first.durationMs, 6'000);
    std::vector<std::size_t> sizes;
    for (const Bytes& chunk : resent[0].first.recording)
        sizes.push_back(chunk.size());
    EXPECT_THAT(sizes, ElementsAre(3200, 3200, 600));
    EXPECT_EQ(resent[0].second, (AppContext {.appId = "org.editor", .site = "example.com"}));

    // Too short to send again, or gone once decoded.
    HistoryEntry shortOne = historyEntryWithAudio("S", ".m4a");
    // A recording of 4999 ms is refused before any decoding, where the 6000 ms one above was
    // accepted.
    shortOne.durationMs = 4'999;
    add(shortOne, bytesOf("m4a"));
    model->resend(row("S"), Lang::en);
    EXPECT_THAT(toasts, ElementsAre("This audio isn't available anymore."));
    // Queues the decoding, then destroys the model before the job runs. The job has to notice that
    // the model is gone and drop its result, so the count stays at one.
    model->resend(row("A"), Lang::en);
    model.reset();
    runBackground();
    EXPECT_EQ(resent.size(), 1U);
}

TEST_F(HomeHistoryModelTest, TheChecklistCountsHandsFreeOnceAndWhatTheProfileShows)
{
    model->setAccount([] { return std::optional<std::string>("user-1"); });
    model->handsFreeUsed();
    // The second use changes nothing, so the revision stays at 1 and the card is not redrawn for
    // it.
    model->handsFreeUsed();
    EXPECT_EQ(model->cardRevision(), 1);
    EXPECT_TRUE(model->checklist(nullptr).done.contains(ChecklistItem::handsFree));

    ProfileView profile;
    // One default-made word is enough; the checklist looks at whether the dictionary has entries,
    // not at what they hold.
    profile.dictionary.resize(1);
    const GettingStarted shown = model->checklist(&profile);
    EXPECT_TRUE(shown.done.contains(ChecklistItem::dictionaryWord));
    // Items read from the profile are worked out on each call, so without a profile the word is no
    // longer counted, unlike the hands-free mark, which is remembered.
    EXPECT_FALSE(model->checklist(nullptr).done.contains(ChecklistItem::dictionaryWord)) << "not saved";
}

TEST_F(HomeHistoryModelTest, TheListIsLoadingOnlyUntilTheFirstAnswerArrives)
{
    backend->write(fixtures::historyEntry("A"), std::nullopt);
    EXPECT_FALSE(model->loading()) << "nothing asked yet";
    holdMain = true;
    model->appeared();
    // The request is out but its answer sits in mainJobs, so an empty list here means "not known
    // yet" and not "no history".
    EXPECT_TRUE(model->loading());
    EXPECT_TRUE(model->entries().empty());
    for (auto& job : mainJobs)
        job();
    EXPECT_FALSE(model->loading());
    EXPECT_EQ(model->entries().size(), 1U);

    // A sign-out while loading ends it: the answer will be dropped.
    mainJobs.clear();
    model->appeared();
    // loading() must turn false in this call itself, as the waiting job is never run here.
    model->signedOut();
    EXPECT_FALSE(model->loading());
}

TEST_F(HomeHistoryModelTest, SkippingAndClosingTheChecklistAreKeptPerAccount)
{
    int changes = 0;
    model->onChange = [&] { ++changes; };
    // No account is set yet, so the choice is stored under the "local" key checked below.
    model->skipChecklistItem(ChecklistItem::tones);
    EXPECT_EQ(model->cardRevision(), 1);
    EXPECT_TRUE(model->checklist(nullptr).skipped.contains(ChecklistItem::tones));
    EXPECT_EQ(defaults->stringArray("checklist.local.skipped"), std::vector<std::string> {"tones"});

    // The account is looked up when the checklist is read, so changing it switches to another set
    // of marks at once.
    model->setAccount([] { return std::optional<std::string>("user-1"); });
    EXPECT_FALSE(model->checklist(nullptr).skipped.contains(ChecklistItem::tones)) << "another account";
    model->closeChecklist();
    EXPECT_EQ(model->cardRevision(), 2);
    EXPECT_TRUE(model->checklist(nullptr).closed);
    EXPECT_FALSE(model->checklist(nullptr).visible());
    // One notice for the skip and one for the close; setting the account sends none.
    EXPECT_EQ(changes, 2);
}

TEST_F(HomeHistoryModelTest, FlaggingWithoutAFeedDoesNothing)
{
    add(fixtures::historyEntry("A"), std::nullopt);
    // Only the local store is set, so there is no service to report to, and the model stays silent
    // instead of showing a success or an error.
    model->flag(row("A"), Lang::en);
    EXPECT_TRUE(toasts.empty());
}

} // namespace
} // namespace zorvi

namespace zorvi {
namespace {

// As the settings store makes it, before the application wires anything.
TEST(HomeHistoryModelUnwired, DoesOnlyWhatNeedsNothingMissing)
{
    // Only the checklist memory is given. The player, clipboard, saver, codec, clock and timer are
    // left out, so each call below has to cope without them.
    HomeHistoryModel model({.checklistMemory = GettingStartedMemory::inDefaults(std::make_shared<InMemoryDefaults>())});
    std::vector<std::string> toasts;
    model.setShowToast([&](const std::string& title, const auto&, const auto&) { toasts.push_back(title); });
    HistoryRow row;
    row.id = "A";
    // Built by hand, because without a store the model has no list to take a row from.
    row.entry = fixtures::historyEntryWithAudio("A", ".m4a");

    model.appeared();
    model.historyChanged();
    model.resend(row, Lang::en);
    EXPECT_TRUE(toasts.empty()) << "sending again needs the store";
    model.togglePlay(row, Lang::en);
    EXPECT_EQ(model.playback().playing, std::nullopt);
    model.extractAudio(row, Lang::en);
    model.copy(row, ShortcutSet::defaults(), Lang::en);
    model.deleteRow(row, Lang::en);
    // In call order: playing and saving each report missing audio, then come the copy and the
    // delete. The resend added nothing.
    EXPECT_THAT(toasts,
        ElementsAre("This audio isn't available anymore.", "This audio isn't available anymore.", "Transcript copied",
            "Transcript deleted"));
    EXPECT_EQ(model.list(fixtures::now, false).state, HistoryListState::empty);
}

} // namespace
} // namespace zorvi
