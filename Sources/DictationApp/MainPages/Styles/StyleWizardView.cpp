/*
 * Draws a single step of the style wizard: progress and Skip at the top, the introduction or a
 * question with its tone cards in the middle, Back and Next at the bottom. The step is read from
 * the given state once, in the constructor, and every button only calls the model. Moving on
 * therefore does not change this view; the next step needs a new view made from the new state.
 */
#include "MainPages/Styles/StyleWizardView.h"

#include "Interface/StylePageCopy.h"
#include "Kit/Controls/AppButton.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Drawing/Illustration.h"
#include "Kit/Status/ProgressDashes.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "Kit/Theme/Themed.h"
#include "MainPages/Styles/ToneCard.h"
#include "QtSupport/LocalText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// The total number of dashes; the wizard's own dashes() says how many of them are lit, so the two
// have to be kept in step.
constexpr int wizardStepCount = 5;
constexpr double wizardDimmed = 0.4;

// The face picture of the introduction, 160 square with rounded corners.
class WizardFace final : public QWidget {
public:
    WizardFace() { setFixedSize(160, 160); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The clip has to be set before the picture is painted, as it cuts off the corners. With a
        // radius of 28 on a side of 160, 104 of each edge stays straight.
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 28, 28);
        painter.setClipPath(clip);
        // The theme is asked at each paint and not stored, so a repaint after a change of theme
        // draws the matching picture.
        Illustration::paintFace(painter, QRectF(rect()), ThemeContext::of(this).isDark());
    }
};

QWidget* wizardIntro(Lang lang)
{
    auto* intro = new QWidget;
    auto* column = new QVBoxLayout(intro);
    column->setContentsMargins(0, 40, 0, 40);
    column->setSpacing(16);
    column->addWidget(new WizardFace, 0, Qt::AlignHCenter);
    auto* title = new TextLabel(
        localText(K::wizardTitle, lang), TextFace::fixed(30, FontWeight::semibold), ColourRole::of(&Palette::text));
    title->setAlignment(Qt::AlignHCenter);
    title->setWrap(TextBlock::Wrap::words);
    column->addWidget(title);
    // Line height is 1.25 times the size plus 6: 24.75 for English at 15 and 26.625 for Arabic at
    // 16.5.
    auto* body = new TextLabel(localText(K::wizardBody, lang),
        TextFace {{15, FontWeight::regular, 15 * 1.25 + 6}, {16.5, FontWeight::regular, 16.5 * 1.25 + 6}},
        ColourRole::of(&Palette::textSecondary));
    body->setAlignment(Qt::AlignHCenter);
    body->setWrap(TextBlock::Wrap::words);
    // Caps the line length on wide pages. The text alignment centres the lines within the label,
    // and the layout alignment below centres the label itself.
    body->setMaximumWidth(460);
    column->addWidget(body, 0, Qt::AlignHCenter);
    return intro;
}

} // namespace

StyleWizardView::StyleWizardView(StylesPageModel& model, const StylesPageModel::StylesPageState& state, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    const Lang lang = state.lang;
    // A state without a wizard falls back to a default one, so the rest of the constructor can
    // read the step without checking.
    const StyleWizard wizard = state.wizard.value_or(StyleWizard {});
    m_lit = wizard.dashes();
    setMinimumHeight(560);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 0, 24, 24);
    column->setSpacing(18);

    auto* progress = new QHBoxLayout;
    auto* bars = new ProgressDashes(m_lit, wizardStepCount, 6);
    bars->setDashWidth(28);
    progress->addWidget(bars, 0, Qt::AlignVCenter);
    progress->addStretch(1);
    auto* skip = new PlainButton(localText(K::skip, lang));
    skip->add(new TextLabel(localText(K::skip, lang), TextFace::fixed(14, 15.5, FontWeight::semibold),
        ColourRole::of(&Palette::accentInk)));
    skip->setCursor(Qt::PointingHandCursor);
    connect(skip, &QAbstractButton::clicked, this, [this] { m_model.wizardSkip(); });
    m_skip = skip;
    progress->addWidget(skip, 0, Qt::AlignVCenter);
    column->addLayout(progress);

    // A step without a question is shown as the introduction; m_question then stays null and
    // m_cards empty.
    if (const auto question = StylePageCopy::wizardQuestion(wizard.step)) {
        m_question = new TextLabel(
            localText(*question, lang), TextFace::fixed(26, FontWeight::semibold), ColourRole::of(&Palette::text));
        m_question->setWrap(TextBlock::Wrap::words);
        column->addWidget(m_question);
        auto* cards = new QHBoxLayout;
        cards->setSpacing(14);
        const StyleCategory category = StyleWizard::category(wizard.step).value_or(StyleCategory::other);
        // Equal stretch shares the row evenly: three cards in a width of 628 get 200 each after
        // two gaps of 14. AlignTop lets each card keep its own height. The tone is captured by
        // value because the state is only borrowed for the constructor.
        for (const StylesPageModel::ToneChoice& choice : state.wizardTones) {
            auto* card = new ToneCard(category, choice.sample, choice.selected, true, lang);
            connect(card, &QAbstractButton::clicked, this,
                [this, tone = choice.sample.tone] { m_model.wizardChoose(tone); });
            cards->addWidget(card, 1, Qt::AlignTop);
            m_cards.append(card);
        }
        column->addLayout(cards);
    } else {
        column->addWidget(wizardIntro(lang));
    }
    // Prefers 24 and takes up the spare height, which holds the navigation at the bottom when a
    // step's content is short.
    column->addSpacerItem(new QSpacerItem(0, 24, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* navigation = new QHBoxLayout;
    m_back = new AppButton(localText(K::wizardBack, lang), {.kind = AppButtonStyle::Kind::secondary, .height = 36});
    // Back points to where reading starts, so the chevron is chosen by language: left in English,
    // right in Arabic.
    m_back->setSymbol(lang == Lang::ar ? "chevron.right" : "chevron.left");
    // Disabling stops the clicks and the opacity shows it; both follow canGoBack() and have to
    // change together.
    m_back->setEnabled(wizard.canGoBack());
    m_back->setOpacity(wizard.canGoBack() ? 1.0 : wizardDimmed);
    connect(m_back, &QAbstractButton::clicked, this, [this] { m_model.wizardBack(); });
    navigation->addWidget(m_back, 0, Qt::AlignVCenter);
    navigation->addStretch(1);
    m_next = new AppButton(localText(StylePageCopy::wizardNextKey(wizard.step), lang),
        {.kind = AppButtonStyle::Kind::primary, .height = 36, .hPadding = 20});
    connect(m_next, &QAbstractButton::clicked, this, [this] { m_model.wizardNext(); });
    navigation->addWidget(m_next, 0, Qt::AlignVCenter);
    column->addLayout(navigation);
}

} // namespace zorvi::app
