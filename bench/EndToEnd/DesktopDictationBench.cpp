// Whole dictations on the private desktop and sound server of
// Tests/EndToEnd/with-desktop-and-sound.sh (`make bench`): the engine wired to
// the X key tap, the virtual microphone, the stand-in service and a Qt field.
// Per dictation it measures the key press (as on the display's own keyboard)
// to the "start" leaving for the service, the release to the "stop" (which
// follows the last audio), and the result's arrival to its text readable in
// the field. Times are taken on the main thread's polling loop, about 1 ms fine.
// Beside the last it measures its floor: the same field showing a text pasted
// by Ctrl+V with the clipboard already ours, which no inserter can beat.
#include "Adapters/Typing/ContextReader.h"
#include "Adapters/Typing/FrontmostApp.h"
#include "Desktop/DesktopDictation.h"
#include "Desktop/PhysicalKeyboard.h"
#include "Percentile.h"
#include "Platform/AccessibleElement.h"
#include "Platform/ActiveWindow.h"
#include "Platform/AtSpi.h"
#include "QtBenchmarkMain.h"
#include "Shortcuts/KeyCode.h"
#include "SoundServer.h"
#include "AppTestSupport/EventLoop.h"
#include "Typing/TargetField.h"

#include <QApplication>
#include <QClipboard>
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <vector>

namespace zorvi {
namespace {

using Clock = std::chrono::steady_clock;
using test::waitUntil;

double milliseconds(Clock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}

// The frame of that type sent at or after `since`, if any.
const test::WatchedServer::Sent* sentSince(
    const test::DesktopDictation& dictation, const char* type, Clock::time_point since)
{
    const auto* sent = dictation.server().last(type);
    return sent && sent->at >= since ? sent : nullptr;
}

void desktopDictation(benchmark::State& state)
{
    test::DesktopDictation dictation(Diagnostics::silent());
    test::PhysicalKeyboard hands;
    if (!hands.ready() || !dictation.ready()) {
        state.SkipWithError("needs the desktop and sound server of with-desktop-and-sound.sh");
        return;
    }
    test::TargetField field(test::TargetField::Toolkit::qt);
    if (!field.focused()) {
        state.SkipWithError("the target field never got the focus");
        return;
    }
    const test::SoundServer::Feed speech(QStringLiteral("mic_feed"));

    std::vector<double> keyDownToStart;
    std::vector<double> releaseToStop;
    std::vector<double> resultToText;
    std::vector<double> pasteFloor;
    for (auto _ : state) {
        const std::string before = field.text();
        const std::size_t results = dictation.results().size();

        const Clock::time_point pressed = Clock::now();
        hands.press(KeyCode::rightAlt);
        if (!waitUntil([&] { return sentSince(dictation, "start", pressed) != nullptr; })) {
            state.SkipWithError("no start was sent");
            return;
        }
        const auto* start = sentSince(dictation, "start", pressed);
        keyDownToStart.push_back(milliseconds(start->at - pressed));
        state.SetIterationTime(std::chrono::duration<double>(start->at - pressed).count());
        // Held past the tap threshold, so that the release ends the dictation.
        waitUntil([] { return false; }, 700);

        const Clock::time_point released = Clock::now();
        hands.release(KeyCode::rightAlt);
        if (!waitUntil([&] { return sentSince(dictation, "stop", released) != nullptr; })) {
            state.SkipWithError("no stop was sent");
            return;
        }
        releaseToStop.push_back(milliseconds(sentSince(dictation, "stop", released)->at - released));

        if (!waitUntil([&] { return dictation.results().size() > results; }, 20000)) {
            state.SkipWithError("no result came");
            return;
        }
        const auto& received = dictation.results().back();
        if (!waitUntil([&] { return field.text() != before && field.text().ends_with(received.result.text); })) {
            state.SkipWithError("the text did not arrive in the field");
            return;
        }
        resultToText.push_back(milliseconds(Clock::now() - received.at));
        // Past the double-tap window and the clipboard's restore before the next press.
        waitUntil([] { return false; }, 900);

        const std::string pasted = " floor " + std::to_string(pasteFloor.size());
        QGuiApplication::clipboard()->setText(QString::fromStdString(pasted));
        waitUntil([] { return false; }, 50);
        const Clock::time_point pasting = Clock::now();
        hands.press(KeyCode::leftCtrl);
        hands.tap(KeyCode::v);
        hands.release(KeyCode::leftCtrl);
        if (!waitUntil([&] { return field.text().ends_with(pasted); })) {
            state.SkipWithError("the pasted text did not arrive in the field");
            return;
        }
        pasteFloor.push_back(milliseconds(Clock::now() - pasting));
        waitUntil([] { return false; }, 100);
    }
    state.counters["keydown_start_median_ms"] = bench::percentile(keyDownToStart, 0.5);
    state.counters["keydown_start_p95_ms"] = bench::percentile(keyDownToStart, 0.95);
    state.counters["release_stop_median_ms"] = bench::percentile(releaseToStop, 0.5);
    state.counters["release_stop_p95_ms"] = bench::percentile(releaseToStop, 0.95);
    state.counters["result_text_median_ms"] = bench::percentile(resultToText, 0.5);
    state.counters["result_text_p95_ms"] = bench::percentile(resultToText, 0.95);
    state.counters["paste_floor_median_ms"] = bench::percentile(pasteFloor, 0.5);
    state.counters["paste_floor_p95_ms"] = bench::percentile(pasteFloor, 0.95);
}
BENCHMARK(desktopDictation)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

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
    return zorvi::bench::runWithQt<QApplication>(argc, argv);
}
