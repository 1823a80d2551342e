/*
 * Builds the What's New card in one pass of its constructor: a header with the icon beside title
 * and version, then the entry's lines, then a right-aligned button. The widgets are children of
 * the card, which therefore deletes them. Texts are resolved for the given language at
 * construction. Closing is left to `WindowCard`, which learns of the button through
 * `setCloseButton`.
 */
#include "Windows/WhatsNewView.h"

#include "Windows/WhatsNewLines.h"

#include "Glyphs/BrandMark.h"
#include "Interface/L10n.h"
#include "Kit/Controls/AppButton.h"
#include "Kit/Drawing/ShadowPainter.h"
#include "Kit/Text/ExactFont.h"
#include "Kit/Text/TextLabel.h"
#include "QtSupport/LocalText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// The application icon at 48 × 48 with its warm shadow; the icon image is
// drawn larger than the frame so that its tile, not its margin, fills it.
class WhatsNewIcon final : public QWidget {
public:
    static constexpr double side = 48;
    static constexpr double imagePoints = 59.650485436893206;

    explicit WhatsNewIcon(QWidget* parent)
        : QWidget(parent)
        , m_image(BrandMark::appIconImage(imagePoints))
    {
        setFixedSize(static_cast<int>(side), static_cast<int>(side));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(0, 0, side, side);
        // The shadow's size value scales with the side: 48 × 7.5 / 32 = 11.25. The alpha 0.25 ×
        // 255 = 63.75 is cut to 63.
        ShadowPainter::paint(painter, frame, side * 7.5 / 32,
            Shadow {QColor(199, 62, 29, static_cast<int>(0.25 * 255)), 3, QPointF(0, 2)});
        // The overhang on each side is (59.65 − 48) / 2, about 5.83; starting at minus that
        // centres the image, and the widget's bounds clip its margin.
        const double margin = (imagePoints - side) / 2;
        painter.drawImage(QRectF(-margin, -margin, imagePoints, imagePoints), m_image);
    }

private:
    QImage m_image;
};

} // namespace

WhatsNewView::WhatsNewView(const WhatsNewEntry& entry, Lang lang, QWidget* parent)
    : WindowCard(cardWidth, parent)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(28, 46, 28, 22);
    stack->setSpacing(18);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    header->addWidget(new WhatsNewIcon(this), 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new TextLabel(localText(K::whatsNewTitle, lang), TextFace::fixed(18, 19, FontWeight::semibold),
        ColourRole::of(&Palette::text), this));
    titles->addWidget(
        new TextLabel(localText(K::version, lang) + QLatin1Char(' ') + QString::fromStdString(entry.version),
            TextFace::fixed(12.5, 14, FontWeight::regular), ColourRole::of(&Palette::textMuted), this));
    // Stretch 1 against the icon's 0 gives the titles all the spare width.
    header->addLayout(titles, 1);
    stack->addLayout(header);

    std::vector<QString> lines;
    for (const std::string& line : entry.lines(lang))
        lines.push_back(QString::fromStdString(line));
    auto* list = new WhatsNewLines(std::move(lines), lang, this);
    stack->addWidget(list);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 4, 0, 0);
    buttons->addStretch(1);
    auto* gotIt = new AppButton(
        localText(K::gotIt, lang), {.kind = AppButtonStyle::Kind::primary, .height = 32, .hPadding = 22}, this);
    // This must be called, or a click would not emit `closeRequested` and `closeButton()` would
    // stay null.
    setCloseButton(gotIt);
    buttons->addWidget(gotIt);
    stack->addLayout(buttons);
}

} // namespace zorvi::app
