/*
 * Builds a centred column of an optional illustration, a title, a message and an optional button,
 * all within the constructor. The content is read once and not kept, so different content needs a
 * new widget. The parts left out stay null in their members, so callers of the accessors must
 * allow for null.
 */
#include "Kit/Status/EmptyState.h"

#include "Kit/Controls/AppButton.h"
#include "Kit/Drawing/DashedBox.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/Text/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

constexpr int emptyMessageWidth = 380;

} // namespace

EmptyState::EmptyState(Content content, std::function<void()> action, QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    // The two equal stretches centre the stack in what the bottom margin leaves, which puts it 20
    // above the true middle. With a height of 400 and a stack of 200, 160 is free: 80 goes above
    // and 80 plus the margin of 40 below.
    outer->setContentsMargins(0, 0, 0, 40);
    outer->addStretch(1);
    auto* stack = new QVBoxLayout;
    stack->setSpacing(10);
    outer->addLayout(stack);
    outer->addStretch(1);

    if (content.example.kind != EmptyExample::Kind::none) {
        m_illustration = makeIllustration(content.example);
        stack->addWidget(m_illustration, 0, Qt::AlignHCenter);
        stack->addSpacing(8);
    }
    auto* title = new TextLabel(
        content.title, TextFace::fixed(20, 21, FontWeight::semibold), ColourRole::of(&Palette::text), this);
    title->setAlignment(Qt::AlignHCenter);
    title->setWrap(TextBlock::Wrap::words);
    stack->addWidget(title, 0, Qt::AlignHCenter);

    auto* message = new TextLabel(
        content.message, TextFace::style(TextStyle::body), ColourRole::of(&Palette::textSecondary), this);
    message->setAlignment(Qt::AlignHCenter);
    message->setWrap(TextBlock::Wrap::words);
    message->setMaximumWidth(emptyMessageWidth);
    stack->addWidget(message, 0, Qt::AlignHCenter);

    // Both are required: a title without an action, or an action without a title, gives no button.
    // The check also lets the click handler call the action without testing it again.
    if (content.button && action) {
        stack->addSpacing(8);
        m_button = new AppButton(*content.button, {.kind = AppButtonStyle::Kind::primary, .height = 32}, this);
        m_button->setSymbol(content.icon);
        connect(m_button, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
        stack->addWidget(m_button, 0, Qt::AlignHCenter);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Expects an example other than none, since whatever is not a correction is drawn as a cue.
// Besides returning the row it sets m_arrow, which therefore exists only together with an
// illustration.
QWidget* EmptyState::makeIllustration(const EmptyExample& example)
{
    auto* illustration = new QWidget(this);
    auto* row = new QHBoxLayout(illustration);
    row->setContentsMargins(0, 0, 0, 0);
    const bool correction = example.kind == EmptyExample::Kind::correction;
    row->setSpacing(correction ? 10 : 8);

    TextLabel* word = nullptr;
    if (correction) {
        word = new TextLabel(example.word, TextFace::fixed(18, FontWeight::regular),
            ColourRole::of(&Palette::textSecondary), illustration);
        word->setLine(TextBlock::Line::strikeThrough, ColourRole::of(&Palette::accent));
    } else {
        word = new TextLabel(
            example.word, TextFace::fixed(14, FontWeight::semibold), ColourRole::of(&Palette::accentInk), illustration);
        word->setLine(TextBlock::Line::underline, ColourRole::of(&Palette::accent));
    }
    row->addWidget(word, 0, Qt::AlignVCenter);

    // The arrow points in the reading direction.
    m_arrow = new SymbolView("arrow.right", 14, ColourRole::of(&Palette::textMuted), illustration);
    m_arrow->setArabicSymbol("arrow.left");
    row->addWidget(m_arrow, 0, Qt::AlignVCenter);

    auto* box = correction ? new DashedBox(QSize(84, 28), 7, ColourRole::of(&Palette::accentEdge), illustration)
                           : new DashedBox(QSize(110, 26), 7, ColourRole::of(&Palette::control), illustration);
    row->addWidget(box, 0, Qt::AlignVCenter);
    return illustration;
}

} // namespace zorvi::app
