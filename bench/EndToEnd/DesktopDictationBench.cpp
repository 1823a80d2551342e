// Whole dictations on the private desktop and sound server of
// Tests/EndToEnd/with-desktop-and-sound.sh (`make bench`): the engine wired to
// the X key tap, the virtual microphone, the stand-in service and a Qt field.
// Per dictation it measures the key press (as on the display's own keyboard)
// to the "start" leaving for the service, the release to the "stop" (which
// follows the last audio), and the result's arrival to its text readable in
// the field. Times are taken on the main thread's polling loop, about 1 ms fine.
#include "Desktop/DesktopDictation.h"
#include "Desktop/PhysicalKeyboard.h"
#include "Percentile.h"
#include "QtBenchmarkMain.h"
#include "Shortcuts/KeyCode.h"
#include "SoundServer.h"
#include "AppTestSupport/EventLoop.h"
#include "Typing/TargetField.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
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
    }
    state.counters["keydown_start_median_ms"] = bench::percentile(keyDownToStart, 0.5);
    state.counters["keydown_start_p95_ms"] = bench::percentile(keyDownToStart, 0.95);
    state.counters["release_stop_median_ms"] = bench::percentile(releaseToStop, 0.5);
    state.counters["release_stop_p95_ms"] = bench::percentile(releaseToStop, 0.95);
    state.counters["result_text_median_ms"] = bench::percentile(resultToText, 0.5);
    state.counters["result_text_p95_ms"] = bench::percentile(resultToText, 0.95);
}
BENCHMARK(desktopDictation)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zorvi

int main(int argc, char** argv)
{
    return zorvi::bench::runWithQt<QApplication>(argc, argv);
}
