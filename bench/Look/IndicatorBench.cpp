#include "Character/CharacterIndicator.h"
#include "IndicatorPanel/Look/CharacterFrames.h"
#include "IndicatorPanel/Panel/CharacterIndicatorView.h"
#include "IndicatorPanel/Pills/IndicatorIcon.h"
#include "IndicatorPanel/Pills/VoiceWave.h"
#include "Kit/Text/FontLoader.h"
#include "Kit/Theme/Themed.h"
#include "Models/IndicatorModelObject.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>

namespace zorvi::app {
namespace {

// One animation tick of the listening indicator (controls shown) as the panel
// will run it: the animation answers a new frame for a changing level, the
// model publishes it, and the view repaints into a window-sized image (the
// screen's backing store). `Region` repaints what a
// tick marks dirty (the character's reach and the wave), `Whole` the whole
// view. Qt's raster engine splits tall fills over its own thread pool, so
// on a busy machine the high-density figure is mostly thread hand-overs.
// Target: well under 1 ms, so that a 60 Hz animation costs under 2 % of
// a core.
enum class IndicatorRepaint { region, whole };

void indicatorListeningFrame(benchmark::State& state, IndicatorRepaint repaint)
{
    const int ratio = static_cast<int>(state.range(0));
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
    QImage backing(root.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    backing.setDevicePixelRatio(ratio);
    int tick = 0;
    for (auto _ : state) {
        now += std::chrono::milliseconds(16);
        const float level = static_cast<float>(0.5 + 0.5 * std::sin(tick++ * 0.3));
        model.setFrame(animation.update(IndicatorState::listening(), level, now));
        if (repaint == IndicatorRepaint::whole) {
            backing.fill(Qt::transparent);
            root.render(&backing);
        } else {
            const QRegion dirty = QRegion(view->icon()->reach().translated(view->icon()->mapTo(&root, QPoint())))
                + QRegion(QRect(view->wave()->mapTo(&root, QPoint()), view->wave()->size()));
            root.render(&backing, dirty.boundingRect().topLeft(), dirty);
        }
        benchmark::DoNotOptimize(backing.constBits());
    }
    state.counters["frames/s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
void BM_IndicatorListeningFrameRegion(benchmark::State& state)
{
    indicatorListeningFrame(state, IndicatorRepaint::region);
}
// At one and two device pixels per point (a standard and a high-density screen).
BENCHMARK(BM_IndicatorListeningFrameRegion)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_IndicatorListeningFrameWhole(benchmark::State& state)
{
    indicatorListeningFrame(state, IndicatorRepaint::whole);
}
BENCHMARK(BM_IndicatorListeningFrameWhole)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zorvi::app
