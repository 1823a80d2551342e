#include "Character/CharacterIndicator.h"
#include "IndicatorPanel/CharacterFrames.h"
#include "IndicatorPanel/CharacterIndicatorView.h"
#include "IndicatorPanel/IndicatorModelObject.h"
#include "Kit/FontLoader.h"
#include "Kit/Themed.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>

namespace zorvi::app {
namespace {

// One animation tick of the listening indicator as the panel will run it: the
// animation answers a new frame for a changing level, the model publishes it,
// and the view repaints what changed into a window-sized image (the screen's
// backing store), at the high-density scale. Target: well under 1 ms, so that
// a 60 Hz animation costs under 2 % of a core.
void BM_IndicatorListeningFrame(benchmark::State& state)
{
    FontLoader::registerBundledFonts(Diagnostics::silent());
    const TimePoint start = std::chrono::sys_days {std::chrono::year {2026} / 10 / 14};
    TimePoint now = start;
    IndicatorModelObject object(CharacterFrames::shared(), [&now] { return now; });
    IndicatorModel& model = object.model();
    model.setHovering(true);
    model.setState(IndicatorState::listening());
    Themed root(ThemeContext {.appearance = Appearance::dark, .lang = Lang::en});
    auto* view = new CharacterIndicatorView(object, [&now] { return now; });
    root.setContent(view);
    root.setAttribute(Qt::WA_DontShowOnScreen);
    root.resize(view->size());
    root.show();
    QApplication::processEvents();

    CharacterIndicator animation(CharacterFrames::shared().manifest());
    QImage backing(root.size() * 2, QImage::Format_ARGB32_Premultiplied);
    backing.setDevicePixelRatio(2);
    int tick = 0;
    for (auto _ : state) {
        now += std::chrono::milliseconds(16);
        const float level = static_cast<float>(0.5 + 0.5 * std::sin(tick++ * 0.3));
        model.setFrame(animation.update(IndicatorState::listening(), level, now));
        backing.fill(Qt::transparent);
        root.render(&backing);
        benchmark::DoNotOptimize(backing.constBits());
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IndicatorListeningFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zorvi::app
