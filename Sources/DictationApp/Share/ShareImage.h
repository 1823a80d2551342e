#pragma once

#include "Interface/Lang.h"
#include "ShareCards/ShareCard.h"

#include <QByteArray>
#include <QImage>
#include <optional>

namespace zorvi::app {

// A share card as the picture that is shared: the card at 540 points drawn
// at two pixels per point, 1080 × 1080 pixels, with square corners and no
// border, in the card's own light or dark palette.
namespace ShareImage {

inline constexpr double side = 540;
inline constexpr double scale = 2;

// A null image when it cannot be drawn.
QImage image(const ShareCard& card, Lang lang, bool dark);
// The picture as PNG data; none when it cannot be drawn or encoded.
std::optional<QByteArray> png(const ShareCard& card, Lang lang, bool dark);
// Replaces the clipboard's content with the picture, as "image/png" and as
// an image other programs may ask for in their own format; false when it
// cannot be drawn. Needs the GUI application.
bool copy(const ShareCard& card, Lang lang, bool dark);

} // namespace ShareImage

} // namespace zorvi::app
