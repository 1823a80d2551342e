#pragma once

#include "Platform/Session/Appearance.h"
#include "Snapshot/SnapshotFailure.h"

#include <QSize>
#include <QString>
#include <memory>
#include <optional>

class QAbstractScrollArea;
class QImage;
class QWidget;

namespace zorvi::app {

// Turns one view into one PNG file. The view is laid out off screen at a
// fixed size, left to settle (every pending event of the Qt loop runs, as
// often as new ones appear, up to a bound), optionally scrolled to its end,
// and drawn at one device pixel ratio for every image, so that the same
// view gives the same bytes on every run.
namespace SnapshotWriter {

// Two image pixels per device-independent pixel keep text sharp for review.
inline constexpr double pixelRatio = 2.0;

enum class ScrollToEnd { no, yes };

// Renders the view (which the writer owns and deletes) at `size`; a width or
// height of 0 is replaced by the view's fitting size. The appearance is
// given to a `Themed` root. An existing file is replaced whole (written aside,
// then renamed). Returns the failure, if any.
std::optional<SnapshotFailure> write(
    std::unique_ptr<QWidget> view, QSize size, Appearance appearance, const QString& path, ScrollToEnd scroll);

// The same, to an image in memory (for tests and benchmarks); a null image
// when nothing could be drawn.
QImage render(QWidget& view, QSize size, Appearance appearance, ScrollToEnd scroll);

// Encodes a drawn image to `path` as `write` does. Touches no widget: it may
// run on another thread than the one that drew.
std::optional<SnapshotFailure> save(const QImage& image, const QString& path);

// The first scroll area under `root`, the root included, depth first in the
// order of the children.
QAbstractScrollArea* firstScrollArea(QWidget* root);

// The size a view asks for at `size`, where 0 means "as it fits".
QSize fittingSize(QWidget& view, QSize size);

} // namespace SnapshotWriter

} // namespace zorvi::app
