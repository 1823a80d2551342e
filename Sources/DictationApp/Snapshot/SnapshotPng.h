#pragma once

#include <QByteArray>

class QImage;

namespace zorvi::app::SnapshotPng {

// The image as a PNG file: 8-bit RGB when `opaque` (every pixel's alpha is
// 255), else 8-bit RGBA, unfiltered rows in one zlib stream of a low level.
// Qt's own writer tries every row filter on every row and compresses
// harder, which made encoding most of a snapshot run; for the flat colours
// of a drawn view this is several times faster for files about as small.
// Null for a null image.
QByteArray encode(const QImage& image, bool opaque);

} // namespace zorvi::app::SnapshotPng
