/*
 * Renders a share card off screen and hands it on as an image, as PNG data or through the
 * clipboard. Both png and copy start from image, so they deliver the same pixels, and a null
 * picture ends either of them early with an empty or false result.
 */
#include "Share/ShareImage.h"

#include "Share/ShareCardView.h"

#include <QBuffer>
#include <QClipboard>
#include <QColorSpace>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <cmath>

namespace zorvi::app::ShareImage {

QImage image(const ShareCard& card, Lang lang, bool dark)
{
    const int pixels = static_cast<int>(std::lround(side * scale));
    QImage picture(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return {};
    picture.setColorSpace(QColorSpace::SRgb);
    // From here the painter works in points: the card is laid out on a square of 540 that covers
    // 1080 pixels.
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    if (!painter.isActive())
        return {};
    ShareCardView::paint(
        painter, card, {.lang = lang, .dark = dark, .side = side, .rounded = false, .selected = false});
    // Painting ends here because the picture's pixel ratio is changed and its pixels are converted
    // next.
    painter.end();
    // What is shared is the bitmap itself, 1080 pixels a side.
    picture.setDevicePixelRatio(1);
    // Every pixel is painted: the picture needs no alpha channel.
    return picture.convertToFormat(QImage::Format_RGB32);
}

std::optional<QByteArray> png(const ShareCard& card, Lang lang, bool dark)
{
    const QImage picture = image(card, lang, dark);
    if (picture.isNull())
        return std::nullopt;
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG") || data.isEmpty())
        return std::nullopt;
    return data;
}

bool copy(const ShareCard& card, Lang lang, bool dark)
{
    const QImage picture = image(card, lang, dark);
    if (picture.isNull())
        return false;
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG") || data.isEmpty())
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return false;
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("image/png"), data);
    // Other programs may ask for the picture in another format; Qt converts it for them.
    mime->setImageData(picture);
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    clipboard->setMimeData(mime, QClipboard::Clipboard);
    return true;
}

} // namespace zorvi::app::ShareImage
