/*
 * Paints symbols by name from two sources: a few arrows drawn as paths, and the icon theme for
 * names in the table. paint() tries the paths first, then fetches the theme icon and recolours it,
 * so both sources come out in the caller's colour. Looking up a theme icon sets the icon theme for
 * the whole process, the first time only. An unknown name draws nothing, and isKnown() tells such
 * names apart beforehand.
 */
#include "Kit/SystemSymbol.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStringList>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace zorvi::app::SystemSymbol {

namespace {

// Each design symbol and the Adwaita icon that shows the same thing.
constexpr auto symbolThemeNames = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"exclamationmark.triangle", "dialog-warning-symbolic"},
    {"checkmark", "object-select-symbolic"},
    {"chevron.right", "go-next-symbolic"},
    {"chevron.left", "go-previous-symbolic"},
    {"chevron.down", "go-down-symbolic"},
    {"chevron.up", "go-up-symbolic"},
    {"plus", "list-add-symbolic"},
    {"minus", "list-remove-symbolic"},
    {"xmark", "window-close-symbolic"},
    {"magnifyingglass", "edit-find-symbolic"},
    {"gearshape", "emblem-system-symbolic"},
    {"trash", "user-trash-symbolic"},
    {"pencil", "document-edit-symbolic"},
    {"doc.on.doc", "edit-copy-symbolic"},
    {"arrow.uturn.backward", "edit-undo-symbolic"},
    {"square.and.arrow.down", "document-save-symbolic"},
    {"square.and.arrow.up", "document-send-symbolic"},
    {"mic", "audio-input-microphone-symbolic"},
    {"keyboard", "input-keyboard-symbolic"},
    {"bolt", "weather-storm-symbolic"},
    {"info.circle", "dialog-information-symbolic"},
    {"questionmark.circle", "help-about-symbolic"},
    {"lock", "changes-prevent-symbolic"},
    {"person.crop.circle", "avatar-default-symbolic"},
    {"clock", "document-open-recent-symbolic"},
    {"text.bubble", "mail-unread-symbolic"},
    {"play.fill", "media-playback-start-symbolic"},
    {"pause.fill", "media-playback-pause-symbolic"},
    {"arrow.clockwise", "view-refresh-symbolic"},
    {"book", "accessories-dictionary-symbolic"},
});

// Adwaita has no straight arrows: these are drawn here, as lines on a
// 16-unit grid in the style of its symbolic icons.
std::optional<QPainterPath> drawnSymbol(std::string_view symbol)
{
    // Each arrow is two strokes: the shaft, then the head as one line through the tip, so that the
    // tip gets a proper join. The left arrow mirrors the right one with x becoming 16 − x, so 9
    // turns into 7.
    QPainterPath path;
    if (symbol == "arrow.right") {
        path.moveTo(2, 8);
        path.lineTo(14, 8);
        path.moveTo(9, 3);
        path.lineTo(14, 8);
        path.lineTo(9, 13);
        return path;
    }
    if (symbol == "arrow.left") {
        path.moveTo(14, 8);
        path.lineTo(2, 8);
        path.moveTo(7, 3);
        path.lineTo(2, 8);
        path.lineTo(7, 13);
        return path;
    }
    return std::nullopt;
}

} // namespace

bool isKnown(std::string_view symbol)
{
    // True means only that the name is mapped. The installed theme may still lack the icon, and
    // icon() is then null.
    return drawnSymbol(symbol).has_value() || !themeName(symbol).empty();
}

void useAdwaitaTheme()
{
    // A static's initialiser runs once, even with several threads calling, so later calls cost
    // almost nothing and do not undo a theme set elsewhere afterwards.
    static const bool done = [] {
        QStringList paths = QIcon::themeSearchPaths();
        const QString system = QStringLiteral("/usr/share/icons");
        if (!paths.contains(system))
            paths.append(system);
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    (void)done;
}

// The result points at a string literal in the table, so it stays valid for the whole run. An
// empty result means that the name has no entry.
std::string_view themeName(std::string_view symbol)
{
    for (const auto& [name, theme] : symbolThemeNames) {
        if (name == symbol)
            return theme;
    }
    return {};
}

QIcon icon(std::string_view symbol)
{
    const std::string_view theme = themeName(symbol);
    // Unmapped names return before the process-wide theme is touched.
    if (theme.empty())
        return {};
    useAdwaitaTheme();
    // The length is passed along because a string_view does not promise a closing zero.
    return QIcon::fromTheme(QString::fromUtf8(theme.data(), static_cast<qsizetype>(theme.size())));
}

void paint(QPainter& painter, const QRectF& box, std::string_view symbol, const QColor& colour)
{
    if (const auto drawn = drawnSymbol(symbol)) {
        const double side = std::min(box.width(), box.height());
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
        // The 16-unit grid is fitted to the box's shorter side and centred in it. A box of 20 × 32
        // gives a side of 20 and a scale of 1.25, and the pen grows with it, from 1.75 to about
        // 2.19.
        painter.scale(side / 16, side / 16);
        painter.setPen(QPen(colour, 1.75, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(*drawn);
        painter.restore();
        return;
    }
    const QIcon shape = icon(symbol);
    if (shape.isNull() || box.isEmpty())
        return;
    const QPaintDevice* device = painter.device();
    const double ratio = device != nullptr ? device->devicePixelRatioF() : 1.0;
    const double side = std::min(box.width(), box.height());
    // The icon is requested in device pixels, rounded up, so that it stays sharp on scaled
    // screens: a side of 11 at ratio 1.5 is 16.5, so 17.
    const QSize pixels(static_cast<int>(std::ceil(side * ratio)), static_cast<int>(std::ceil(side * ratio)));
    QImage tinted = shape.pixmap(pixels).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        // The inner scope ends this painter before the image is changed and drawn below. SourceIn
        // keeps the icon's alpha as the shape and replaces its colours with `colour`.
        QPainter tint(&tinted);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(tinted.rect(), colour);
    }
    tinted.setDevicePixelRatio(ratio);
    // Back in the caller's units, 17 pixels at ratio 1.5 are about 11.33. Centring by this size,
    // not by `side`, shares the rounding evenly around the box's centre.
    const QSizeF drawn = QSizeF(tinted.size()) / ratio;
    const QPointF origin(box.center().x() - drawn.width() / 2, box.center().y() - drawn.height() / 2);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(origin, drawn), tinted);
    painter.restore();
}

} // namespace zorvi::app::SystemSymbol
