#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

namespace zorvi::app {

// The pictures of the resource folder "Illustrations", and the product's
// face drawn from them: the picture "banner-face" (or "banner-face-dark")
// scaled to fill its frame over a plain background, warm white or black.
namespace Illustration {

// "Illustrations" beside the executable (an installed layout), else the source tree's.
QString folder();

// The PNG picture of that name, loaded once and kept for the process; none
// when the folder has no such picture or it cannot be read (a later call
// looks again). Main thread only.
std::optional<QImage> image(const QString& name);

// The face's background: sRGB 249, 247, 245, or black when dark.
QColor faceBackground(bool dark);

// Paints the face filling `frame` (the picture cropped to the frame's
// proportions, smoothly scaled); without the picture only the background.
void paintFace(QPainter& painter, const QRectF& frame, bool dark);

} // namespace Illustration

} // namespace zorvi::app
