/*
 * Builds a mock chat or mail card and, under it, the instruction for dictating into it.
 * PracticeCardFrame paints the background, header band and outline, while header() and then chat()
 * or mail() supply the widgets stacked on top. The model's practised text decides the look: with a
 * text it is shown highlighted and kept in m_practised, without one a placeholder takes its place
 * and m_practised is not set. The text is read only during construction, so a later result needs a
 * new step.
 */
#include "OnboardingWindow/Steps/PracticeStep.h"

#include "Interface/L10n.h"
#include "Kit/Drawing/RoundedBox.h"
#include "Kit/Drawing/WidgetOpacity.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "Models/OnboardingModel.h"
#include "OnboardingWindow/Steps/CharacterRest.h"
#include "OnboardingWindow/Steps/StepText.h"
#include "QtSupport/LocalText.h"
#include "Text/BidiText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// The chat mock-up's own colours, light and dark.
struct ChatTone {
    QColor card;
    QColor header;
    QColor incoming;
    QColor outgoing;
};

const ChatTone& chatTone(bool dark)
{
    // The initialisers follow the field order: card, header, incoming, outgoing. Both tables are
    // function statics, so the returned reference stays valid after the call.
    static const ChatTone light {{239, 234, 229}, {251, 250, 248}, {255, 255, 255}, {251, 242, 238}};
    static const ChatTone darkTone {{18, 17, 16}, {30, 28, 26}, {38, 35, 33}, {46, 36, 32}};
    return dark ? darkTone : light;
}

constexpr std::string_view partnerAddress = "nadine@example.com";
// Shared by the painted band and the fixed height of the header widget, which must match for the
// row to sit inside the band.
constexpr double headerHeight = 30;
constexpr double cardCorner = 12;

// The card: its background, the header's band and the outline, clipped to its
// rounded shape; the resting character sits over its bottom edge.
class PracticeCardFrame final : public QWidget {
public:
    PracticeCardFrame(PracticeDemo demo, QWidget* parent)
        : QWidget(parent)
        , m_demo(demo)
        , m_character(new CharacterRest(22, 0.55, this))
    {
        setFixedHeight(PracticeStep::cardHeight);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const QSize size = m_character->size();
        m_character->move((width() - size.width()) / 2, height() - 8 - size.height());
        // The character is created before the header and body, so without raise() those later
        // siblings would cover it.
        m_character->raise();
        // Whatever does not fit is cut at the card's rounded edge.
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), cardCorner, cardCorner);
        // A mask also clips child widgets, which the clip path in paintEvent cannot do. It does
        // not follow the widget's size by itself, hence a new one on every resize, and it works in
        // whole pixels; the smooth edge comes from the painted outline.
        setMask(QRegion(shape.toFillPolygon().toPolygon()));
    }

    void paintEvent(QPaintEvent*) override
    {
        const ThemeContext context = ThemeContext::of(this);
        const Palette& palette = context.palette();
        const ChatTone& tone = chatTone(context.isDark());
        const bool email = m_demo == PracticeDemo::email;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cardCorner, cardCorner);
        painter.fillPath(shape, email ? palette.window : tone.card);
        // The clip is only for the band. Left on, it would cut away the outer half of the outline,
        // as the pen is centred on the path.
        painter.save();
        painter.setClipPath(shape);
        painter.fillRect(QRectF(0, 0, width(), headerHeight), email ? palette.sidebar : tone.header);
        painter.restore();
        painter.setPen(QPen(palette.divider, 1));
        painter.drawPath(shape);
    }

private:
    PracticeDemo m_demo;
    CharacterRest* m_character;
};

// One chat bubble: its text in its own direction on the bubble's colour,
// with the accent ring around a dictated one.
class ChatBubble final : public QWidget {
public:
    enum class Side { incoming, outgoing };

    ChatBubble(const QString& text, Side side, bool ring, QWidget* parent)
        : QWidget(parent)
        , m_side(side)
        , m_ring(ring)
    {
        auto* padding = new QHBoxLayout(this);
        padding->setContentsMargins(10, 6, 10, 6);
        m_label = new TextLabel(text, TextFace::fixed(14, FontWeight::regular), ColourRole::of(&Palette::text), this);
        m_label->setDirectionRule(TextLabel::Direction::content);
        m_label->setWrap(TextBlock::Wrap::words);
        padding->addWidget(m_label);
    }

    TextLabel* label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ThemeContext context = ThemeContext::of(this);
        const ChatTone& tone = chatTone(context.isDark());
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(shape, m_side == Side::incoming ? tone.incoming : tone.outgoing);
        if (m_ring) {
            QPainterPath ring;
            // With the path 1 inside the edge, the 2 wide pen covers the bubble's outermost 2
            // pixels; the radius drops from 12 to 11 so the ring stays parallel to the edge.
            ring.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 11, 11);
            painter.setPen(QPen(context.palette().accent, 2));
            painter.drawPath(ring);
        }
    }

private:
    Side m_side;
    bool m_ring;
    TextLabel* m_label {nullptr};
};

// Holds a column at the height it needs, from the top: what does not fit is cut.
class ClippedColumn final : public QWidget {
public:
    // Takes ownership of the column through setParent(). The column is in no layout, so the height
    // it needs does not press on the card; resizeEvent sizes it instead.
    explicit ClippedColumn(QWidget* column, QWidget* parent)
        : QWidget(parent)
        , m_column(column)
    {
        m_column->setParent(this);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // Wrapped text needs a height that depends on the width, so that is asked first, and the
        // size hint serves only a column without such a dependence. With 150 available and 200
        // needed the column is 200 high and its last 50 pixels fall outside this widget; with 100
        // needed it fills all 150.
        const int needed
            = m_column->hasHeightForWidth() ? m_column->heightForWidth(width()) : m_column->sizeHint().height();
        m_column->setGeometry(0, 0, width(), std::max(height(), needed));
    }

private:
    QWidget* m_column;
};

} // namespace

PracticeStep::PracticeStep(OnboardingModel& model, PracticeDemo demo, QWidget* parent)
    : QWidget(parent)
{
    const Lang lang = model.lang();
    const bool dark = ThemeContext::of(parent).isDark();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_card = new PracticeCardFrame(demo, this);
    auto* stack = new QVBoxLayout(m_card);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(header(model, demo, dark));
    // The stretch gives the body all the height below the header. The builders return widgets
    // without a parent, and the layout makes them children of the card.
    stack->addWidget(demo == PracticeDemo::email ? mail(model) : chat(model, dark), 1);
    column->addWidget(m_card);

    auto* box = new RoundedBox(ColourRole::of(&Palette::bannerBg), 10, this);
    auto* inside = new QHBoxLayout(box);
    box->setPadding({.leading = 12, .top = 10, .trailing = 12, .bottom = 10});
    const K text = demo == PracticeDemo::email ? K::obP2Sub : K::obP1Sub;
    m_instruction = new TextLabel(qtText(L10n::replacing(L10n::t(text, lang), "{0}", model.talkKey())),
        StepText::body(FontWeight::regular, 2), ColourRole::of(&Palette::text), box);
    m_instruction->setWrap(TextBlock::Wrap::words);
    m_instruction->setAccessibleName(m_instruction->text());
    inside->addWidget(m_instruction);
    column->addWidget(box);
}

QWidget* PracticeStep::header(OnboardingModel& model, PracticeDemo demo, bool)
{
    const Lang lang = model.lang();
    const bool email = demo == PracticeDemo::email;
    auto* bar = new QWidget;
    bar->setFixedHeight(static_cast<int>(headerHeight));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);

    auto* avatar = new RoundedBox(ColourRole::of(&Palette::accentSoft), 9, bar);
    // A corner of 9 on an 18 by 18 box makes a circle; the tone capsule below uses the same corner
    // and height for its round ends.
    avatar->setFixedSize(18, 18);
    auto* centre = new QHBoxLayout(avatar);
    centre->setContentsMargins(0, 0, 0, 0);
    const QString initial
        = email ? QStringLiteral("@") : (lang == Lang::ar ? QStringLiteral("س") : QStringLiteral("S"));
    auto* letter
        = new TextLabel(initial, TextFace::fixed(10, FontWeight::regular), ColourRole::of(&Palette::accentInk), avatar);
    letter->setAlignment(Qt::AlignCenter);
    centre->addWidget(letter, 0, Qt::AlignCenter);
    row->addWidget(avatar);

    const QString partner = email ? qtText(partnerAddress) : localText(K::obChatWho, lang);
    row->addWidget(
        new TextLabel(partner, TextFace::fixed(12.5, FontWeight::semibold), ColourRole::of(&Palette::text), bar));
    row->addStretch(1);

    auto* capsule = new RoundedBox(ColourRole::of(&Palette::window), 9, bar);
    capsule->setFixedHeight(18);
    auto* capsuleRow = new QHBoxLayout(capsule);
    capsule->setPadding({.leading = 7, .top = 0, .trailing = 7, .bottom = 0});
    capsuleRow->addWidget(new TextLabel(qtText(model.toneLabel(demo)), TextFace::fixed(11, FontWeight::medium),
                              ColourRole::of(&Palette::textMuted), capsule),
        0, Qt::AlignVCenter);
    row->addWidget(capsule);
    return bar;
}

QWidget* PracticeStep::chat(OnboardingModel& model, bool)
{
    auto* area = new QWidget;
    // A chat reads left to right here in every language: theirs on the left, ours on the right.
    area->setLayoutDirection(Qt::LeftToRight);
    auto* stack = new QVBoxLayout(area);
    stack->setContentsMargins(12, 10, 12, 10);
    stack->setSpacing(6);
    stack->addStretch(1);

    auto* incomingRow = new QHBoxLayout;
    incomingRow->addWidget(new ChatBubble(QStringLiteral("هتيجي إمتى؟"), ChatBubble::Side::incoming, false, area));
    // The spacers hold a bubble off the far side: in an area 400 wide the margins leave 376, so
    // the incoming bubble gets at most 316 and the outgoing one, with its spacer of 50, at most
    // 326. Longer text wraps.
    incomingRow->addSpacerItem(new QSpacerItem(60, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    stack->addLayout(incomingRow);

    auto* outgoingRow = new QHBoxLayout;
    outgoingRow->addSpacerItem(new QSpacerItem(50, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    const std::optional<std::string>& text = model.personalText();
    // The optional is tested, not its content: an empty string still counts as dictated and gets
    // the ring rather than the ellipsis.
    auto* outgoing = new ChatBubble(
        text ? qtText(*text) : QStringLiteral("…"), ChatBubble::Side::outgoing, text.has_value(), area);
    if (text) {
        m_practised = outgoing->label();
        m_practised->setAccessibleName(m_practised->text());
    } else {
        WidgetOpacity::set(*outgoing, 0.6);
    }
    outgoingRow->addWidget(outgoing);
    stack->addLayout(outgoingRow);
    return area;
}

// Builds the mail body inside a ClippedColumn, so that a long dictated mail loses its last lines
// instead of stretching the card.
QWidget* PracticeStep::mail(OnboardingModel& model)
{
    auto* column = new QWidget;
    // A mail in Arabic: right to left whatever the interface's language.
    column->setLayoutDirection(Qt::RightToLeft);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(14, 12, 14, 12);
    stack->setSpacing(4);
    // The address runs left to right inside a right-to-left line; isolating it keeps the separator
    // and the Arabic word from being reordered with it.
    auto* sender = new TextLabel(qtText(BidiText::isolate(partnerAddress) + " · الحملة"),
        TextFace::fixed(12, FontWeight::regular), ColourRole::of(&Palette::textMuted), column);
    sender->setAlignment(Qt::AlignLeading);
    stack->addWidget(sender);
    if (const std::optional<std::string>& text = model.emailText()) {
        auto* highlight = new RoundedBox(ColourRole::of(&Palette::accentSoft), 4, column);
        auto* inside = new QHBoxLayout(highlight);
        highlight->setPadding({.leading = 3, .top = 0, .trailing = 3, .bottom = 0});
        m_practised = new TextLabel(qtText(*text), StepText::spaced(13.5, 13.5, FontWeight::regular, 4),
            ColourRole::of(&Palette::text), highlight);
        m_practised->setDirectionRule(TextLabel::Direction::content);
        m_practised->setWrap(TextBlock::Wrap::words);
        m_practised->setAccessibleName(m_practised->text());
        inside->addWidget(m_practised);
        stack->addWidget(highlight);
    } else {
        // Three bars stand for the text still to come. The two stretches share each line in per
        // cent: 0.9 gives 90 to 10, so a 300 wide line gets a bar of 270, which starts at the
        // right because the column's direction is inherited.
        for (const double fraction : {0.9, 0.75, 0.5}) {
            auto* line = new QWidget(column);
            line->setFixedHeight(14);
            auto* lineRow = new QHBoxLayout(line);
            // Margins of 3 above and below leave 8 of the line's 14, exactly the bar's height.
            lineRow->setContentsMargins(0, 3, 0, 3);
            lineRow->setSpacing(0);
            auto* bar = new RoundedBox(ColourRole::of(&Palette::divider), 3, line);
            bar->setFixedHeight(8);
            const int share = static_cast<int>(fraction * 100);
            lineRow->addWidget(bar, share);
            lineRow->addStretch(100 - share);
            m_placeholders.append(bar);
            stack->addWidget(line);
        }
    }
    stack->addStretch(1);
    return new ClippedColumn(column, nullptr);
}

} // namespace zorvi::app
