/*
 * Lays out the quiet-speaking guide as one column: a back link, a title, an introduction and a
 * numbered card for each step. The texts come from the guide in the given language and are read
 * once, in the constructor, so another language needs a new view. Leaving is up to the owner: the
 * back link only calls the callback it was given. The number labels are also collected in a
 * member, in the order of the steps.
 */
#include "MainPages/Home/QuietGuideView.h"

#include "Kit/Controls/PointerLink.h"
#include "Kit/Controls/UndimmedPlainButton.h"
#include "Kit/Drawing/RoundedBox.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "Onboarding/QuietSpeakingGuide.h"
#include "QtSupport/LocalText.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// The step's number on a soft accent circle.
class GuideBadge final : public QWidget {
public:
    // The label is a child laid out in the centre, and children are painted after their parent, so
    // the number appears on top of the circle.
    explicit GuideBadge(TextLabel* number)
    {
        setFixedSize(26, 26);
        auto* centre = new QHBoxLayout(this);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->addWidget(number, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The colour is looked up at every paint, so a repaint after a theme change picks up the
        // new one without any stored state.
        painter.setBrush(ThemeContext::of(this).palette().accentSoft);
        painter.drawEllipse(QRectF(rect()));
    }
};

// Shared by the introduction and the step lines, so that the body text keeps one size; Arabic gets
// a larger size and a taller line.
const TextFace guideBodyFace {
    .english = {.size = 14, .weight = FontWeight::regular, .line = 21},
    .arabic = {.size = 15.5, .weight = FontWeight::regular, .line = 26},
};

} // namespace

QuietGuideView::QuietGuideView(Lang lang, std::function<void()> back, QWidget* parent)
    : QWidget(parent)
    , m_back(nullptr)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* backFace = new QWidget;
    auto* backRow = new QHBoxLayout(backFace);
    backRow->setContentsMargins(0, 0, 0, 0);
    backRow->setSpacing(4);
    auto* chevron = new SymbolView("chevron.left", 11, ColourRole::of(&Palette::accentInk));
    // Back points against the reading direction, so the Arabic symbol is the right-pointing one.
    chevron->setArabicSymbol("chevron.right");
    backRow->addWidget(chevron);
    backRow->addWidget(new TextLabel(localText(K::backToHome, lang), TextFace::fixed(14, 15.5, FontWeight::medium),
        ColourRole::of(&Palette::accentInk)));
    m_back = new UndimmedPlainButton(backFace);
    m_back->setAccessibleName(localText(K::backToHome, lang));
    pointerLink(m_back);
    // The callback is moved into the handler, as the constructor's parameter does not outlast it.
    // An empty one makes the link do nothing.
    connect(m_back, &QAbstractButton::clicked, this, [back = std::move(back)] {
        if (back)
            back();
    });
    // Aligned to the leading edge, the button keeps its own width; without that it would stretch
    // and take clicks across the whole column.
    column->addWidget(m_back, 0, Qt::AlignLeading);

    auto* title = new TextLabel(qtText(QuietSpeakingGuide::title(lang)),
        TextFace {
            .english = {.size = 21, .weight = FontWeight::semibold, .line = 27},
            .arabic = {.size = 23, .weight = FontWeight::semibold, .line = 30},
        },
        ColourRole::of(&Palette::text));
    title->setWrap(TextBlock::Wrap::words);
    column->addWidget(title);
    auto* intro = new TextLabel(
        qtText(QuietSpeakingGuide::intro(lang)), guideBodyFace, ColourRole::of(&Palette::textSecondary));
    intro->setWrap(TextBlock::Wrap::words);
    column->addWidget(intro);

    auto* steps = new QVBoxLayout;
    steps->setSpacing(8);
    int number = 0;
    for (const auto& step : QuietSpeakingGuide::steps(lang)) {
        auto* card = new RoundedBox(ColourRole::of(&Palette::sidebar), 12);
        card->setPadding({.leading = 14, .top = 14, .trailing = 14, .bottom = 14});
        auto* row = new QHBoxLayout(card);
        row->setSpacing(12);
        // The number is raised before it is used, so the first card reads 1. It comes from the
        // position alone, and a step added to the guide is numbered by itself.
        auto* badgeNumber = new TextLabel(
            QString::number(++number), TextFace::fixed(13, FontWeight::semibold), ColourRole::of(&Palette::accentInk));
        m_numbers.append(badgeNumber);
        // Aligned to the top, the badge stays beside the step's title when the text wraps to
        // several lines.
        row->addWidget(new GuideBadge(badgeNumber), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* stepTitle = new TextLabel(
            qtText(step.title), TextFace::fixed(14, 15.5, FontWeight::semibold), ColourRole::of(&Palette::text));
        stepTitle->setWrap(TextBlock::Wrap::words);
        texts->addWidget(stepTitle);
        auto* line = new TextLabel(qtText(step.line), guideBodyFace, ColourRole::of(&Palette::textSecondary));
        line->setWrap(TextBlock::Wrap::words);
        texts->addWidget(line);
        // The texts take all the width the badge leaves, which gives the wrapping labels their
        // room.
        row->addLayout(texts, 1);
        steps->addWidget(card);
    }
    column->addLayout(steps);
}

} // namespace zorvi::app
