#include "QtBenchmarkMain.h"

#include "Kit/Drawing/SystemSymbol.h"
#include "Kit/Text/FontLoader.h"
#include "Kit/Theme/Themed.h"
#include "Models/SettingsStoreObject.h"
#include "Snapshot/GalleryStates.h"
#include "Snapshot/SnapshotSession.h"
#include "Snapshot/SnapshotWriter.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace zorvi::app {
namespace {

void prepareGalleryBench()
{
    FontLoader::registerBundledFonts(Diagnostics::silent());
    SystemSymbol::useAdwaitaTheme();
}

// One gallery sheet from its setup to the PNG file, as the snapshot mode makes each image.
void BM_GalleryImage(benchmark::State& state)
{
    prepareGalleryBench();
    QTemporaryDir folder;
    SnapshotSession session;
    const std::vector<SnapshotState> states = GalleryStates::states();
    const SnapshotState& buttons = states.front();
    const QString path = folder.filePath(QStringLiteral("image.png"));
    for (auto _ : state) {
        const auto store = session.freshStore();
        auto root = std::make_unique<Themed>(ThemeContext {.appearance = Appearance::light, .lang = Lang::ar});
        root->setContent(buttons.build(*store, Lang::ar));
        const auto failure = SnapshotWriter::write(
            std::move(root), buttons.size, Appearance::light, path, SnapshotWriter::ScrollToEnd::no);
        benchmark::DoNotOptimize(failure);
    }
    state.SetLabel(buttons.name);
}
BENCHMARK(BM_GalleryImage)->Unit(benchmark::kMillisecond);

// The same sheet drawn into memory only: the difference to the one above is the PNG file.
void BM_GalleryDraw(benchmark::State& state)
{
    prepareGalleryBench();
    SnapshotSession session;
    const SnapshotState buttons = GalleryStates::states().front();
    for (auto _ : state) {
        const auto store = session.freshStore();
        Themed root(ThemeContext {.appearance = Appearance::light, .lang = Lang::ar});
        root.setContent(buttons.build(*store, Lang::ar));
        const QImage image
            = SnapshotWriter::render(root, buttons.size, Appearance::light, SnapshotWriter::ScrollToEnd::no);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_GalleryDraw)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zorvi::app

// Drawn off screen with the bundled fonts, as the snapshot mode draws.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return zorvi::bench::runWithQt<QApplication>(argc, argv);
}
