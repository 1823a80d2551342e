#pragma once

#include <QImage>
#include <QString>

namespace zorvi::app::OwnPng {

// A PNG file of the application's own, read by Qt's built-in reader alone.
// Reading by path or with the format named still has Qt load every
// image-format plugin to ask whether one claims the format, which maps a
// handful of libraries into the process at its first drawing. Null when
// the file is missing or not a PNG.
QImage read(const QString& path);

} // namespace zorvi::app::OwnPng
