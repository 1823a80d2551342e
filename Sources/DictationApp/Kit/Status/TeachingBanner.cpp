/*
 * Builds a card from its content once, in the constructor: the face, a column of texts and the
 * optional action button stand in one row, while the close button floats above them. Parts that
 * the content leaves out are not created, and their pointers stay null. Clicks are passed straight
 * on as signals, and the banner does not hide itself. Because no layout manages the close button,
 * placeCloseButton() has to run again whenever the card's size or context changes.
 */
#include "Kit/Status/TeachingBanner.h"

#include "Kit/Controls/AppButton.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Controls/PointerLink.h"
#include "Kit/Drawing/Illustration.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Themed.h"
#include "QtSupport/LocalText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// Inset and side take 10 + 26 = 36 of the card's trailing padding of 44, which leaves 8 between
// the texts and the button. A change to either has to be weighed against that padding.
constexpr int closeSide = 26;
constexpr int closeInset = 10;

// The face picture in an 80 × 80 square with rounded corners.
class BannerFace final : public QWidget {
public:
    explicit BannerFace(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(TeachingBanner::faceSide, TeachingBanner::faceSide);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 12, 12);
        // The clip has to be set before the picture is painted, since it only affects what is
        // drawn after it. Dark or light is looked up at each paint, so no state is kept for it
        // here.
        painter.setClipPath(clip);
        Illustration::paintFace(painter, QRectF(rect()), ThemeContext::of(this).isDark());
    }
};

TextSpec bannerSpec(double size, FontWeight weight, double line)
{
    return {size, weight, line};
}

QWidget* bannerChip(const QString& text, QWidget* parent)
{
    auto* chip = new RoundedBox(ColourRole::of(&Palette::accentSoft), 12, parent);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new TextLabel(text,
        TextFace {bannerSpec(12.5, FontWeight::regular, 18), bannerSpec(14, FontWeight::regular, 22)},
        ColourRole::of(&Palette::accentInk), chip));
    chip->setPadding({.leading = 10, .top = 0, .trailing = 10, .bottom = 0});
    chip->setFixedHeight(24);
    // The fixed policy keeps a chip as wide as its text, so the row's spare width goes to the
    // stretch after the last chip.
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

} // namespace

TeachingBanner::TeachingBanner(Content content, QWidget* parent)
    : RoundedBox(ColourRole::of(&Palette::bannerBg), 14, parent)
    , m_content(std::move(content))
{
    setOutline(ColourRole::of(&Palette::bannerLine), 1);
    // The trailing 44 keep the texts clear of the close button.
    setPadding({.leading = 12, .top = 12, .trailing = 44, .bottom = 12});
    // 104 is the face's 80 plus the padding of 12 above and below, so a card with little text
    // still fits the picture.
    setMinimumHeight(minimumHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);

    auto* card = new QHBoxLayout(this);
    card->setSpacing(16);
    card->addWidget(new BannerFace(this), 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    // This stretch and its twin at the end of the column share the spare height equally, which
    // centres the texts beside the face when they are shorter than it.
    column->addStretch(1);
    const bool titled = !m_content.title.isEmpty();
    if (titled) {
        m_title = new TextLabel(
            m_content.title, TextFace::style(TextStyle::bannerTitle), ColourRole::of(&Palette::text), this);
        m_title->setWrap(TextBlock::Wrap::words);
        column->addWidget(m_title);
    }
    // Without a title the message carries the card, so it takes the stronger weight and the main
    // text colour.
    const FontWeight messageWeight = titled ? FontWeight::regular : FontWeight::medium;
    m_message = new TextLabel(m_content.message, TextFace::fixed(14, 15.5, messageWeight),
        ColourRole::of(titled ? &Palette::textSecondary : &Palette::text), this);
    m_message->setWrap(TextBlock::Wrap::words);
    column->addWidget(m_message);
    if (!m_content.chips.isEmpty()) {
        auto* chips = new QHBoxLayout;
        chips->setContentsMargins(0, 2, 0, 0);
        chips->setSpacing(6);
        for (const QString& text : m_content.chips) {
            // The list keeps the content's order, so a chip's index here is the index of its text
            // in m_content.chips.
            m_chips.append(bannerChip(text, this));
            chips->addWidget(m_chips.back(), 0, Qt::AlignVCenter);
        }
        chips->addStretch(1);
        column->addLayout(chips);
    }
    if (m_content.link) {
        m_link = new PlainButton(*m_content.link, this);
        m_link->add(new TextLabel(*m_content.link, TextFace::fixed(12.5, 14, FontWeight::semibold),
            ColourRole::of(&Palette::accentInk), m_link));
        m_link->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        pointerLink(m_link);
        connect(m_link, &QAbstractButton::clicked, this, &TeachingBanner::linkClicked);
        column->addWidget(m_link, 0, Qt::AlignLeading);
    }
    column->addStretch(1);
    card->addLayout(column, 1);

    if (m_content.action) {
        m_action = new AppButton(*m_content.action, {.kind = AppButtonStyle::Kind::primary, .height = 32}, this);
        connect(m_action, &QAbstractButton::clicked, this, &TeachingBanner::actionClicked);
        card->addWidget(m_action, 0, Qt::AlignVCenter);
    }

    // Over the card, not in its row: the close button keeps its corner whatever the texts do.
    m_close = new PlainButton(localText(K::closeBanner, Lang::en), this);
    m_close->row()->setAlignment(Qt::AlignCenter);
    m_close->add(new SymbolView("xmark", 10.5, ColourRole::of(&Palette::textMuted), m_close), Qt::AlignCenter);
    m_close->setFixedSize(closeSide, closeSide);
    connect(m_close, &QAbstractButton::clicked, this, &TeachingBanner::closeClicked);
    placeCloseButton();
}

// QRect::right() is the last pixel inside, hence the + 1. For a shape 400 wide from 0, x is 399 +
// 1 − 10 − 26 = 364, and 10 when the layout runs right to left.
void TeachingBanner::placeCloseButton()
{
    const QRect shape = shapeRect().toRect();
    const int x
        = layoutDirection() == Qt::RightToLeft ? shape.left() + closeInset : shape.right() + 1 - closeInset - closeSide;
    m_close->move(x, shape.top() + closeInset);
    // Keeps the button above its siblings, so that none of them covers it or takes its clicks.
    m_close->raise();
}

void TeachingBanner::resizeEvent(QResizeEvent* event)
{
    // The base class handles the resize first, so that shapeRect() is read afterwards.
    RoundedBox::resizeEvent(event);
    placeCloseButton();
}

void TeachingBanner::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event)) {
        // The close button's spoken name follows the window's language.
        m_close->setAccessibleName(localText(K::closeBanner, ThemeContext::of(this).lang));
        // The corner depends on the layout direction, which can change without a resize.
        placeCloseButton();
    }
    RoundedBox::changeEvent(event);
}

} // namespace zorvi::app
