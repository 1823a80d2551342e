/*
 * Paints a small square for an application: its icon where there is one, otherwise a letter on a
 * coloured ground. The letter is worked out once, in the constructor, while the colours are looked
 * up at each paint and so follow the theme. Setting or clearing the icon later only swaps what is
 * painted, as the letter stays ready beneath it.
 */
#include "MainPages/Home/AppTile.h"

#include "Kit/Text/Typography.h"
#include "Kit/Theme/ThemeContext.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace zorvi::app {

namespace {

struct TileRow {
    QRgb background;
    QRgb initial;
};

constexpr std::array<TileRow, 5> lightTiles {{
    {0xDCE5DD, 0x2E4A33},
    {0xE4DCEA, 0x45305A},
    {0xF1DEDA, 0x6B2A1E},
    {0xF2E6C9, 0x5E4A14},
    {0xE8E5E1, 0x2B2825},
}};

} // namespace

AppTile::AppTile(std::optional<std::string> appName, std::optional<QImage> icon, QWidget* parent)
    : QWidget(parent)
    , m_icon(std::move(icon))
    , m_letter(letter(appName))
{
    setFixedSize(side, side);
    setLayoutDirection(Qt::LeftToRight);
    // Clicks and hovering go to the parent, as if the tile were not there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AppTile::setIcon(std::optional<QImage> icon)
{
    m_icon = std::move(icon);
    update();
}

QString AppTile::letter(const std::optional<std::string>& appName)
{
    // Empty parts are dropped, so "org.app." still ends in "app"; no name, an empty one or only
    // dots leave nothing and give the bullet.
    const QStringList parts = QString::fromStdString(appName.value_or("")).split(u'.', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QStringLiteral("\u2022");
    const QString last = parts.last();
    // The first character, a surrogate pair kept whole.
    const int length = last.size() > 1 && last.at(0).isHighSurrogate() ? 2 : 1;
    return last.left(length).toUpper();
}

AppTile::Colours AppTile::colours(const QString& letter, bool dark)
{
    if (dark)
        return {QColor(58, 54, 51), QColor(230, 222, 214)};
    // Whole code points, so a surrogate pair counts once. "M" is 77, and 77 % 5 = 2 picks the
    // third row; an empty letter takes the first.
    const auto codePoints = letter.toUcs4();
    const std::size_t row = codePoints.isEmpty() ? 0 : codePoints.first() % lightTiles.size();
    return {QColor::fromRgb(lightTiles[row].background), QColor::fromRgb(lightTiles[row].initial)};
}

void AppTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(0, 0, side, side);
    if (m_icon) {
        // Stretched to the square, as the tile promises.
        painter.drawImage(box, *m_icon);
        return;
    }
    const Colours colour = colours(m_letter, ThemeContext::of(this).isDark());
    QPainterPath shape;
    shape.addRoundedRect(box, 6, 6);
    painter.fillPath(shape, colour.background);
    QFont font = Typography::readexPro(11, FontWeight::semibold);
    painter.setFont(font);
    painter.setPen(colour.initial);
    painter.drawText(box, Qt::AlignCenter, m_letter);
}

} // namespace zorvi::app
