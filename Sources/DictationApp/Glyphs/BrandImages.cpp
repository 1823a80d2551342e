/*
 * Composes the brand drawings into named pictures held in memory; nothing is written here. The
 * tray mark comes with a transparent background and is laid over a panel colour, so the result
 * shows how it looks on that panel. A picture whose bitmap cannot be created is left out instead
 * of being returned empty.
 */
#include "Glyphs/BrandImages.h"

#include "Glyphs/BrandMark.h"

#include <QPainter>

namespace zorvi::app {

BrandImages::PanelLook BrandImages::PanelLook::light()
{
    return {QStringLiteral("light"), QColor::fromRgbF(0.93f, 0.93f, 0.93f), Qt::black};
}

BrandImages::PanelLook BrandImages::PanelLook::dark()
{
    return {QStringLiteral("dark"), QColor::fromRgbF(0.16f, 0.16f, 0.16f), Qt::white};
}

std::vector<BrandImages::Picture> BrandImages::appIcon()
{
    QImage icon = BrandMark::appIconBitmap(1024);
    if (icon.isNull())
        return {};
    return {{QStringLiteral("app-icon.png"), std::move(icon)}};
}

// Pictures are ordered by variant, then look, then scale. The two default looks give 4 × 2 × 3 =
// 24 pictures. In the recording variants the cut-out face shows the look's background.
std::vector<BrandImages::Picture> BrandImages::menuBar(const std::vector<PanelLook>& looks)
{
    struct Variant {
        const char* name;
        BrandMark::IconState state;
        float level;
    };
    const Variant variants[] {{"idle", BrandMark::IconState::idle, 0},
        {"recording-quiet", BrandMark::IconState::recording, 0},
        {"recording-loud", BrandMark::IconState::recording, 0.8f}, {"problem", BrandMark::IconState::problem, 0}};
    std::vector<Picture> pictures;
    for (const auto& variant : variants) {
        for (const auto& look : looks) {
            for (const int scale : {1, 2, 8}) {
                const int pixels = 18 * scale;
                QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
                if (image.isNull())
                    continue;
                image.fill(look.background);
                QPainter painter(&image);
                painter.drawImage(0, 0, BrandMark::menuBarImage(variant.state, variant.level, look.mark, pixels));
                // The painter has to finish before its image is moved away.
                painter.end();
                pictures.push_back({QStringLiteral("menubar-%1-%2@%3x.png")
                                        .arg(QLatin1String(variant.name), look.word, QString::number(scale)),
                    std::move(image)});
            }
        }
    }
    return pictures;
}

} // namespace zorvi::app
