/*
 * Paints a PNG from the illustrations folder across the whole widget, over a background colour.
 * Each paint asks the theme for light or dark, picks the colour and file name to match, and takes
 * the image from a cache shared by all instances. Where the dark file is missing, the dark
 * background stands alone; the light picture does not replace it.
 */
#include "Kit/Illustration.h"

#include "Kit/ThemeContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace zorvi::app {

Illustration* Illustration::face(QWidget* parent)
{
    return new Illustration(QStringLiteral("banner-face"), QColor(249, 247, 245), QColor(Qt::black), parent);
}

Illustration::Illustration(QString name, QColor lightBackground, QColor darkBackground, QWidget* parent)
    : QWidget(parent)
    , m_name(std::move(name))
    , m_light(lightBackground)
    , m_dark(darkBackground)
{ }

void Illustration::setCorner(double corner)
{
    m_corner = corner;
    update();
}

QString Illustration::folder()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Illustrations"));
    if (QFileInfo(beside).isDir())
        return beside;
    return QStringLiteral(ZORVI_ILLUSTRATIONS_DIR);
}

QImage Illustration::picture(const QString& name)
{
    // Main thread only, like every view.
    static QHash<QString, QImage> pictures;
    const auto found = pictures.constFind(name);
    if (found != pictures.constEnd())
        return *found;
    const QImage image(QDir(folder()).filePath(name + QStringLiteral(".png")));
    // A null image is kept too, so a missing file is looked for once and one added later is not
    // seen until the next start.
    pictures.insert(name, image);
    return image;
}

void Illustration::paintEvent(QPaintEvent*)
{
    const bool dark = ThemeContext::of(this).isDark();
    QPainter painter(this);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    if (m_corner > 0) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), m_corner, m_corner);
        // Set before any drawing, so that the background and the picture are both cut to the
        // rounded shape.
        painter.setClipPath(shape);
    }
    painter.fillRect(rect(), dark ? m_dark : m_light);
    const QImage image = picture(dark ? m_name + QStringLiteral("-dark") : m_name);
    if (image.isNull())
        return;
    // Scaled to fill: the picture covers the view, cut evenly at the longer sides.
    const QSizeF scaled = QSizeF(image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    // A 100 by 100 picture in a 200 by 80 view scales to 200 by 200 and starts at y = (80 - 200) /
    // 2 = -60, so 60 is cut above and below.
    const QRectF target(
        (width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(), scaled.height());
    painter.drawImage(target, image);
}

} // namespace zorvi::app
