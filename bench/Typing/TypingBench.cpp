// From a result handed to the inserter to its text readable in another
// application's field: a Qt or GTK target on the private desktop of
// Tests/DictationAppTests/Desktop/with-desktop.sh (`make bench-typing`),
// under a QWERTY, a Dvorak and a Cyrillic layout (where the paste key's V
// is found elsewhere, or bound to a spare key). And the indicator's caret
// read in a field of 1,000 characters. And the search for the focus, and a
// paste, on a browser's page of a few elements and on a long thread of more
// than 6,000 objects. And, in a Qt, a GTK and a Tk field and in xterm, each
// started anew, the first three results typed into it beside the program's
// own paste of text already on our clipboard, its floor.
#include "Adapters/Typing/ContextReader.h"
#include "Adapters/Typing/FrontmostApp.h"
#include "Adapters/Typing/TextInserter.h"
#include "Desktop/KeyboardLayout.h"
#include "Percentile.h"
#include "Platform/Accessibility/AccessibleCalls.h"
#include "Platform/Accessibility/AccessibleElement.h"
#include "Platform/Accessibility/AtSpi.h"
#include "Platform/Clipboard/SystemClipboard.h"
#include "Platform/X11/ActiveWindow.h"
#include "ProcessReadings.h"
#include "QtBenchmarkMain.h"
#include "Typing/CountingKeys.h"
#include "Typing/TargetField.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

namespace zorvi {
namespace {

const test::KeyboardLayout::Choice& layoutOf(std::int64_t index)
{
    static const test::KeyboardLayout::Choice layouts[] = {{"us"}, {"us", "dvorak"}, {"ru"}};
    return layouts[index];
}

// One target under one layout, typed into by one inserter, as the application
// types dictation after dictation: the spare key a layout lacks V for is bound
// at the first paste and kept while pastes follow.
struct TypingSession {
    TypingSession(test::TargetField::Toolkit toolkit, const test::KeyboardLayout::Choice& choice)
        : layoutSet(layout.use(choice))
        , field(toolkit)
    { }

    test::KeyboardLayout layout;
    bool layoutSet;
    test::TargetField field;
    SystemClipboard clipboard;
    test::CountingKeys keys;
    TextInserter inserter {clipboard, keys, Diagnostics::silent()};
    int round {0};
};

// Kept across the repetitions of one toolkit and layout; ended with the
// application object, whose event loop its parts need.
TypingSession& sessionFor(std::int64_t toolkit, std::int64_t layout)
{
    static std::unique_ptr<TypingSession> session;
    static std::pair<std::int64_t, std::int64_t> key {-1, -1};
    static const bool cleanup = [] {
        qAddPostRoutine([] { session.reset(); });
        return true;
    }();
    (void)cleanup;
    if (!session || key != std::pair {toolkit, layout}) {
        session.reset();
        key = {toolkit, layout};
        session = std::make_unique<TypingSession>(
            toolkit == 0 ? test::TargetField::Toolkit::qt : test::TargetField::Toolkit::gtk, layoutOf(layout));
    }
    return *session;
}

void pastedTextReadableInTarget(benchmark::State& state)
{
    state.SetLabel(layoutOf(state.range(1)).layouts + " " + layoutOf(state.range(1)).variants);
    TypingSession& session = sessionFor(state.range(0), state.range(1));
    if (!session.layoutSet) {
        state.SkipWithError("the layout could not be set");
        return;
    }
    if (!session.field.focused()) {
        state.SkipWithError("the target field never got the focus");
        return;
    }
    auto& field = session.field;
    for (auto _ : state) {
        // A fresh field text each time, so the wait cannot match an earlier one.
        // Appended rather than "w" + …, which GCC 12 misreads as an overlapping copy (-Wrestrict).
        std::string text = "w";
        text += std::to_string(++session.round);
        const auto expected = field.text() + (field.text().empty() ? "" : " ") + text;
        const auto start = std::chrono::steady_clock::now();
        if (session.inserter.insert(text, InsertMode::paste) != InsertOutcome::inserted
            || !field.waitForText(expected)) {
            state.SkipWithError("the text did not arrive");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

// Our side alone: finding the paste keys in the layout (binding a spare key
// where V is missing) and sending them, without waiting for the target.
void pasteKeysSent(benchmark::State& state)
{
    test::KeyboardLayout layout;
    if (!layout.use(layoutOf(state.range(0)))) {
        state.SkipWithError("the layout could not be set");
        return;
    }
    state.SetLabel(layoutOf(state.range(0)).layouts + " " + layoutOf(state.range(0)).variants);
    test::TargetField field(test::TargetField::Toolkit::gtk);
    if (!field.focused()) {
        state.SkipWithError("the target field never got the focus");
        return;
    }
    test::CountingKeys keys;
    for (auto _ : state) {
        if (!keys.paste(PasteChord::controlV)) {
            state.SkipWithError("the keys could not be sent");
            return;
        }
    }
}

// The indicator's caret read (what its queue runs every half second while
// listening, answered within 50 ms or dropped) in a field of 1,000 and of
// 50,000 characters with the caret in the middle, 40 times: min, median and max.
// Beside it the round trips a caret read used to make: the whole text with
// the selection, the whole text again with its length, then the box.
enum class CaretRead { now, wholeText };

bool readCaretAsBefore()
{
    AtSpi::Call call(AtSpi::startTimeout);
    const auto element = AccessibleElement::focusedInActiveWindow();
    const auto state = element ? element->textAndSelection() : std::nullopt;
    if (!state || !element->value())
        return false;
    AccessibleCalls calls(element->address());
    const auto box = calls.method("org.a11y.atspi.Text", "GetCharacterExtents",
        {static_cast<std::int32_t>(state->selection.location), std::uint32_t {0}});
    calls.wait();
    return calls.box(box).has_value();
}

void caretRead(benchmark::State& state, CaretRead how)
{
    const auto length = static_cast<int>(state.range(1));
    const QString text = QString("Dear Sam, see you soon. ").repeated(length / 24 + 1).left(length);
    test::TargetField field(state.range(0) == 0 ? test::TargetField::Toolkit::qt : test::TargetField::Toolkit::gtk,
        {"--text", text, "--select", QString::number(length / 2), "0"});
    if (!field.focused()) {
        state.SkipWithError("the target field never got the focus");
        return;
    }
    std::vector<double> samples;
    int unanswered = 0;
    for (auto _ : state) {
        for (int read = 0; read < 40; ++read) {
            const auto start = std::chrono::steady_clock::now();
            const bool answered = how == CaretRead::now ? ContextReader::caretRect().has_value() : readCaretAsBefore();
            // A read past the time-out a loaded machine can cause is counted, not timed.
            if (!answered) {
                ++unanswered;
                continue;
            }
            samples.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        if (samples.empty()) {
            state.SkipWithError("nothing was read");
            return;
        }
        state.SetIterationTime(bench::percentile(samples, 0.5) / 1000);
    }
    state.counters["min_ms"] = bench::percentile(samples, 0);
    state.counters["median_ms"] = bench::percentile(samples, 0.5);
    state.counters["max_ms"] = bench::percentile(samples, 1);
    state.counters["unanswered"] = unanswered;
}

// A browser's page in front: a thread of `paragraphs` paragraphs of a link
// each before its comment box (3,000 show more than 6,000 objects); its
// focus in the comment box's field, or on the link halfway down.
struct PageInFront {
    PageInFront(int paragraphs, const std::string& focus)
        : page(test::TargetField::Toolkit::page, {"--paragraphs", QString::number(paragraphs)})
    {
        ready = page.focusedAsItSays() && page.moveFocusTo(focus);
        const auto pid = static_cast<pid_t>(page.pid());
        for (int tries = 0; ready && FrontmostApp::application().pid != pid; ++tries) {
            if (tries == 500) {
                ready = false;
                break;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    test::TargetField page;
    bool ready {false};
    // What types into it, dictation after dictation.
    SystemClipboard clipboard;
    test::CountingKeys keys;
    TextInserter inserter {clipboard, keys, Diagnostics::silent()};
    int round {0};
};

// Kept across the repetitions of one page and focus, as a user dictates into
// the same page again and again; ended with the application object.
PageInFront& pageFor(int paragraphs, const std::string& focus)
{
    static std::unique_ptr<PageInFront> front;
    static std::pair<int, std::string> key {-1, {}};
    static const bool cleanup = [] {
        qAddPostRoutine([] { front.reset(); });
        return true;
    }();
    (void)cleanup;
    if (!front || key != std::pair {paragraphs, focus}) {
        front.reset();
        key = {paragraphs, focus};
        front = std::make_unique<PageInFront>(paragraphs, focus);
    }
    return *front;
}

// On a thread of 10 or of 3,000 paragraphs, the whole search for the focused
// element, as the inserter makes it when no
// element found before still holds (a link is never kept for later): its
// time, the calls it sends into the page, and how much more of our memory
// stays resident after the searches than before them.
void focusSearchInPage(benchmark::State& state)
{
    const bool longPage = state.range(0) != 0;
    const bool link = state.range(1) != 0;
    PageInFront& front = pageFor(longPage ? 3000 : 10, link ? "link" : "field");
    if (!front.ready) {
        state.SkipWithError("the page never had the keyboard");
        return;
    }
    std::vector<double> samples;
    std::uint64_t calls = 0;
    int missed = 0;
    const double residentBefore = bench::residentKiB(QCoreApplication::applicationPid());
    for (auto _ : state) {
        const auto sentBefore = AccessibleCalls::sent();
        const auto start = std::chrono::steady_clock::now();
        const auto found = [] {
            const AtSpi::Call call(AtSpi::defaultTimeout);
            return AccessibleElement::focusedInActiveWindow(
                nullptr, AccessibleElement::TextNext::no, AccessibleElement::Remembered::searchAgain);
        }();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        calls = AccessibleCalls::sent() - sentBefore;
        if (!found || (link ? found->role() != "link" : found->description().editable != true))
            ++missed;
        samples.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["median_ms"] = bench::percentile(samples, 0.5);
    state.counters["max_ms"] = bench::percentile(samples, 1);
    state.counters["calls"] = static_cast<double>(calls);
    state.counters["missed"] = missed;
    state.counters["resident_growth_MiB"]
        = (bench::residentKiB(QCoreApplication::applicationPid()) - residentBefore) / 1024;
}

// A result handed to the inserter until the comment box of a thread of 10 or
// of 3,000 paragraphs shows it, dictation after dictation (the field found
// before is checked, not searched).
void pastedTextReadableInPage(benchmark::State& state)
{
    PageInFront& front = pageFor(state.range(0) != 0 ? 3000 : 10, "field");
    if (!front.ready) {
        state.SkipWithError("the page never had the keyboard");
        return;
    }
    std::uint64_t calls = 0;
    for (auto _ : state) {
        const auto sentBefore = AccessibleCalls::sent();
        std::string text = "w";
        text += std::to_string(++front.round);
        const std::string shown = front.page.text();
        const auto expected = shown.empty() ? "field=" + text : shown + " " + text;
        const auto start = std::chrono::steady_clock::now();
        if (front.inserter.insert(text, InsertMode::paste) != InsertOutcome::inserted
            || !front.page.waitForText(expected)) {
            state.SkipWithError("the text did not arrive");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        calls = AccessibleCalls::sent() - sentBefore;
    }
    // Those of the main thread, in the last insertion.
    state.counters["calls"] = static_cast<double>(calls);
}

// Runs the event loop until `done` holds, looking again after each event
// rather than on a clock, so that a wait of a few milliseconds is timed to
// the event that ends it.
bool awaitEvent(const std::function<bool()>& done, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
    // Woken at the deadline at the latest; armed again each time, since a
    // timer may fire a little before the deadline has passed.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        wake.start(std::max<qint64>(1, deadline.remainingTime()));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// A field of a program of the system that tells no accessibility bus what it
// holds: a Tk entry (whose window names no process) reporting each change on
// its output, or xterm running `cat` into a pipe we read.
class PlainField {
public:
    enum class Kind { tk, xterm };

    explicit PlainField(Kind kind)
    {
        if (!m_folder.isValid())
            return;
        if (kind == Kind::tk)
            startTk();
        else
            startTerminal();
    }

    ~PlainField()
    {
        m_notifier.reset();
        if (m_pipe >= 0)
            ::close(m_pipe);
        if (m_keepOpen >= 0)
            ::close(m_keepOpen);
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

    // Its window has the keyboard, as it says itself and as the window manager names it.
    bool ready(const std::string& title)
    {
        return awaitEvent([&] { return m_ready; }, 30000) && awaitEvent([&] {
            const auto active = ActiveWindow::current();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            return active && active->title == title;
        });
    }

    const std::string& text() const { return m_text; }

private:
    void startTk()
    {
        QFile script(m_folder.filePath(QStringLiteral("field.tcl")));
        if (!script.open(QIODevice::WriteOnly))
            return;
        script.write("wm title . {Tk field}\n"
                     "entry .e -textvariable v -width 60\n"
                     "pack .e\n"
                     "trace add variable v write {apply {{args} {puts \"text $::v\"; flush stdout}}}\n"
                     "bind .e <FocusIn> {puts focused; flush stdout}\n"
                     "focus -force .e\n");
        script.close();
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine();
                if (line.startsWith("focused"))
                    m_ready = true;
                else if (line.startsWith("text "))
                    m_text = line.mid(5).chopped(1).toStdString();
            }
        });
        m_process.start(QStringLiteral("wish"), {script.fileName()});
    }

    void startTerminal()
    {
        const QByteArray fifo = m_folder.filePath(QStringLiteral("typed")).toLocal8Bit();
        if (::mkfifo(fifo.constData(), 0600) != 0)
            return;
        m_pipe = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
        // A writer of our own keeps the pipe from reading as ended between the terminal's writes.
        m_keepOpen = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        if (m_pipe < 0 || m_keepOpen < 0)
            return;
        m_notifier = std::make_unique<QSocketNotifier>(m_pipe, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
            char buffer[4096];
            for (ssize_t got; (got = ::read(m_pipe, buffer, sizeof buffer)) > 0;)
                m_text.append(buffer, static_cast<std::size_t>(got));
            if (!m_ready && m_text.rfind("ready", 0) == 0) {
                m_ready = true;
                m_text.erase(0, 5);
            }
        });
        const QString pipe = QString::fromLocal8Bit(fifo);
        m_process.start(QStringLiteral("xterm"),
            {QStringLiteral("-T"), QStringLiteral("Terminal"), QStringLiteral("-e"), QStringLiteral("sh"),
                QStringLiteral("-c"),
                QStringLiteral("stty -icanon -echo; printf ready > '%1'; exec cat > '%1'").arg(pipe)});
    }

    QTemporaryDir m_folder;
    QProcess m_process;
    int m_pipe {-1};
    int m_keepOpen {-1};
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_ready {false};
    std::string m_text;
};

// One of the four targets, started anew: what it shows, and the keys it pastes with.
struct FreshTarget {
    explicit FreshTarget(std::int64_t kind)
    {
        switch (kind) {
        case 0:
        case 1:
            field = std::make_unique<test::TargetField>(
                kind == 0 ? test::TargetField::Toolkit::qt : test::TargetField::Toolkit::gtk);
            ready = field->frontmost();
            break;
        default:
            plain = std::make_unique<PlainField>(kind == 2 ? PlainField::Kind::tk : PlainField::Kind::xterm);
            ready = plain->ready(kind == 2 ? "Tk field" : "Terminal");
            chord = kind == 2 ? PasteChord::controlV : PasteChord::shiftInsertPrimary;
            break;
        }
    }

    std::string text() const { return field ? field->text() : plain->text(); }
    // Until what it shows ends with `word`.
    bool shows(const std::string& word) const
    {
        return awaitEvent([&] {
            const std::string now = text();
            return now.size() >= word.size() && now.compare(now.size() - word.size(), word.size(), word) == 0;
        });
    }

    std::unique_ptr<test::TargetField> field;
    std::unique_ptr<PlainField> plain;
    PasteChord chord {PasteChord::controlV};
    bool ready {false};
};

const char* targetName(std::int64_t kind)
{
    static constexpr std::array<const char*, 4> names = {"Qt field", "GTK field", "Tk field", "xterm"};
    return names.at(static_cast<std::size_t>(kind));
}

// In a Qt (0), GTK (1) or Tk (2) field or xterm (3), started anew for each of
// `rounds` rounds: a result handed to the inserter until the target shows it,
// for its first, second and third dictation (a second apart, as a user's
// are, so that the restore of the user's clipboard comes between); then the
// target's own paste, its floor: the paste keys pressed with the text
// already on our clipboard (xterm: our primary selection), until it shows
// it. Medians of each over the rounds, and each paste's over the floor.
void pasteBesideOwnPaste(benchmark::State& state)
{
    const std::int64_t kind = state.range(0);
    state.SetLabel(targetName(kind));
    constexpr int rounds = 8;
    constexpr int pastes = 3;
    SystemClipboard clipboard;
    SystemClipboard primary {SystemClipboard::Selection::primary};
    test::CountingKeys keys;
    TextInserter inserter {clipboard, keys, Diagnostics::silent()};
    std::array<std::vector<double>, pastes> typed;
    std::vector<double> floor;
    int word = 0;
    const auto milliseconds = [](std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    const auto pause = [](int ms) { awaitEvent([] { return false; }, ms); };
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            FreshTarget target(kind);
            if (!target.ready) {
                state.SkipWithError("the target never had the keyboard");
                return;
            }
            pause(300);
            for (int paste = 0; paste < pastes; ++paste) {
                std::string text = "w";
                text += std::to_string(++word);
                const auto start = std::chrono::steady_clock::now();
                if (inserter.insert(text, InsertMode::paste) != InsertOutcome::inserted || !target.shows(text)) {
                    state.SkipWithError("the text did not arrive");
                    return;
                }
                typed[static_cast<std::size_t>(paste)].push_back(milliseconds(start));
                pause(1000);
            }
            for (int paste = 0; paste < pastes; ++paste) {
                std::string text = " f";
                text += std::to_string(++word);
                SystemClipboard& selection = target.chord == PasteChord::shiftInsertPrimary ? primary : clipboard;
                selection.write({{QStringLiteral("text/plain"), QByteArray::fromStdString(text)}});
                pause(300);
                const auto start = std::chrono::steady_clock::now();
                if (!keys.paste(target.chord) || !target.shows(text)) {
                    state.SkipWithError("the target's own paste did not arrive");
                    return;
                }
                floor.push_back(milliseconds(start));
                pause(300);
            }
        }
        state.SetIterationTime(bench::percentile(typed[0], 0.5) / 1000);
    }
    const double floorMedian = bench::percentile(floor, 0.5);
    state.counters["floor_ms"] = floorMedian;
    for (std::size_t paste = 0; paste < typed.size(); ++paste) {
        const double median = bench::percentile(typed[paste], 0.5);
        state.counters["paste" + std::to_string(paste + 1) + "_ms"] = median;
        state.counters["paste" + std::to_string(paste + 1) + "_x"] = median / floorMedian;
    }
}

double percentile95(const std::vector<double>& values)
{
    return bench::percentile(values, 0.95);
}

BENCHMARK(pastedTextReadableInTarget)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"gtk", "layout"})
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(40)
    ->ComputeStatistics("p95", percentile95)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(caretRead, now, CaretRead::now)
    ->ArgsProduct({{0, 1}, {1'000, 50'000}})
    ->ArgNames({"gtk", "characters"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(caretRead, asBefore, CaretRead::wholeText)
    ->ArgsProduct({{0, 1}, {1'000, 50'000}})
    ->ArgNames({"gtk", "characters"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(focusSearchInPage)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"long", "link"})
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(pastedTextReadableInPage)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("long")
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(20)
    ->ComputeStatistics("p95", percentile95)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(pasteBesideOwnPaste)
    ->DenseRange(0, 3)
    ->ArgName("target")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(pasteKeysSent)->Arg(0)->Arg(1)->Arg(2)->ArgName("layout")->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zorvi

int main(int argc, char** argv)
{
    return zorvi::bench::runWithQt<QApplication>(argc, argv);
}
