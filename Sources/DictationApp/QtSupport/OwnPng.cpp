#include "QtSupport/OwnPng.h"

#include <QImageReader>

namespace zorvi::app::OwnPng {

QImage read(const QString& path)
{
    QImageReader reader(path, "png");
    // Without detection the named format goes straight to the built-in handler.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace zorvi::app::OwnPng
