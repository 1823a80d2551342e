/*
 * Turns a symbol name into a tinted drawing by one of two routes. Painting first asks for a path
 * the code draws itself, which is stroked in the wanted colour; otherwise the name is looked up in
 * a table, loaded as a theme icon and recoloured through its alpha. The two sets of names do not
 * overlap, so a new symbol belongs in just one of them. The icon theme is set up once for the
 * whole process, before the first icon is loaded here.
 */
#include "Kit/Drawing/SystemSymbol.h"
#include "QtSupport/LocalText.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStringList>
#include <QTransform>
#include <array>
#include <cmath>
#include <numbers>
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
    {"book.closed", "accessories-dictionary-symbolic"},
    {"house", "go-home-symbolic"},
    {"display", "video-display-symbolic"},
    {"flask", "applications-science-symbolic"},
    {"person", "avatar-default-symbolic"},
    {"checkmark.shield", "security-high-symbolic"},
    {"envelope", "mail-unread-symbolic"},
    {"accessibility", "preferences-desktop-accessibility-symbolic"},
    {"ellipsis", "view-more-horizontal-symbolic"},
    {"flag", "emoji-flags-symbolic"},
    {"xmark.circle", "process-stop-symbolic"},
    {"xmark.circle.fill", "edit-clear-symbolic"},
    {"star", "non-starred-symbolic"},
    {"star.fill", "starred-symbolic"},
    {"doc.text", "text-x-generic-symbolic"},
    {"list.bullet", "view-list-bullet-symbolic"},
});

// Adwaita has no straight arrows, bars, sliders, bolt or chain link (its
// "insert-link" is an arrow into a line): these are drawn here, as lines on
// a 16-unit grid in the style of its symbolic icons.
std::optional<QPainterPath> drawnSymbol(std::string_view symbol)
{
    // The paths are stroked and not filled, and each moveTo lifts the pen to begin a separate
    // line. Points keep at least 1.5 units from the edge of the grid, so that half of the 1.75
    // pen, 0.875, still fits inside the box.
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
    // An outline of six sides: closing the subpath draws the last one, from (8, 7) back to (9.5,
    // 1.5), and gives that corner a round join instead of two loose ends.
    if (symbol == "bolt") {
        // Adwaita's nearest is a storm cloud; the design means the bolt alone.
        path.moveTo(9.5, 1.5);
        path.lineTo(3.5, 9);
        path.lineTo(8, 9);
        path.lineTo(6.5, 14.5);
        path.lineTo(12.5, 7);
        path.lineTo(8, 7);
        path.closeSubpath();
        return path;
    }
    if (symbol == "arrow.up.forward.square") {
        // A page opened elsewhere: a square open at its top right, an arrow leaving through the gap.
        path.moveTo(7, 2.5);
        path.lineTo(2.5, 2.5);
        path.lineTo(2.5, 13.5);
        path.lineTo(13.5, 13.5);
        path.lineTo(13.5, 9);
        path.moveTo(7.5, 8.5);
        path.lineTo(13.5, 2.5);
        path.moveTo(9, 2.5);
        path.lineTo(13.5, 2.5);
        path.lineTo(13.5, 7);
        return path;
    }
    if (symbol == "chart.bar") {
        // Y grows downwards, so a smaller top makes a taller bar: from the shared base at 14, the
        // tops 9, 3 and 6 give heights of 5, 11 and 8.
        for (const auto& [x, top] : {std::pair {3.0, 9.0}, std::pair {8.0, 3.0}, std::pair {13.0, 6.0}}) {
            path.moveTo(x, 14);
            path.lineTo(x, top);
        }
        return path;
    }
    if (symbol == "slider.horizontal.3") {
        // Three rails, each with its knob at a different place.
        for (const auto& [y, knob] : {std::pair {3.5, 10.0}, std::pair {8.0, 5.0}, std::pair {12.5, 11.0}}) {
            path.moveTo(1.5, y);
            path.lineTo(14.5, y);
            // The knob is an unfilled circle, so the rail stays visible through it.
            path.addEllipse(QPointF(knob, y), 1.6, 1.6);
        }
        return path;
    }
    if (symbol == "lifepreserver") {
        // A ring with four bands across it.
        path.addEllipse(QPointF(8, 8), 6.5, 6.5);
        path.addEllipse(QPointF(8, 8), 3, 3);
        for (const double angle : {45.0, 135.0, 225.0, 315.0}) {
            const double radians = angle * std::numbers::pi / 180;
            // Each band has two edges, one on either side of its angle. The offset shrinks from
            // 0.45 radians on the inner circle to about 0.205 on the outer one, which keeps the
            // edges nearly parallel: half the width is 3 × sin(0.45) ≈ 1.31 inside and 6.5 ×
            // sin(0.205) ≈ 1.32 outside.
            for (const double side : {-0.45, 0.45}) {
                path.moveTo(8 + 3 * std::cos(radians + side), 8 + 3 * std::sin(radians + side));
                path.lineTo(8 + 6.5 * std::cos(radians + side / 2.2), 8 + 6.5 * std::sin(radians + side / 2.2));
            }
        }
        return path;
    }
    if (symbol == "link") {
        // Two links of a chain along the rising diagonal, each a capsule through the other.
        QPainterPath links;
        // The capsules are laid out flat around the origin, from -6.75 to 1.75 and from -1.75 to
        // 6.75, so they overlap by 3.5. A corner of 2.5, half the height of 5, makes the ends full
        // semicircles.
        links.addRoundedRect(QRectF(-6.75, -2.5, 8.5, 5), 2.5, 2.5);
        links.addRoundedRect(QRectF(-1.75, -2.5, 8.5, 5), 2.5, 2.5);
        QTransform turn;
        // The transform applies the rotation to the points first and the move to the grid's centre
        // second, though the calls stand the other way round. Turning by -45 raises the right-hand
        // end: (6.75, 0) lands near (12.8, 3.2).
        turn.translate(8, 8);
        turn.rotate(-45);
        return turn.map(links);
    }
    if (symbol == "arrow.left.arrow.right") {
        path.moveTo(2, 5);
        path.lineTo(13, 5);
        path.moveTo(10, 2);
        path.lineTo(13, 5);
        path.lineTo(10, 8);
        path.moveTo(14, 11);
        path.lineTo(3, 11);
        path.moveTo(6, 8);
        path.lineTo(3, 11);
        path.lineTo(6, 14);
        return path;
    }
    // No path means that the caller should try the theme table.
    return std::nullopt;
}

} // namespace

// Looks only at names and loads no icon, so a name from the table counts as known even when the
// installed theme has no such icon.
bool isKnown(std::string_view symbol)
{
    return drawnSymbol(symbol).has_value() || !themeName(symbol).empty();
}

void useAdwaitaTheme()
{
    // The static initialiser runs once, even with several threads calling, so later calls do not
    // overwrite a theme name set elsewhere in the meantime.
    static const bool done = [] {
        QStringList paths = QIcon::themeSearchPaths();
        const QString system = QStringLiteral("/usr/share/icons");
        // The system folder goes last, so the search paths already set keep their precedence, and
        // it is not listed twice.
        if (!paths.contains(system))
            paths.append(system);
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    (void)done;
}

// The returned view points into the constant table, so it outlives the argument. Two symbols may
// share an icon, as "book" and "book.closed" do, so the table cannot be read backwards.
std::string_view themeName(std::string_view symbol)
{
    for (const auto& [name, theme] : symbolThemeNames) {
        if (name == symbol)
            return theme;
    }
    return {};
}

// Covers theme symbols only: "bolt" gives a null icon here although it is known, because its shape
// exists only as a path. Use paint() where either kind may occur.
QIcon icon(std::string_view symbol)
{
    const std::string_view theme = themeName(symbol);
    if (theme.empty())
        return {};
    useAdwaitaTheme();
    return QIcon::fromTheme(qtText(theme));
}

void paint(QPainter& painter, const QRectF& box, std::string_view symbol, const QColor& colour)
{
    if (const auto drawn = drawnSymbol(symbol)) {
        const double side = std::min(box.width(), box.height());
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // Maps the 16-unit grid onto the largest centred square in the box. In a box of 40 by 24
        // the side is 24, the origin moves 8 to the right and the scale is 1.5, which also widens
        // the pen from 1.75 to 2.625.
        painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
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
    // The icon is requested in device pixels to stay sharp on dense screens: a side of 16 at ratio
    // 2 asks for 32 pixels.
    const double ratio = device != nullptr ? device->devicePixelRatioF() : 1.0;
    const double side = std::min(box.width(), box.height());
    const QSize pixels(static_cast<int>(std::ceil(side * ratio)), static_cast<int>(std::ceil(side * ratio)));
    QImage tinted = shape.pixmap(pixels).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter tint(&tinted);
        // SourceIn replaces the colour and keeps the icon's own alpha as a mask, so smooth edges
        // survive. It needs an image with an alpha channel, hence the conversion above. The inner
        // block ends this painter before the image is used.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(tinted.rect(), colour);
    }
    tinted.setDevicePixelRatio(ratio);
    // Back from pixels to painter units, taken from the image really received and not from the
    // size requested, so an icon of another size is still centred without being stretched.
    const QSizeF drawn = QSizeF(tinted.size()) / ratio;
    const QPointF origin(box.center().x() - drawn.width() / 2, box.center().y() - drawn.height() / 2);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(origin, drawn), tinted);
    painter.restore();
}

} // namespace zorvi::app::SystemSymbol
