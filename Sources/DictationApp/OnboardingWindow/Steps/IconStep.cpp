/*
 * Stacks a painted miniature desktop over three wrapped tips, each led by an accent dot. One
 * widget paints the whole picture except the character, a child widget that its resizeEvent places
 * by hand; rings and character both take their position from indicatorCentre(), so they stay
 * together when the width changes. Language and tip texts are read from the model once, in the
 * constructor.
 */
#include "OnboardingWindow/Steps/IconStep.h"

#include "Interface/L10n.h"
#include "Kit/Drawing/Dot.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "Models/OnboardingModel.h"
#include "Onboarding/PermissionSetup.h"
#include "OnboardingWindow/Steps/CharacterRest.h"
#include "OnboardingWindow/Steps/StepText.h"
#include "QtSupport/LocalText.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <array>

namespace zorvi::app {

namespace {

// Written without an alpha byte: QColor's constructor from QRgb ignores alpha and makes each tile
// opaque.
constexpr std::array<QRgb, 6> dockTiles {0xC73E1D, 0x5E7FA3, 0x7A9E6B, 0xD9A441, 0x8C6FA8, 0x6E6862};

// A desktop in miniature: a window, the panel with its application tiles and
// the resting character with its highlight just above the panel. The same
// way round in every language, as a screen is.
class BarIllustration final : public QWidget {
public:
    explicit BarIllustration(QWidget* parent)
        : QWidget(parent)
        , m_character(new CharacterRest(35, 0.55, this))
    {
        setFixedHeight(IconStep::illustrationHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setLayoutDirection(Qt::LeftToRight);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // The character is in no layout here. move() takes a top-left corner, so half its size is
        // taken off the centre.
        const QSize size = m_character->size();
        const QPointF centre = indicatorCentre();
        m_character->move(qRound(centre.x() - size.width() / 2.0), qRound(centre.y() - size.height() / 2.0));
    }

    void paintEvent(QPaintEvent*) override
    {
        const ThemeContext context = ThemeContext::of(this);
        const Palette& palette = context.palette();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 12, 12);
        painter.setClipPath(clip);

        QLinearGradient wallpaper(rect().topLeft(), rect().bottomRight());
        wallpaper.setColorAt(0, context.isDark() ? QColor(43, 38, 34) : QColor(233, 225, 216));
        wallpaper.setColorAt(1, context.isDark() ? QColor(26, 23, 20) : QColor(215, 204, 193));
        painter.fillRect(rect(), wallpaper);

        QPainterPath window;
        // At the fixed height of 206 the window is 126 high and ends at y 144, 14 above the dock's
        // top at 158.
        window.addRoundedRect(QRectF(44, 18, width() - 88, height() - 18 - 62), 8, 8);
        QColor windowFill = palette.window;
        windowFill.setAlphaF(0.8F);
        painter.fillPath(window, windowFill);

        const QPointF centre = indicatorCentre();
        painter.setBrush(Qt::NoBrush);
        // Sideways the 5 wide halo reaches from 40.5 to 45.5 and the 2 wide accent ring from 39 to
        // 41, so the accent ring goes second to stay whole where they overlap.
        painter.setPen(QPen(palette.focusRing, 5));
        painter.drawEllipse(centre, 43, 30);
        painter.setPen(QPen(palette.accent, 2));
        painter.drawEllipse(centre, 40, 27);

        // Painted after the rings, whose lower part shows through the translucent fill: their
        // centre is at y 154, just 4 above the dock's top.
        const QRectF dock((width() - 220) / 2.0, height() - 8 - 40, 220, 40);
        QPainterPath dockShape;
        dockShape.addRoundedRect(dock, 12, 12);
        painter.fillPath(dockShape, QColor(255, 255, 255, qRound(0.35 * 255)));
        // Six tiles of 26 and five gaps of 10 make 206, which leaves 7 at each end of the 220 wide
        // dock; the step of 36 below is one tile and one gap.
        const double tilesWidth = dockTiles.size() * 26 + (dockTiles.size() - 1) * 10;
        double left = dock.center().x() - tilesWidth / 2;
        for (const QRgb tile : dockTiles) {
            QPainterPath square;
            square.addRoundedRect(QRectF(left, dock.center().y() - 13, 26, 26), 7, 7);
            painter.fillPath(square, QColor(tile));
            left += 36;
        }
    }

private:
    QPointF indicatorCentre() const { return {width() / 2.0, height() - 52.0}; }

    CharacterRest* m_character;
};

} // namespace

IconStep::IconStep(OnboardingModel& model, QWidget* parent)
    : QWidget(parent)
{
    const Lang lang = model.lang();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_illustration = new BarIllustration(this);
    column->addWidget(m_illustration);

    auto* tips = new QVBoxLayout;
    tips->setSpacing(6);
    const std::array<std::string, 3> texts {
        model.holdTip(),
        std::string(L10n::t(K::obTipClick, lang)),
        std::string(L10n::t(K::obTipRightClick, lang)),
    };
    for (const std::string& text : texts) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* dotColumn = new QVBoxLayout;
        // The top margin brings the dot down to the tip's first line, two pixels lower for Arabic;
        // the stretch under it keeps it there when the tip wraps.
        dotColumn->setContentsMargins(0, lang == Lang::ar ? 8 : 6, 0, 0);
        auto* dot = new Dot(5, ColourRole::of(&Palette::accent), this);
        dotColumn->addWidget(dot);
        dotColumn->addStretch(1);
        row->addLayout(dotColumn);
        auto* tip = new TextLabel(
            qtText(text), StepText::body(FontWeight::regular, 2), ColourRole::of(&Palette::textSecondary), this);
        tip->setWrap(TextBlock::Wrap::words);
        // A command to copy, where a tip names one, stays whole on its line.
        tip->setUnbroken(QStringLiteral("\"%1\"").arg(qtText(PermissionSetup::handsFreeCommand)));
        row->addWidget(tip, 1);
        m_tips.append(tip);
        tips->addLayout(row);
    }
    column->addLayout(tips);
}

} // namespace zorvi::app
