/*
 * Gives the home page tests a fixture whose history, players, clipboard and codec all live in
 * memory and answer at once. An entry made by the fixture goes into the backend, the history store
 * reads it from there, the home model lists it, and showPage puts a page over the page model. Time
 * and storage mode come from fixture members read through lambdas, so a test can change them
 * midway. A host must be gone before replaceStore destroys the page model under its page.
 */
#pragma once

#include "HistoryStore/HistoryStore.h"
#include "HistoryStore/InlineHistoryQueue.h"
#include "HomeHistory/HistoryAudioPlayer.h"
#include "HomeHistory/HistoryMediaPorts.h"
#include "HomeHistory/HomeHistoryModel.h"
#include "HomeHistory/TranscriptForms.h"
#include "MainPages/Home/HomePage.h"
#include "Ports/AudioEncoderPort.h"
#include "TestSupport/HistoryEntries.h"
#include "Twins/InMemoryHistoryBackend.h"
#include "Windows/WindowsTestSupport.h"

#include <QApplication>
#include <QMouseEvent>

namespace zorvi::test {

// A player that only says what it was asked.
class HomePlayer final : public HistoryAudioPlayer {
public:
    double duration() const override { return 6.0; }
    double currentTime() const override { return 0; }
    // Seeking is ignored and the position stays at 0, so a test can follow only whether the player
    // is playing.
    void setCurrentTime(double) override { }
    bool isPlaying() const override { return playing; }
    void play() override { playing = true; }
    void pause() override { playing = false; }
    void stop() override { playing = false; }
    bool playing {false};
};

class HomePlayers final : public HistoryPlayerPort {
public:
    void load(const Bytes&, Loaded completion) override
    {
        ++loads;
        // The completion runs before load returns and gets a fresh player each time, whatever the
        // bytes are.
        completion(std::make_unique<HomePlayer>());
    }
    int loads {0};
};

class HomeClipboard final : public TranscriptClipboardPort {
public:
    // Keeps only the plain form; the other forms of a transcript leave no trace here.
    void write(const TranscriptForms& forms) override { written.push_back(forms.plain); }
    std::vector<std::string> written;
};

// Every recording decodes to a second of silence.
class HomeCodec final : public HistoryAudioCodecPort {
public:
    // 32000 bytes are 16000 samples of two bytes, one second at 16 kHz. The result is never empty,
    // so decoding cannot fail in these tests.
    std::optional<Bytes> pcm16kMono(const Bytes&) override { return Bytes(32000, 0); }
    Bytes encodeM4A(const Bytes&) override { return {}; }
    // Hands the samples back as they are, without a WAV header.
    Bytes wav(const Bytes& pcm) override { return pcm; }
};

class HomeNoEncoder final : public AudioEncoderPort {
public:
    Bytes encodeAAC(const Bytes&) override { return {}; }
};

// The settings store of the windows' tests with its home history model wired
// to an in-memory history store, a clipboard and a player the test reads.
class HomeFixture : public WindowsFixture {
protected:
    HomeFixture()
    {
        history->start();
        HomeHistoryModel& model = home();
        // The fixture's clock and a UTC calendar keep dates independent of the machine's time
        // zone.
        model.setCollaborators({
            .now = [this] { return clock; },
            .calendar = HistoryCalendar {"UTC"},
            .checklistMemory = GettingStartedMemory::inDefaults(defaults),
            .players = players,
            .clipboard = clipboard,
            .codec = std::make_shared<HomeCodec>(),
        });
        model.setStore(history);
        model.setMode([this] { return mode; });
        model.setShowToast([this](const std::string& title, const std::optional<std::string>&,
                               const std::vector<std::string>&) { toasts.push_back(title); });
        model.setOnResend([this](const RetryTarget&, const AppContext&) { ++resent; });
        // Asks for home() at each call instead of keeping the reference above, which would dangle
        // once replaceStore has swapped the store.
        history->setOnChange([this] { home().historyChanged(); });
    }

    HomeHistoryModel& home() { return core().home(); }

    // A delivered dictation with the given text, `minutes` before now.
    HistoryEntry entry(std::string id, std::string text, int minutes = 1)
    {
        // More minutes make an older entry. All three texts are the same, and the move comes last
        // because the two copies still need the text.
        HistoryEntry made = fixtures::historyEntry(std::move(id), clock - std::chrono::minutes(minutes));
        made.raw = text;
        made.cleaned = text;
        made.final = std::move(text);
        return made;
    }

    void add(const HistoryEntry& made, std::optional<Bytes> audio = std::nullopt)
    {
        // Writes past the history store, so its change callback does not run. A page already shown
        // does not learn of the entry from this.
        backend->write(made, std::move(audio));
    }

    // The home page over the store's page model, shown off screen in the given language.
    std::unique_ptr<KitHost> showPage(Lang lang = Lang::en, QSize size = {900, 1400})
    {
        // The host is given the page, and this member is a plain pointer to it: do not use it
        // after the host is gone, until the next showPage.
        page = new app::HomePage(pageModel());
        auto host = std::make_unique<KitHost>(page, app::ThemeContext {.lang = lang}, size);
        QApplication::processEvents();
        return host;
    }

    // The window's home model, as long-lived as the store.
    app::HomePageModel& pageModel()
    {
        // Made on first use over the current store, then shared by every page until replaceStore
        // drops it.
        if (!m_pageModel)
            m_pageModel = std::make_unique<app::HomePageModel>(*object);
        return *m_pageModel;
    }

    // A store of another language; the page model made over the old one goes with it.
    void replaceStore(Lang lang = Lang::en)
    {
        // Goes before the store because it was built over it.
        m_pageModel.reset();
        object = makeStore(lang);
    }

    static void click(QWidget* widget, QPoint at = {})
    {
        // A point of (0, 0) counts as not given, so a click there lands in the centre.
        const QPoint point = at.isNull() ? widget->rect().center() : at;
        QTest::mouseClick(widget, Qt::LeftButton, {}, point);
    }

    std::optional<LocalStorageMode> mode {LocalStorageMode::store};
    std::shared_ptr<InMemoryHistoryBackend> backend {std::make_shared<InMemoryHistoryBackend>()};
    // Must stay below backend, which its initializer copies: members are initialised in the order
    // they are declared.
    std::shared_ptr<HistoryStore> history {std::make_shared<HistoryStore>(HistoryStore::Collaborators {
        .backend = backend,
        .mode = [this] { return mode; },
        .now = [this] { return clock; },
        .encoder = std::make_shared<HomeNoEncoder>(),
        .io = std::make_shared<InlineHistoryQueue>(),
        .encodeQueue = std::make_shared<InlineHistoryQueue>(),
        .onMain = [](std::function<void()> work) { work(); },
    })};
    std::shared_ptr<HomePlayers> players {std::make_shared<HomePlayers>()};
    std::shared_ptr<HomeClipboard> clipboard {std::make_shared<HomeClipboard>()};
    std::vector<std::string> toasts;
    int resent {0};
    app::HomePage* page {nullptr};

private:
    // A member of this class, so it is destroyed before the store, which the base class holds.
    std::unique_ptr<app::HomePageModel> m_pageModel;
};

} // namespace zorvi::test
