/*
 * Paints a card's button by hand and passes pointer entry and exit on to the indicator model. The
 * language given at construction fixes the layout direction and the title's font size. The size
 * hint and the painting rely on the same font, padding and logo measures, so these have to change
 * together. The model is held by reference and must outlive the button.
 */
#include "IndicatorPanel/Cards/CardButton.h"

#include "Kit/Controls/PointerLink.h"
#include "Kit/Text/Typography.h"
#include "Models/IndicatorModelObject.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace zorvi::app {

namespace {

constexpr int networkLogoSide = 15;

} // namespace

CardButton::CardButton(
    QString title, Lang lang, Look look, IndicatorModelObject& model, std::optional<PillHover> hover, QWidget* parent)
    : QAbstractButton(parent)
    , m_lang(lang)
    , m_look(std::move(look))
    , m_model(model)
    , m_hover(std::move(hover))
{
    setText(std::move(title));
    setAccessibleName(text());
    // Neither a click nor the Tab key moves the keyboard focus to the button.
    setFocusPolicy(Qt::NoFocus);
    setLayoutDirection(lang == Lang::ar ? Qt::RightToLeft : Qt::LeftToRight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    pointerLink(this);
}

QFont CardButton::titleFont() const
{
    return Typography::readexPro(m_lang == Lang::ar ? m_look.arabicSize : m_look.englishSize, FontWeight::semibold);
}

QSize CardButton::sizeHint() const
{
    const double title = QFontMetricsF(titleFont()).horizontalAdvance(text());
    const int logo = m_look.networkLogo ? networkLogoSide + 6 : 0;
    // Rounded up so that a fractional width does not cut the title: 70.3 wide with padding 12 and
    // a logo gives 71 + 21 + 24 = 116.
    return {static_cast<int>(std::ceil(title)) + logo + 2 * m_look.padding, m_look.height};
}

void CardButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_look.fill);
    const double radius = m_look.radius.value_or(height() / 2.0);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    QRectF title = QRectF(rect()).adjusted(m_look.padding, 0, -m_look.padding, 0);
    if (m_look.networkLogo) {
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF logo(rtl ? title.right() - networkLogoSide : title.left(), (height() - networkLogoSide) / 2.0,
            networkLogoSide, networkLogoSide);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(logo, 3, 3);
        QFont in = font();
        in.setPixelSize(10);
        in.setBold(true);
        painter.setFont(in);
        // In the button's fill colour the letters look cut out of the white square.
        painter.setPen(m_look.fill);
        painter.drawText(logo, Qt::AlignCenter, QStringLiteral("in"));
        // Takes the logo and its 6-pixel gap off the leading side, the right one in Arabic; the
        // title is centred in what is left.
        title.adjust(rtl ? 0 : networkLogoSide + 6, 0, rtl ? -(networkLogoSide + 6) : 0, 0);
    }
    painter.setFont(titleFont());
    painter.setPen(m_look.title);
    painter.drawText(title, Qt::AlignCenter, text());
}

void CardButton::enterEvent(QEnterEvent* event)
{
    // Without a hover value the model is told nothing.
    if (m_hover)
        m_model.model().setHover(*m_hover, true);
    QAbstractButton::enterEvent(event);
}

void CardButton::leaveEvent(QEvent* event)
{
    if (m_hover)
        m_model.model().setHover(*m_hover, false);
    QAbstractButton::leaveEvent(event);
}

} // namespace zorvi::app
