/*
 * Finds the picture folder, loads PNG files from it by name and paints the face from one of two of
 * them. paintFace asks image for its picture, which reads the disk only when the name is not yet
 * in its table.
 */
#include "Kit/Drawing/Illustration.h"

#include "QtSupport/OwnPng.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>

namespace zorvi::app::Illustration {

QString folder()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Illustrations"));
    if (QFileInfo(beside).isDir())
        return beside;
    return QStringLiteral(ZORVI_ILLUSTRATIONS_DIR);
}

std::optional<QImage> image(const QString& name)
{
    static QHash<QString, QImage> loaded;
    if (const auto found = loaded.constFind(name); found != loaded.constEnd())
        return *found;
    const QImage picture = OwnPng::read(QDir(folder()).filePath(name + QStringLiteral(".png")));
    // A failure is not stored, so the next call tries the folder again.
    if (picture.isNull())
        return std::nullopt;
    loaded.insert(name, picture);
    return picture;
}

QColor faceBackground(bool dark)
{
    return dark ? QColor(0, 0, 0) : QColor(249, 247, 245);
}

void paintFace(QPainter& painter, const QRectF& frame, bool dark)
{
    painter.fillRect(frame, faceBackground(dark));
    const std::optional<QImage> picture
        = image(dark ? QStringLiteral("banner-face-dark") : QStringLiteral("banner-face"));
    if (!picture || frame.isEmpty())
        return;
    // Scaled to fill: the picture covers the whole frame and the overflow is cut off evenly.
    const QSizeF size = picture->size();
    // The larger ratio makes both sides cover the frame. A 400 by 200 picture in a 100 by 100
    // frame gets scale 0.5, so a 200 by 200 source is cut out, starting at x 100, y 0.
    const double scale = std::max(frame.width() / size.width(), frame.height() / size.height());
    const QSizeF shown(frame.width() / scale, frame.height() / scale);
    const QRectF source(QPointF((size.width() - shown.width()) / 2, (size.height() - shown.height()) / 2), shown);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(frame, *picture, source);
    painter.restore();
}

} // namespace zorvi::app::Illustration
