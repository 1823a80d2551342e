/*
 * Draws a widget into an image and stores that image as a PNG. `render` sets the appearance, fixes
 * the size, shows the view off screen, lets it settle and paints it, and `save` encodes the result
 * and replaces the file. `write` joins the two and deletes the view in between. Drawing needs the
 * thread of the widgets, while saving works on the image alone.
 */
#include "Snapshot/SnapshotWriter.h"

#include "Kit/Theme/Themed.h"
#include "Snapshot/SnapshotPng.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QImage>
#include <QLayout>
#include <QSaveFile>
#include <QScrollBar>
#include <QWidget>

namespace zorvi::app::SnapshotWriter {

namespace {

// Views settle within a few turns; the bound only stops a view that keeps
// posting work to itself.
constexpr int settleTurns = 8;

// Reads each row as 32-bit pixels with alpha in the top byte, so the image must have such a
// format, as the one from `render` does. The first pixel below 255 ends the scan.
bool everyPixelOpaque(const QImage& image)
{
    const int width = image.width();
    const int height = image.height();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (qAlpha(row[x]) != 255)
                return false;
        }
    }
    return true;
}

// Runs a fixed eight turns with no test for an idle view. Activating the layout comes last in a
// turn, and the events it posts are delivered in the next one.
void settle(QWidget& view)
{
    for (int turn = 0; turn < settleTurns; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (view.layout() != nullptr)
            view.layout()->activate();
    }
}

} // namespace

QAbstractScrollArea* firstScrollArea(QWidget* root)
{
    if (root == nullptr)
        return nullptr;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(root))
        return area;
    // Children that are not widgets, such as layouts, cast to null and are passed over by the null
    // check above. A nested area in an earlier child wins over a direct one in a later child.
    for (QObject* child : root->children()) {
        if (auto* found = firstScrollArea(qobject_cast<QWidget*>(child)))
            return found;
    }
    return nullptr;
}

QSize fittingSize(QWidget& view, QSize size)
{
    view.ensurePolished();
    if (view.layout() != nullptr)
        view.layout()->activate();
    const QSize hint = view.sizeHint().expandedTo(view.minimumSizeHint());
    const int width = size.width() > 0 ? size.width() : hint.width();
    int height = size.height();
    // The width is settled first because the height may depend on it: for 760 × 0, a view with
    // wrapping text is asked for its height at 760, not at the width of its hint.
    if (height <= 0)
        height = view.hasHeightForWidth() ? view.heightForWidth(width) : hint.height();
    // A view without a layout may give an invalid hint of -1, so both sides are kept at 1 or more.
    return {std::max(1, width), std::max(1, height)};
}

QImage render(QWidget& view, QSize size, Appearance appearance, ScrollToEnd scroll)
{
    if (auto* themed = qobject_cast<Themed*>(&view))
        themed->setAppearance(appearance);
    // Laid out and shown like a window, but never placed on a screen.
    view.setAttribute(Qt::WA_DontShowOnScreen);
    const QSize frame = fittingSize(view, size);
    view.resize(frame);
    view.show();
    settle(view);
    // The scroll range is known only after the layout has settled, so the maximum is read here and
    // not earlier. The second settling delivers what the scrolling itself posts.
    if (scroll == ScrollToEnd::yes) {
        if (QAbstractScrollArea* area = firstScrollArea(&view)) {
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            settle(view);
        }
    }
    // A frame of 760 × 600 gives 1520 × 1200 pixels. Without the device pixel ratio set below, the
    // view would be painted into the top left quarter only.
    QImage image(frame * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(pixelRatio);
    // A new QImage holds undefined pixels, so it is cleared first; what the view leaves unpainted
    // stays transparent.
    image.fill(Qt::transparent);
    view.render(&image);
    view.hide();
    return image;
}

std::optional<SnapshotFailure> write(
    std::unique_ptr<QWidget> view, QSize size, Appearance appearance, const QString& path, ScrollToEnd scroll)
{
    const QImage image = render(*view, size, appearance, scroll);
    // The image is independent of the widget, so the view is freed before the encoding starts.
    view.reset();
    return save(image, path);
}

std::optional<SnapshotFailure> save(const QImage& image, const QString& path)
{
    if (image.isNull())
        return SnapshotFailure {path, QStringLiteral("cannot draw the view")};
    // Data goes to a temporary file until `commit` renames it, so a return before that leaves an
    // older image at `path` as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return SnapshotFailure {path, QStringLiteral("cannot write the image: ") + file.errorString()};
    // An opaque image is written without its alpha channel: smaller and faster.
    const QByteArray encoded = SnapshotPng::encode(image, everyPixelOpaque(image));
    if (file.write(encoded) != encoded.size()) {
        file.cancelWriting();
        return SnapshotFailure {path, QStringLiteral("cannot write the image: ") + file.errorString()};
    }
    if (!file.commit())
        return SnapshotFailure {path, QStringLiteral("cannot write the image: ") + file.errorString()};
    return std::nullopt;
}

} // namespace zorvi::app::SnapshotWriter
