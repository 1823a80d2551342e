// From a result handed to the inserter to its text readable in another
// application's field: a Qt or GTK target on the private desktop of
// Tests/DictationAppTests/Desktop/with-desktop.sh (`make bench-typing`),
// under a QWERTY, a Dvorak and a Cyrillic layout (where the paste key's V
// is found elsewhere, or bound to a spare key).
#include "Adapters/Typing/TextInserter.h"
#include "Desktop/KeyboardLayout.h"
#include "Percentile.h"
#include "Platform/SystemClipboard.h"
#include "QtBenchmarkMain.h"
#include "Typing/CountingKeys.h"
#include "Typing/TargetField.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace zorvi {
namespace {

const test::KeyboardLayout::Choice& layoutOf(std::int64_t index)
{
    static const test::KeyboardLayout::Choice layouts[] = {{"us"}, {"us", "dvorak"}, {"ru"}};
    return layouts[index];
}

void pastedTextReadableInTarget(benchmark::State& state)
{
    test::KeyboardLayout layout;
    if (!layout.use(layoutOf(state.range(1)))) {
        state.SkipWithError("the layout could not be set");
        return;
    }
    state.SetLabel(layoutOf(state.range(1)).layouts + " " + layoutOf(state.range(1)).variants);
    test::TargetField field(state.range(0) == 0 ? test::TargetField::Toolkit::qt : test::TargetField::Toolkit::gtk);
    if (!field.focused()) {
        state.SkipWithError("the target field never got the focus");
        return;
    }
    SystemClipboard clipboard;
    test::CountingKeys keys;
    TextInserter inserter(clipboard, keys, Diagnostics::silent());
    int round = 0;
    for (auto _ : state) {
        // A fresh field text each time, so the wait cannot match an earlier one.
        // Appended rather than "w" + …, which GCC 12 misreads as an overlapping copy (-Wrestrict).
        std::string text = "w";
        text += std::to_string(++round);
        const auto expected = field.text() + (field.text().empty() ? "" : " ") + text;
        const auto start = std::chrono::steady_clock::now();
        if (inserter.insert(text, InsertMode::paste) != InsertOutcome::inserted || !field.waitForText(expected)) {
            state.SkipWithError("the text did not arrive");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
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

} // namespace
} // namespace zorvi

int main(int argc, char** argv)
{
    return zorvi::bench::runWithQt<QApplication>(argc, argv);
}
