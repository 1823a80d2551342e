// Dictation through the real `zorvi` program on the private desktop, sound
// server and keyring of Tests/EndToEnd (`make bench`), in the local
// environment with the stand-in service as its built-in server. The program
// is watched from outside, as a user meets it:
// - per dictation, the key press (as on the display's own keyboard) to the
//   "start" arriving at the service, the release to the "stop" (which follows
//   the last audio, 0.15 s of capture grace included), and the result leaving
//   the service to its text readable in a Qt field; median and p95 of each,
//   and the least result → text (never below zero: the service stamps its answer as it sends it),
//   and the longer of dictations 2 and 3 into the field, a program new to the application;
//   beside the last, its floor: the same field showing a text pasted by
//   Ctrl+V with the clipboard already ours, which no inserter can beat; in a
//   Qt field and in a GTK one;
// - the key press to "start" again when dictations follow each other with
//   nothing typed between, each press after the application's own paste; and
//   when another client typed through the test extension between them, as
//   other typing tools and remote desktops do;
// - the processor time the idle program uses over 60 s, in % of one core,
//   and how often its main thread wakes meanwhile;
// - its resident memory's growth over dictations 101 to 200, after 100 that warm it up;
// - per hold of 0.7 s, the key press to the capture's record stream opening
//   at the sound server and to the indicator saying it listens, the release
//   to "stop", the result to its text, and the recorded audio beyond the hold,
//   into a GTK field, into a page of 3,000 paragraphs of a link each (over
//   6,000 accessible objects) with the focus on its field and on a link, and
//   into such a page in Chromium with its accessibility on and in Firefox
//   ESR, its text area and a link focused, into a long document in
//   LibreOffice Writer, into Thunderbird's list of 3,000 messages and into
//   xterm, where they are installed, and into a small page in both browsers
//   (a browser's page reports the text it was given to the server on
//   loopback that serves it);
// - a browser page's own paste before any dictation, and in the second after one.
// The service stamps what it receives on the same system clock.
#include "Adapters/Typing/BrowserSite.h"
#include "Adapters/Typing/ContextReader.h"
#include "Adapters/Typing/FrontmostApp.h"
#include "Adapters/Typing/LearningProbe.h"
#include "AppTestSupport/EventLoop.h"
#include "Desktop/PhysicalKeyboard.h"
#include "Desktop/RunningZorvi.h"
#include "Desktop/Speech.h"
#include "Percentile.h"
#include "Platform/Accessibility/AccessibleElement.h"
#include "Platform/Accessibility/AtSpi.h"
#include "Platform/X11/ActiveWindow.h"
#include "ProcessReadings.h"
#include "QtBenchmarkMain.h"
#include "Shortcuts/KeyCode.h"
#include "Typing/TargetField.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <pulse/pulseaudio.h>
#include <unistd.h>

// Last: its macros clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

namespace zorvi {
namespace {

using Clock = std::chrono::system_clock;
using test::waitUntil;

double milliseconds(Clock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}

// The program, its field and the speech, shared by the benchmarks below in their order.
struct Desk {
    test::PhysicalKeyboard hands;
    test::RunningZorvi app;
    std::unique_ptr<test::TargetField> field;
    std::unique_ptr<test::Speech::Playing> speech;
    std::string failure;

    Desk()
    {
        if (!hands.ready() || !app.ready()) {
            failure = "needs the desktop, sound server and keyring of Tests/EndToEnd";
            return;
        }
        // The service keeps its latest dictations for us only while asked.
        app.post(QStringLiteral("/test/record"), {});
        useField(test::TargetField::Toolkit::qt);
        // Long enough for 100 dictations: the speech ends after a while and the microphone hears silence.
        speech = std::make_unique<test::Speech::Playing>();
    }

    // A field of this toolkit, focused, in place of the one before.
    void useField(test::TargetField::Toolkit wanted)
    {
        if (field && toolkit == wanted)
            return;
        field.reset();
        toolkit = wanted;
        field = std::make_unique<test::TargetField>(wanted);
        if (!field->focused())
            failure = "the target field never got the focus";
    }

    test::TargetField::Toolkit toolkit {test::TargetField::Toolkit::qt};
};

// The floor of result → text: Ctrl+V into the same field with the clipboard
// already holding the text; none when the text did not arrive.
std::optional<double> pasteOnce(Desk& d, std::size_t round)
{
    const std::string pasted = " floor " + std::to_string(round);
    QGuiApplication::clipboard()->setText(QString::fromStdString(pasted));
    waitUntil([] { return false; }, 50);
    const Clock::time_point pasting = Clock::now();
    d.hands.press(KeyCode::leftCtrl);
    d.hands.tap(KeyCode::v);
    d.hands.release(KeyCode::leftCtrl);
    Clock::time_point readable;
    if (!waitUntil(
            [&] {
                readable = Clock::now();
                return d.field->text().ends_with(pasted);
            },
            10000))
        return std::nullopt;
    waitUntil([] { return false; }, 100);
    return milliseconds(readable - pasting);
}

// Made by the first benchmark, ended before the application object.
std::unique_ptr<Desk>& sharedDesk()
{
    static std::unique_ptr<Desk> shared;
    return shared;
}

Desk& desk()
{
    if (!sharedDesk())
        sharedDesk() = std::make_unique<Desk>();
    return *sharedDesk();
}

struct Timings {
    double keyDownToStart {0};
    double releaseToStop {0};
    double resultToText {0};
};

// One dictation of about 0.7 s; none when something did not arrive.
std::optional<Timings> dictateOnce(Desk& d)
{
    // The service keeps only its newest dictations: a new one is told by its id, not by a longer list.
    const auto earlier = d.app.dictations();
    const std::optional<std::string> lastBefore
        = earlier.empty() ? std::nullopt : std::optional<std::string>(earlier.back().id);
    const std::string fieldBefore = d.field->text();
    const Clock::time_point pressed = Clock::now();
    d.hands.press(KeyCode::rightAlt);
    // Held past the tap threshold, so that the release ends the dictation.
    waitUntil([] { return false; }, 700);
    const Clock::time_point released = Clock::now();
    d.hands.release(KeyCode::rightAlt);

    std::optional<test::RunningZorvi::Dictation> done;
    const bool answered = waitUntil(
        [&] {
            const auto all = d.app.dictations();
            if (all.empty() || (lastBefore && all.back().id == *lastBefore) || !all.back().answeredAt)
                return false;
            done = all.back();
            return true;
        },
        20000);
    if (!answered || done->answer != "result" || !done->stopAt)
        return std::nullopt;
    const std::string transcript = "Recording of " + std::to_string(done->audioBytes / 32) + " ms.";
    Clock::time_point readable;
    if (!waitUntil(
            [&] {
                readable = Clock::now();
                return d.field->text() != fieldBefore && d.field->text().ends_with(transcript);
            },
            10000))
        return std::nullopt;
    // Past the double-tap window and the clipboard's restore before the next press.
    waitUntil([] { return false; }, 900);
    return Timings {milliseconds(done->startAt - pressed), milliseconds(*done->stopAt - released),
        milliseconds(readable - *done->answeredAt)};
}

void dictationThroughTheApp(benchmark::State& state)
{
    Desk& d = desk();
    if (d.failure.empty())
        d.useField(state.range(0) == 0 ? test::TargetField::Toolkit::qt : test::TargetField::Toolkit::gtk);
    state.SetLabel(state.range(0) == 0 ? "Qt field" : "GTK field");
    if (!d.failure.empty()) {
        state.SkipWithError(d.failure.c_str());
        return;
    }
    std::vector<double> keyDownToStart;
    std::vector<double> releaseToStop;
    std::vector<double> resultToText;
    std::vector<double> pasteFloor;
    for (auto _ : state) {
        const auto timings = dictateOnce(d);
        if (!timings) {
            state.SkipWithError("a dictation did not arrive in the field");
            return;
        }
        keyDownToStart.push_back(timings->keyDownToStart);
        releaseToStop.push_back(timings->releaseToStop);
        resultToText.push_back(timings->resultToText);
        state.SetIterationTime(timings->keyDownToStart / 1000);
        const auto floor = pasteOnce(d, pasteFloor.size());
        if (!floor) {
            state.SkipWithError("the pasted text did not arrive in the field");
            return;
        }
        pasteFloor.push_back(*floor);
    }
    state.counters["keydown_start_median_ms"] = bench::percentile(keyDownToStart, 0.5);
    state.counters["keydown_start_p95_ms"] = bench::percentile(keyDownToStart, 0.95);
    state.counters["release_stop_median_ms"] = bench::percentile(releaseToStop, 0.5);
    state.counters["release_stop_p95_ms"] = bench::percentile(releaseToStop, 0.95);
    state.counters["result_text_median_ms"] = bench::percentile(resultToText, 0.5);
    state.counters["result_text_p95_ms"] = bench::percentile(resultToText, 0.95);
    state.counters["result_text_min_ms"] = bench::percentile(resultToText, 0);
    // Dictations 2 and 3 into a program new to the application, where a wait
    // at each new program's first pastes would show.
    if (resultToText.size() >= 3)
        state.counters["result_text_second_third_max_ms"] = std::max(resultToText[1], resultToText[2]);
    state.counters["paste_floor_median_ms"] = bench::percentile(pasteFloor, 0.5);
    state.counters["paste_floor_p95_ms"] = bench::percentile(pasteFloor, 0.95);
    state.counters["result_text_target_median_ms"] = 2 * bench::percentile(pasteFloor, 0.5);
}
BENCHMARK(dictationThroughTheApp)
    ->ArgName("gtk")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(25)
    ->Unit(benchmark::kMillisecond);

// Dictating again and again with nothing typed between, as a user does: each
// press on the display's keyboard follows the application's own paste. Sent
// through XTest's own device, that paste had the core keyboard change device
// at every press, and every client read its keymap again just then.
// Another client that types through the test extension's own keyboard, as
// other typing tools and remote desktops do: the core keyboard takes the next
// key from it, and the user's press after that from the display's keyboard.
class OtherTypingClient {
public:
    OtherTypingClient()
        : m_display(XOpenDisplay(nullptr))
    { }
    ~OtherTypingClient()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    OtherTypingClient(const OtherTypingClient&) = delete;
    OtherTypingClient& operator=(const OtherTypingClient&) = delete;

    bool ready() const { return m_display != nullptr; }
    // A tap of the key that gives this symbol.
    void type(KeySym symbol)
    {
        const unsigned key = XKeysymToKeycode(m_display, symbol);
        XTestFakeKeyEvent(m_display, key, True, CurrentTime);
        XTestFakeKeyEvent(m_display, key, False, CurrentTime);
        XSync(m_display, False);
    }

private:
    Display* m_display;
};

enum class Between { nothing, otherClientTyped };

void dictationBackToBack(benchmark::State& state, Between between)
{
    Desk& d = desk();
    if (d.failure.empty())
        d.useField(state.range(0) == 0 ? test::TargetField::Toolkit::qt : test::TargetField::Toolkit::gtk);
    state.SetLabel(state.range(0) == 0 ? "Qt field" : "GTK field");
    if (!d.failure.empty()) {
        state.SkipWithError(d.failure.c_str());
        return;
    }
    OtherTypingClient other;
    if (between == Between::otherClientTyped && !other.ready()) {
        state.SkipWithError("needs an X display");
        return;
    }
    std::vector<double> keyDownToStart;
    for (auto _ : state) {
        if (between == Between::otherClientTyped) {
            const std::string before = d.field->text();
            other.type(XK_x);
            if (!waitUntil([&] { return d.field->text() == before + "x"; }, 10000)) {
                state.SkipWithError("the other client's key did not arrive");
                return;
            }
            // The user's press follows a moment later.
            waitUntil([] { return false; }, 300);
        }
        const auto timings = dictateOnce(d);
        if (!timings) {
            state.SkipWithError("a dictation did not arrive in the field");
            return;
        }
        keyDownToStart.push_back(timings->keyDownToStart);
        state.SetIterationTime(timings->keyDownToStart / 1000);
    }
    // The first press follows the floor's paste or another field's start, not the application's own paste.
    keyDownToStart.erase(keyDownToStart.begin());
    state.counters["keydown_start_median_ms"] = bench::percentile(keyDownToStart, 0.5);
    state.counters["keydown_start_p95_ms"] = bench::percentile(keyDownToStart, 0.95);
    state.counters["keydown_start_target_median_ms"] = 5;
    state.counters["keydown_start_target_p95_ms"] = 10;
}
BENCHMARK_CAPTURE(dictationBackToBack, nothingBetween, Between::nothing)
    ->ArgName("gtk")
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(26)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(dictationBackToBack, otherClientTypedBetween, Between::otherClientTyped)
    ->ArgName("gtk")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(26)
    ->Unit(benchmark::kMillisecond);

// How many times the main thread went to sleep so far: each is one wake-up after it.
double mainThreadSleeps(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/task/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(24).trimmed().toDouble();
    }
    return 0;
}

void idleProcessorTime(benchmark::State& state)
{
    Desk& d = desk();
    if (!d.failure.empty()) {
        state.SkipWithError(d.failure.c_str());
        return;
    }
    for (auto _ : state) {
        // The last dictation's correction window (up to 60 s) ends first.
        waitUntil([] { return false; }, 61000);
        const double before = bench::processorSeconds(d.app.processId());
        const double sleptBefore = mainThreadSleeps(d.app.processId());
        const auto start = std::chrono::steady_clock::now();
        waitUntil([] { return false; }, 60000);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["idle_cpu_percent_of_a_core"]
            = 100 * (bench::processorSeconds(d.app.processId()) - before) / wall;
        state.counters["idle_main_thread_wakeups_per_second"]
            = (mainThreadSleeps(d.app.processId()) - sleptBefore) / wall;
        state.counters["idle_cpu_target_percent_of_a_core"] = 0.05;
        state.counters["idle_wakeups_target_per_second"] = 2;
    }
}
BENCHMARK(idleProcessorTime)->Iterations(1)->Unit(benchmark::kSecond);

// What stays behind per dictation once the program has settled: 100
// dictations warm it up (caches, pools, the history's first pages), the
// growth is read over the 100 after them.
void memoryPerHundredDictations(benchmark::State& state)
{
    Desk& d = desk();
    if (!d.failure.empty()) {
        state.SkipWithError(d.failure.c_str());
        return;
    }
    const auto dictate = [&](int count) {
        for (int done = 0; done < count; ++done) {
            if (!dictateOnce(d)) {
                state.SkipWithError("a dictation did not arrive");
                return false;
            }
        }
        return true;
    };
    for (auto _ : state) {
        if (!dictate(100))
            return;
        const double hundred = bench::residentKiB(d.app.processId());
        if (!dictate(100))
            return;
        const double twoHundred = bench::residentKiB(d.app.processId());
        state.counters["rss_after_100_MiB"] = hundred / 1024;
        state.counters["rss_after_200_MiB"] = twoHundred / 1024;
        state.counters["rss_growth_per_100_dictations_KiB"] = twoHundred - hundred;
        state.counters["rss_growth_per_dictation_KiB"] = (twoHundred - hundred) / 100;
    }
}
BENCHMARK(memoryPerHundredDictations)->Iterations(1)->Unit(benchmark::kSecond);

// The record streams that open at the sound server, as its own news tells
// them, on a connection and loop thread of ours: the moment the last one opened.
class RecordStreamWatch {
public:
    RecordStreamWatch()
        : m_loop(pa_threaded_mainloop_new())
    {
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "capture watch");
        pa_context_set_state_callback(
            m_context,
            [](pa_context*, void* data) {
                pa_threaded_mainloop_signal(static_cast<RecordStreamWatch*>(data)->m_loop, 0);
            },
            this);
        pa_context_set_subscribe_callback(
            m_context,
            [](pa_context*, pa_subscription_event_type_t type, std::uint32_t, void* data) {
                const auto facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
                const auto change = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
                if (facility == PA_SUBSCRIPTION_EVENT_SOURCE_OUTPUT && change == PA_SUBSCRIPTION_EVENT_NEW) {
                    auto* watch = static_cast<RecordStreamWatch*>(data);
                    watch->m_openedAt = Clock::now().time_since_epoch().count();
                    ++watch->m_opened;
                }
            },
            this);
        pa_threaded_mainloop_start(m_loop);
        pa_threaded_mainloop_lock(m_loop);
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) >= 0) {
            for (;;) {
                const pa_context_state_t state = pa_context_get_state(m_context);
                if (state == PA_CONTEXT_READY) {
                    if (pa_operation* operation
                        = pa_context_subscribe(m_context, PA_SUBSCRIPTION_MASK_SOURCE_OUTPUT, nullptr, nullptr))
                        pa_operation_unref(operation);
                    m_ready = true;
                    break;
                }
                if (!PA_CONTEXT_IS_GOOD(state))
                    break;
                pa_threaded_mainloop_wait(m_loop);
            }
        }
        pa_threaded_mainloop_unlock(m_loop);
    }
    ~RecordStreamWatch()
    {
        pa_threaded_mainloop_stop(m_loop);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        pa_threaded_mainloop_free(m_loop);
    }
    RecordStreamWatch(const RecordStreamWatch&) = delete;
    RecordStreamWatch& operator=(const RecordStreamWatch&) = delete;

    bool ready() const { return m_ready; }
    int opened() const { return m_opened; }
    Clock::time_point openedAt() const { return Clock::time_point(Clock::duration(m_openedAt.load())); }

private:
    pa_threaded_mainloop* m_loop;
    pa_context* m_context {nullptr};
    bool m_ready {false};
    std::atomic<int> m_opened {0};
    std::atomic<Clock::rep> m_openedAt {0};
};

// How often the program's log says the indicator listens.
int listeningLines(test::RunningZorvi& app)
{
    const std::string log = app.output();
    int count = 0;
    for (std::size_t at = log.find("indicator: listening"); at != std::string::npos;
         at = log.find("indicator: listening", at + 1))
        ++count;
    return count;
}

// Where a hold is aimed: 0 a GTK field, 1 a long page's field, 2 a link on
// that page; where they are installed, 3 and 4 a long page in Chromium with its
// accessibility on, its text area and a link halfway down focused, 5 and 6 the
// same in Firefox ESR (the desktop's accessibility is on), 7 a long document
// in LibreOffice Writer, 8 Thunderbird's list of 3,000 messages, 9 xterm, 10
// and 11 a small page's text area in Chromium and in Firefox ESR, 12 a Tk
// entry, whose window names no process.
enum class HoldTarget {
    gtkField,
    longPageField,
    longPageLink,
    chromium,
    chromiumLink,
    firefox,
    firefoxLink,
    writer,
    messageList,
    xterm,
    chromiumSmall,
    firefoxSmall,
    tkEntry
};

// What a hold's target is called in the benchmarks' output.
const char* label(HoldTarget target)
{
    static constexpr std::array<const char*, 13> labels = {"GTK field", "long page, its field", "long page, a link",
        "Chromium, long page, its text area", "Chromium, long page, a link", "Firefox ESR, long page, its text area",
        "Firefox ESR, long page, a link", "LibreOffice Writer, long document", "Thunderbird, a list of 3,000 messages",
        "xterm", "Chromium, small page, its text area", "Firefox ESR, small page, its text area", "Tk entry"};
    return labels.at(static_cast<std::size_t>(target));
}

// The page a browser shows for a hold: a thread of 3,000 replies with a link
// each, or 3 on a small page, then a text area focused, or a link halfway down.
QString threadPage(HoldTarget target)
{
    const bool link = target == HoldTarget::chromiumLink || target == HoldTarget::firefoxLink;
    const bool small = target == HoldTarget::chromiumSmall || target == HoldTarget::firefoxSmall;
    QString page = QStringLiteral("<html><head><title>Long thread</title></head><body>");
    for (int index = 0; index < (small ? 3 : 3000); ++index)
        page += QStringLiteral("<p>Reply %1 <a href=\"#r%1\">link %1</a></p>").arg(index);
    page += QStringLiteral("<textarea autofocus rows=4 cols=40></textarea>");
    if (link)
        page += QStringLiteral("<script>document.querySelector('a[href=\"#r1500\"]').focus()</script>");
    // The page tells the server that serves it what it was given: each paste
    // it is offered (a link takes none, but is offered it) and each change of
    // its text area, with their text.
    page += QStringLiteral("<script>const seen = (kind, text) => fetch('/seen', {method: 'POST', body: kind + "
                           "'\\n' + text});"
                           "document.addEventListener('paste', e => seen('paste', "
                           "e.clipboardData.getData('text/plain')), true);"
                           "document.querySelector('textarea').addEventListener('input', e => seen('input', "
                           "e.target.value));</script>");
    page += QStringLiteral("</body></html>");
    return page;
}

bool inBrowser(HoldTarget target)
{
    switch (target) {
    case HoldTarget::chromium:
    case HoldTarget::chromiumLink:
    case HoldTarget::chromiumSmall:
    case HoldTarget::firefox:
    case HoldTarget::firefoxLink:
    case HoldTarget::firefoxSmall:
        return true;
    default:
        return false;
    }
}

// One page served over HTTP on loopback, as a website is, while it lives;
// what the page reports it was given (see `threadPage`) is kept, stamped as
// it arrives.
class LoopbackPage {
public:
    struct Seen {
        Clock::time_point at;
        // "paste" or "input".
        std::string kind;
        std::string text;
    };

    explicit LoopbackPage(const QString& page)
        : m_page(page.toUtf8())
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(*socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }

    QString address() const { return QStringLiteral("http://localhost:%1/thread").arg(m_server.serverPort()); }
    const std::vector<Seen>& seen() const { return m_seen; }
    // When the page was first given text of this kind that ends with `text`, after `since` reports.
    std::optional<Clock::time_point> given(const std::string& kind, const std::string& text, std::size_t since) const
    {
        for (std::size_t index = since; index < m_seen.size(); ++index) {
            if (m_seen[index].kind == kind && m_seen[index].text.ends_with(text))
                return m_seen[index].at;
        }
        return std::nullopt;
    }

private:
    // A request whole: headers, and the body its length announces.
    void read(QTcpSocket& socket)
    {
        QByteArray request = socket.property("request").toByteArray() + socket.readAll();
        socket.setProperty("request", request);
        const qsizetype headersEnd = request.indexOf("\r\n\r\n");
        if (headersEnd < 0)
            return;
        qsizetype length = 0;
        for (const QByteArray& line : request.left(headersEnd).split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        if (request.size() < headersEnd + 4 + length)
            return;
        if (request.startsWith("POST /seen")) {
            const QByteArray body = request.mid(headersEnd + 4, length);
            const qsizetype split = body.indexOf('\n');
            m_seen.push_back({Clock::now(), body.left(split).toStdString(), body.mid(split + 1).toStdString()});
            socket.write("HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n");
        } else {
            // Every other request of the page's gets the page; the browser asks for little else.
            socket.write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: "
                         "close\r\nContent-Length: "
                + QByteArray::number(m_page.size()) + "\r\n\r\n" + m_page);
        }
        socket.disconnectFromHost();
    }

    QByteArray m_page;
    QTcpServer m_server;
    std::vector<Seen> m_seen;
};

// A program of the system showing a long page or document in front, as long as it lives.
class ProgramInFront {
public:
    // The program a hold is aimed at, other than our own test fields.
    bool open(HoldTarget target, test::PhysicalKeyboard& hands)
    {
        switch (target) {
        case HoldTarget::writer:
            return openDocument();
        case HoldTarget::messageList:
            return openMessageList(hands);
        case HoldTarget::xterm:
            return openTerminal();
        case HoldTarget::tkEntry:
            return openEntry();
        default:
            return openPage(target);
        }
    }

    // The page from a file, or from `address` where one is given.
    bool openPage(HoldTarget target, const QString& address = {})
    {
        const auto file = write(QStringLiteral("thread.html"), threadPage(target));
        if (!file)
            return false;
        const QString shown = address.isEmpty() ? QStringLiteral("file://") + *file : address;
        const QString profile = m_folder.filePath(QStringLiteral("profile"));
        if (target == HoldTarget::chromium || target == HoldTarget::chromiumLink
            || target == HoldTarget::chromiumSmall) {
            return start(QStringLiteral("chromium"),
                {QStringLiteral("--force-renderer-accessibility"), QStringLiteral("--no-first-run"),
                    QStringLiteral("--no-sandbox"), QStringLiteral("--user-data-dir=") + profile, shown},
                "Long thread");
        }
        QDir().mkpath(profile);
        return start(QStringLiteral("firefox-esr"),
            {QStringLiteral("--no-remote"), QStringLiteral("--profile"), profile, shown}, "Long thread");
    }

    bool openDocument()
    {
        QString document
            = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                             "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                             "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\" "
                             "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:body><office:text>");
        for (int index = 0; index < 3000; ++index)
            document += QStringLiteral("<text:p>Paragraph %1 of the long report, with a sentence or two.</text:p>")
                            .arg(index);
        document += QStringLiteral("</office:text></office:body></office:document>");
        const auto file = write(QStringLiteral("report.fodt"), document);
        return file
            && start(QStringLiteral("soffice"),
                {QStringLiteral("--writer"), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                    QStringLiteral("-env:UserInstallation=file://") + m_folder.filePath(QStringLiteral("office")),
                    *file},
                "report");
    }

    // Thunderbird with a local inbox of 3,000 messages, the keyboard in its
    // message list.
    bool openMessageList(test::PhysicalKeyboard& hands)
    {
        QString prefs;
        for (const char* pref :
            {"\"mail.provider.suppress_dialog_on_startup\", true", "\"mail.shell.checkDefaultClient\", false",
                "\"mailnews.start_page.enabled\", false", "\"mail.accountmanager.accounts\", \"account1\"",
                "\"mail.accountmanager.localfoldersserver\", \"server1\"",
                "\"mail.account.account1.server\", \"server1\"", "\"mail.server.server1.type\", \"none\"",
                "\"mail.server.server1.hostname\", \"Local Folders\"",
                "\"mail.server.server1.name\", \"Local Folders\"", "\"mail.server.server1.userName\", \"nobody\"",
                "\"mail.server.server1.directory-rel\", \"[ProfD]Mail/Local Folders\""})
            prefs += QStringLiteral("user_pref(%1);\n").arg(QString::fromUtf8(pref));
        QString inbox;
        for (int index = 0; index < 3000; ++index)
            inbox += QStringLiteral("From sender%1@example.org Mon Dec 14 10:00:00 2026\nFrom: Sender %1 "
                                    "<sender%1@example.org>\nSubject: Message %1 about the report\nMessage-ID: "
                                    "<m%1@example.org>\n\nBody of message %1.\n\n")
                         .arg(index);
        if (!QDir().mkpath(m_folder.filePath(QStringLiteral("profile/Mail/Local Folders")))
            || !write(QStringLiteral("profile/prefs.js"), prefs)
            || !write(QStringLiteral("profile/Mail/Local Folders/Inbox"), inbox)
            || !write(QStringLiteral("profile/session.json"),
                QStringLiteral("{\"rev\":0,\"windows\":[{\"type\":\"3pane\",\"tabs\":{\"rev\":0,"
                               "\"selectedIndex\":0,\"tabs\":[{\"mode\":\"mail3PaneTab\",\"state\":{\"firstTab\":"
                               "true,\"folderURI\":\"mailbox://nobody@Local%20Folders/Inbox\"}}]}}]}"))
            || !start(QStringLiteral("thunderbird"),
                {QStringLiteral("--no-remote"), QStringLiteral("--profile"),
                    m_folder.filePath(QStringLiteral("profile"))},
                "Inbox"))
            return false;
        // It opens on the inbox with the keyboard in its message list: a key
        // selects the first message, and the window still shows the inbox.
        constexpr int down = 108; // KEY_DOWN
        hands.tap(down);
        waitUntil([] { return false; }, 1000);
        return titled("Inbox");
    }

    bool openTerminal()
    {
        return start(QStringLiteral("xterm"), {QStringLiteral("-T"), QStringLiteral("Terminal")}, "Terminal");
    }

    // A Tk entry with the keyboard: Tk joins no accessibility bus, and its
    // window names no process.
    bool openEntry()
    {
        const auto script = write(QStringLiteral("entry.tcl"),
            QStringLiteral("wm title . {Tk entry}\nentry .e -width 60\npack .e\nfocus -force .e\n"));
        return script && start(QStringLiteral("wish"), {*script}, "Tk entry");
    }

    ~ProgramInFront()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }

private:
    std::optional<QString> write(const QString& name, const QString& content)
    {
        if (!m_folder.isValid())
            return std::nullopt;
        QFile file(m_folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return std::nullopt;
        file.write(content.toUtf8());
        return file.fileName();
    }

    static bool titled(const std::string& title)
    {
        const auto active = ActiveWindow::current();
        return active && active->title.find(title) != std::string::npos;
    }

    bool start(const QString& name, const QStringList& arguments, const std::string& title)
    {
        const QString program = QStandardPaths::findExecutable(name);
        if (program.isEmpty())
            return false;
        m_process.start(program, arguments);
        return waitUntil([&] { return titled(title); }, 60000);
    }

    QTemporaryDir m_folder;
    QProcess m_process;
};

void holdAgainstTheTarget(benchmark::State& state)
{
    const auto target = static_cast<HoldTarget>(state.range(0));
    state.SetLabel(label(target));
    Desk& d = desk();
    if (!d.failure.empty()) {
        state.SkipWithError(d.failure.c_str());
        return;
    }
    RecordStreamWatch streams;
    if (!streams.ready()) {
        state.SkipWithError("the sound server's news cannot be heard");
        return;
    }
    std::unique_ptr<test::TargetField> page;
    // A browser's page is served on loopback, and tells what it was given.
    std::unique_ptr<LoopbackPage> served;
    ProgramInFront program;
    switch (target) {
    case HoldTarget::gtkField:
        d.useField(test::TargetField::Toolkit::gtk);
        break;
    case HoldTarget::longPageField:
    case HoldTarget::longPageLink:
        page = std::make_unique<test::TargetField>(
            test::TargetField::Toolkit::page, QStringList {QStringLiteral("--paragraphs"), QStringLiteral("3000")});
        if (!page->focused() || !page->moveFocusTo(target == HoldTarget::longPageLink ? "link" : "field")) {
            state.SkipWithError("the long page never got the focus");
            return;
        }
        break;
    default:
        if (inBrowser(target))
            served = std::make_unique<LoopbackPage>(threadPage(target));
        if (served ? !program.openPage(target, served->address()) : !program.open(target, d.hands)) {
            state.SkipWithError("the program is not installed here, or its window never came up");
            return;
        }
        break;
    }
    test::TargetField* field = target == HoldTarget::gtkField ? d.field.get()
        : target == HoldTarget::longPageField                 ? page.get()
                                                              : nullptr;

    std::vector<double> keyDownToCapture;
    std::vector<double> keyDownToListening;
    std::vector<double> releaseToStop;
    std::vector<double> resultToText;
    std::vector<double> beyondHold;
    bool toldMissing = false;
    for (auto _ : state) {
        const std::size_t noticesBefore = d.app.notices().size();
        const auto earlier = d.app.dictations();
        const std::optional<std::string> lastBefore
            = earlier.empty() ? std::nullopt : std::optional<std::string>(earlier.back().id);
        const int streamsBefore = streams.opened();
        const int listeningBefore = listeningLines(d.app);
        const std::string fieldBefore = field ? field->text() : std::string();
        const std::size_t seenBefore = served ? served->seen().size() : 0;
        std::optional<Clock::time_point> listeningAt;
        const auto noteListening = [&] {
            if (!listeningAt && listeningLines(d.app) > listeningBefore)
                listeningAt = Clock::now();
        };
        const Clock::time_point pressed = Clock::now();
        d.hands.press(KeyCode::rightAlt);
        waitUntil(
            [&] {
                noteListening();
                return Clock::now() - pressed >= std::chrono::milliseconds(700);
            },
            5000);
        const Clock::time_point released = Clock::now();
        d.hands.release(KeyCode::rightAlt);

        std::optional<test::RunningZorvi::Dictation> done;
        const bool answered = waitUntil(
            [&] {
                noteListening();
                const auto all = d.app.dictations();
                if (all.empty() || (lastBefore && all.back().id == *lastBefore) || !all.back().answeredAt)
                    return false;
                done = all.back();
                return true;
            },
            60000);
        if (!answered || done->answer != "result" || !done->stopAt || streams.opened() == streamsBefore
            || !listeningAt) {
            state.SkipWithError("a dictation did not reach the service");
            return;
        }
        keyDownToCapture.push_back(milliseconds(streams.openedAt() - pressed));
        keyDownToListening.push_back(milliseconds(*listeningAt - pressed));
        releaseToStop.push_back(milliseconds(*done->stopAt - released));
        beyondHold.push_back(static_cast<double>(done->audioBytes) / 32 - milliseconds(released - pressed));
        if (field) {
            const std::string transcript = "Recording of " + std::to_string(done->audioBytes / 32) + " ms.";
            Clock::time_point readable;
            if (waitUntil(
                    [&] {
                        readable = Clock::now();
                        return field->text() != fieldBefore && field->text().ends_with(transcript);
                    },
                    20000))
                resultToText.push_back(milliseconds(readable - *done->answeredAt));
            else if (!std::exchange(toldMissing, true))
                std::cerr << "the text never showed in the field, which holds \"" << field->text() << "\"; "
                          << d.app.whatHappened(noticesBefore) << '\n';
        }
        if (served) {
            // The text area's text, or the paste a focused link is offered.
            const bool link = target == HoldTarget::chromiumLink || target == HoldTarget::firefoxLink;
            const std::string transcript = "Recording of " + std::to_string(done->audioBytes / 32) + " ms.";
            std::optional<Clock::time_point> given;
            if (waitUntil(
                    [&] {
                        given = served->given(link ? "paste" : "input", transcript, seenBefore);
                        return given.has_value();
                    },
                    20000))
                resultToText.push_back(milliseconds(*given - *done->answeredAt));
            else if (!std::exchange(toldMissing, true))
                std::cerr << "the page never reported the text; " << d.app.whatHappened(noticesBefore) << '\n';
        }
        state.SetIterationTime(keyDownToCapture.back() / 1000);
        d.app.settled(60000);
        // Past the double-tap window and the clipboard's restore before the next press.
        waitUntil([] { return false; }, 900);
    }
    state.counters["keydown_capture_median_ms"] = bench::percentile(keyDownToCapture, 0.5);
    state.counters["keydown_capture_p95_ms"] = bench::percentile(keyDownToCapture, 0.95);
    state.counters["keydown_capture_target_median_ms"] = 5;
    state.counters["keydown_listening_median_ms"] = bench::percentile(keyDownToListening, 0.5);
    state.counters["keydown_listening_p95_ms"] = bench::percentile(keyDownToListening, 0.95);
    state.counters["release_stop_median_ms"] = bench::percentile(releaseToStop, 0.5);
    state.counters["release_stop_p95_ms"] = bench::percentile(releaseToStop, 0.95);
    if (!resultToText.empty()) {
        state.counters["result_text_median_ms"] = bench::percentile(resultToText, 0.5);
        state.counters["result_text_p95_ms"] = bench::percentile(resultToText, 0.95);
    }
    // The hold is 0.7 s; an ordinary field records the capture's 0.15 s grace beyond it.
    state.counters["recorded_beyond_hold_median_ms"] = bench::percentile(beyondHold, 0.5);
    state.counters["recorded_beyond_hold_min_ms"] = bench::percentile(beyondHold, 0);
    state.counters["recorded_beyond_hold_max_ms"] = bench::percentile(beyondHold, 1);
}
BENCHMARK(holdAgainstTheTarget)
    ->ArgName("target")
    ->DenseRange(0, 12)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// The page's own paste (Ctrl+V on the display's keyboard, the clipboard
// already holding the text, until the page reports the text given) in a
// browser with its accessibility on: first before any dictation, as with
// nothing of ours looking at the page, then in the second after each
// dictation into it, 0.85 s after its text arrived, as a user pastes, scrolls
// or types on. Whatever looks at the page after a dictation (the correction
// watch) shows as the difference.
void pageOwnPasteAfterDictation(benchmark::State& state)
{
    const auto target = static_cast<HoldTarget>(state.range(0));
    state.SetLabel(label(target));
    Desk& d = desk();
    if (!d.failure.empty()) {
        state.SkipWithError(d.failure.c_str());
        return;
    }
    LoopbackPage served(threadPage(target));
    ProgramInFront program;
    if (!program.openPage(target, served.address())) {
        state.SkipWithError("the browser is not installed here, or its page never came up");
        return;
    }
    const std::string kind
        = target == HoldTarget::chromiumLink || target == HoldTarget::firefoxLink ? "paste" : "input";
    std::size_t round = 0;
    const auto pasteOnce = [&](int limit = 10000) -> std::optional<double> {
        const std::string pasted = " own paste " + std::to_string(++round);
        QGuiApplication::clipboard()->setText(QString::fromStdString(pasted));
        waitUntil([] { return false; }, 50);
        const std::size_t before = served.seen().size();
        const Clock::time_point pasting = Clock::now();
        d.hands.press(KeyCode::leftCtrl);
        d.hands.tap(KeyCode::v);
        d.hands.release(KeyCode::leftCtrl);
        std::optional<Clock::time_point> given;
        if (!waitUntil(
                [&] {
                    given = served.given(kind, pasted, before);
                    return given.has_value();
                },
                limit))
            return std::nullopt;
        return milliseconds(*given - pasting);
    };
    // A page just shown takes no paste for a while.
    for (int tried = 0; tried < 10 && !pasteOnce(3000); ++tried) { }
    std::vector<double> quiet;
    for (int done = 0; done < 10; ++done) {
        const auto pasted = pasteOnce();
        if (!pasted) {
            state.SkipWithError("the page never reported its own paste");
            return;
        }
        quiet.push_back(*pasted);
        waitUntil([] { return false; }, 300);
    }
    std::vector<double> afterDictation;
    for (auto _ : state) {
        const auto earlier = d.app.dictations();
        const std::optional<std::string> lastBefore
            = earlier.empty() ? std::nullopt : std::optional<std::string>(earlier.back().id);
        const std::size_t seenBefore = served.seen().size();
        d.hands.press(KeyCode::rightAlt);
        waitUntil([] { return false; }, 700);
        d.hands.release(KeyCode::rightAlt);
        std::optional<test::RunningZorvi::Dictation> done;
        if (!waitUntil(
                [&] {
                    const auto all = d.app.dictations();
                    if (all.empty() || (lastBefore && all.back().id == *lastBefore) || !all.back().answeredAt)
                        return false;
                    done = all.back();
                    return true;
                },
                60000)
            || done->answer != "result") {
            state.SkipWithError("a dictation did not reach the service");
            return;
        }
        const std::string transcript = "Recording of " + std::to_string(done->audioBytes / 32) + " ms.";
        std::optional<Clock::time_point> given;
        if (!waitUntil(
                [&] {
                    given = served.given(kind, transcript, seenBefore);
                    return given.has_value();
                },
                20000)) {
            state.SkipWithError("the page never reported the dictation's text");
            return;
        }
        waitUntil([&] { return Clock::now() - *given >= std::chrono::milliseconds(850); }, 5000);
        const auto pasted = pasteOnce();
        if (!pasted) {
            state.SkipWithError("the page never reported its own paste after a dictation");
            return;
        }
        afterDictation.push_back(*pasted);
        state.SetIterationTime(*pasted / 1000);
        d.app.settled(60000);
        waitUntil([] { return false; }, 900);
    }
    state.counters["own_paste_quiet_median_ms"] = bench::percentile(quiet, 0.5);
    state.counters["own_paste_after_dictation_median_ms"] = bench::percentile(afterDictation, 0.5);
    state.counters["own_paste_after_dictation_p95_ms"] = bench::percentile(afterDictation, 0.95);
    state.counters["own_paste_after_dictation_target_median_ms"] = 1.1 * bench::percentile(quiet, 0.5);
}
BENCHMARK(pageOwnPasteAfterDictation)
    ->ArgName("target")
    ->Arg(static_cast<int>(HoldTarget::chromium))
    ->Arg(static_cast<int>(HoldTarget::chromiumLink))
    ->Arg(static_cast<int>(HoldTarget::chromiumSmall))
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// The site of the page in front, as a dictation's start names it, in Chromium
// with its accessibility on and in Firefox ESR, on a small page and a long one
// served on loopback: the search for it over the accessibility bus, and how
// often the start's own look names it within its limit (`FrontmostApp::siteLimit`).
void siteLook(benchmark::State& state)
{
    const auto target = static_cast<HoldTarget>(state.range(0));
    state.SetLabel(label(target));
    LoopbackPage served(threadPage(target));
    ProgramInFront program;
    if (!program.openPage(target, served.address())) {
        state.SkipWithError("the browser is not installed here, or its page never came up");
        return;
    }
    const std::string appId = FrontmostApp::application().appId;
    FrontmostApp frontmost;
    std::vector<double> search;
    int found = 0;
    int named = 0;
    int searches = 0;
    for (auto _ : state) {
        const Clock::time_point began = Clock::now();
        const auto host = BrowserSite::host(appId, LearningProbe::focusedElement());
        const Clock::time_point searched = Clock::now();
        search.push_back(milliseconds(searched - began));
        state.SetIterationTime(std::chrono::duration<double>(searched - began).count());
        found += host == std::optional<std::string>("localhost") ? 1 : 0;
        named += frontmost.current().site == std::optional<std::string>("localhost") ? 1 : 0;
        ++searches;
        // The look the start gave up on runs to its end before the next.
        waitUntil([] { return false; }, 1000);
    }
    state.counters["site_search_median_ms"] = bench::percentile(search, 0.5);
    state.counters["site_search_p95_ms"] = bench::percentile(search, 0.95);
    // Found by a search given all the time it takes, and by the start's own look.
    state.counters["found_percent"] = 100.0 * found / std::max(searches, 1);
    state.counters["named_at_start_percent"] = 100.0 * named / std::max(searches, 1);
}
BENCHMARK(siteLook)
    ->ArgName("target")
    ->Arg(static_cast<int>(HoldTarget::chromiumSmall))
    ->Arg(static_cast<int>(HoldTarget::chromium))
    ->Arg(static_cast<int>(HoldTarget::firefoxSmall))
    ->Arg(static_cast<int>(HoldTarget::firefox))
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// The read of the focused field's context that a press waits for, in its
// parts: the focused element's search over the accessibility bus, the
// frontmost application, and the text around the cursor. The field answers
// at once, so this is what the reading itself costs.
void contextRead(benchmark::State& state)
{
    test::TargetField field(test::TargetField::Toolkit::qt, {"--text", "Hello there"});
    if (!field.focused()) {
        state.SkipWithError("the target field never got the focus");
        return;
    }
    std::vector<double> search;
    std::vector<double> frontmost;
    std::vector<double> text;
    std::vector<double> whole;
    for (auto _ : state) {
        const Clock::time_point began = Clock::now();
        std::optional<AccessibleElement> element;
        {
            AtSpi::Call call(AtSpi::startTimeout);
            const auto active = ActiveWindow::current();
            element = AccessibleElement::focused(active ? active->pid : std::nullopt);
        }
        const Clock::time_point searched = Clock::now();
        const auto app = FrontmostApp::application();
        const Clock::time_point named = Clock::now();
        std::optional<TextContext> read;
        if (element) {
            AtSpi::Call call(AtSpi::startTimeout);
            read = ContextReader::text(*element);
        }
        const Clock::time_point readAt = Clock::now();
        if (!read || read->before != "Hello there" || app.appId.empty()) {
            state.SkipWithError("the field's text was not read");
            return;
        }
        const auto field = ContextReader().focusedField();
        const auto fieldText = field && field->readText ? field->readText() : std::nullopt;
        const Clock::time_point done = Clock::now();
        if (!fieldText) {
            state.SkipWithError("the reader read no text");
            return;
        }
        search.push_back(milliseconds(searched - began));
        frontmost.push_back(milliseconds(named - searched));
        text.push_back(milliseconds(readAt - named));
        whole.push_back(milliseconds(done - readAt));
        state.SetIterationTime(std::chrono::duration<double>(done - readAt).count());
    }
    state.counters["focus_search_median_ms"] = bench::percentile(search, 0.5);
    state.counters["frontmost_median_ms"] = bench::percentile(frontmost, 0.5);
    state.counters["text_read_median_ms"] = bench::percentile(text, 0.5);
    state.counters["context_read_median_ms"] = bench::percentile(whole, 0.5);
    state.counters["context_read_p95_ms"] = bench::percentile(whole, 0.95);
}
BENCHMARK(contextRead)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zorvi

int main(int argc, char** argv)
{
    zorvi::bench::startAsTheApplication();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    zorvi::sharedDesk().reset();
    benchmark::Shutdown();
    return 0;
}
