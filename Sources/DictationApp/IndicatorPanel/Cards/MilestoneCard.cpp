/*
 * Lays out the celebration card as one fixed-size widget, built completely in the constructor. The
 * notice decides the layout: a top user gets a wider card with a gold badge and the share buttons
 * under the text, and other notices get the buttons in the side column below the close cross.
 * look() and subline() supply the tile and the second line, and button() makes, wires and records
 * the share buttons. Language and notice are read once, so a change of either needs a new card.
 * Callbacks are looked up in the model at the click, so they can be set after the card is built.
 */
#include "IndicatorPanel/Cards/MilestoneCard.h"

#include "IndicatorPanel/Cards/CardButton.h"
#include "IndicatorPanel/Cards/GlyphTile.h"
#include "IndicatorPanel/Look/GlyphView.h"
#include "IndicatorPanel/Look/IndicatorGlyphs.h"
#include "IndicatorPanel/Look/Ink.h"
#include "IndicatorPanel/Look/PillText.h"
#include "Insights/MilestoneCopy.h"
#include "Interface/L10n.h"
#include "Interface/NoticeCopy.h"
#include "Kit/Theme/Palette.h"
#include "Models/IndicatorModelObject.h"
#include "QtSupport/LocalText.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// False for a notice without a milestone. The constructor counts on this test when it reads the
// milestone's value for the badge.
bool isTopUser(const Notice& notice)
{
    const std::optional<Milestone> milestone = notice.reachedMilestone();
    return milestone && milestone->kind == MilestoneKind::topUser;
}

// "Top user · March 2026" on a gold capsule with the trophy.
class GoldBadge final : public QWidget {
public:
    GoldBadge(QString text, Lang lang, QWidget* parent)
        : QWidget(parent)
    {
        // In Arabic the row is mirrored, so the trophy, added first, stands to the right of the
        // text.
        setLayoutDirection(lang == Lang::ar ? Qt::RightToLeft : Qt::LeftToRight);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(9, 0, 9, 0);
        row->setSpacing(5);
        row->addWidget(new GlyphView(IndicatorGlyphs::trophy,
                           {.frame = 12, .lineWidth = 1, .colour = MilestoneCard::goldInk()}, this),
            0, Qt::AlignVCenter);
        row->addWidget(
            new PillText(std::move(text), lang,
                {.englishSize = 11.5, .arabicSize = 12, .weight = FontWeight::bold, .colour = MilestoneCard::goldInk()},
                this),
            0, Qt::AlignVCenter);
        // Must follow both addWidget() calls: the width comes from the filled row, and an empty
        // row would report just its margins of 9 + 9.
        setFixedSize(row->sizeHint().width(), 22);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(MilestoneCard::gold());
        // The radius of 11 is half the fixed height of 22, which makes the ends full half circles.
        // Change the two together.
        painter.drawRoundedRect(QRectF(rect()), 11, 11);
    }
};

// QAbstractButton brings the click handling and leaves the drawing to paintEvent(). The cross
// fills 10 of the 18 points, 4 in from each side, but the whole square takes clicks.
class MilestoneClose final : public QAbstractButton {
public:
    MilestoneClose(QString help, QWidget* parent)
        : QAbstractButton(parent)
    {
        setFixedSize(18, 18);
        setToolTip(help);
        // The button has no text of its own, so assistive tools need the help text as its name.
        setAccessibleName(help);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        GlyphView::stroke(painter, IndicatorGlyphs::cross, QRectF(4, 4, 10, 10),
            {.frame = 10, .lineWidth = 13.0 / 12, .colour = QColor(140, 133, 126), .join = Qt::MiterJoin});
    }
};

} // namespace

QColor MilestoneCard::gold()
{
    return {224, 165, 65};
}

QColor MilestoneCard::goldInk()
{
    return {43, 29, 5};
}

// A milestone gets the glyph and colours of its kind. The star serves the rest, such as an updated
// voice profile, and also a milestone value that the switch doesn't list.
MilestoneCard::Look MilestoneCard::look(const Notice& notice)
{
    const QColor cream(255, 243, 236);
    const std::optional<Milestone> milestone = notice.reachedMilestone();
    if (milestone && notice.kind() == NoticeKind::milestone) {
        switch (milestone->kind) {
        case MilestoneKind::words:
            return {IndicatorGlyphs::pencil, QColor(199, 62, 29), cream};
        case MilestoneKind::streak:
            return {IndicatorGlyphs::flame, QColor(184, 116, 26), cream};
        case MilestoneKind::topUser:
            return {IndicatorGlyphs::trophy, gold(), goldInk()};
        }
    }
    return {IndicatorGlyphs::star, QColor(199, 62, 29), cream};
}

// A milestone's line comes from MilestoneCopy, which also gets the notice's last30(). Other
// notices get a fixed sentence. The constructor leaves the line out when the result is empty.
std::optional<std::string> MilestoneCard::subline(const Notice& notice, Lang lang)
{
    const std::optional<Milestone> milestone = notice.reachedMilestone();
    if (milestone && notice.kind() == NoticeKind::milestone)
        return MilestoneCopy::subline(*milestone, notice.last30(), lang == Lang::ar);
    return std::string(lang == Lang::ar ? "اكتشف من أنت هذه المرة" : "See who you are this time");
}

int MilestoneCard::widthFor(const Notice& notice)
{
    return isTopUser(notice) ? 360 : 300;
}

// Creates a button with the card as parent, connects it and appends it to m_buttons, so buttons()
// lists them in the order of the notice's actions. The caller still has to place the returned view
// in a layout.
CardButton* MilestoneCard::button(NoticeAction action, bool topUser)
{
    const Lang lang = m_model.model().lang();
    const bool network = action == NoticeAction::addToLinkedIn;
    const CardButton::Look look {.fill = network ? Palette::dark().linkedIn : Ink::accentSoft(),
        .title = network ? QColor(Qt::white) : Ink::accentText(),
        .height = topUser ? 28 : 26,
        .padding = 10,
        .radius = std::nullopt,
        .englishSize = 11.5,
        .arabicSize = 12.5,
        .networkLogo = network};
    // Data and length are passed together, so the title needs no terminating zero.
    auto* view = new CardButton(QString::fromUtf8(NoticeCopy::action(action, lang).data(),
                                    static_cast<qsizetype>(NoticeCopy::action(action, lang).size())),
        lang, look, m_model, PillHover::action(action), this);
    // The lambda keeps a pointer to the model, which must outlive the card. The card is the
    // connection's context, so the connection ends with it.
    IndicatorModelObject* owner = &m_model;
    connect(view, &QAbstractButton::clicked, this, [owner, action] {
        if (const auto& act = owner->model().onNoticeAction)
            act(action);
    });
    m_buttons.push_back(view);
    return view;
}

MilestoneCard::MilestoneCard(IndicatorModelObject& model, Notice notice, QWidget* parent)
    : PillWidget(PillOutline {16}, parent)
    , m_model(model)
    , m_notice(std::move(notice))
{
    const Lang lang = model.model().lang();
    const bool topUser = isTopUser(m_notice);
    setLayoutDirection(lang == Lang::ar ? Qt::RightToLeft : Qt::LeftToRight);
    const int cardWidth = widthFor(m_notice);
    setFixedWidth(cardWidth);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    // The top user's text column also holds a badge and buttons, so the tile lines up with its top
    // instead of its middle.
    const Qt::Alignment tileAlignment = topUser ? Qt::AlignTop : Qt::AlignVCenter;
    row->addWidget(new GlyphTile(look(m_notice), {.side = 48, .radius = 12, .glyphSide = 24, .lineWidth = 1.8}, this),
        0, tileAlignment);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    if (topUser) {
        // isTopUser() has already found a milestone in this same notice, so the value is read
        // below without another test.
        const std::optional<Milestone> milestone = m_notice.reachedMilestone();
        texts->addWidget(
            new GoldBadge(QString::fromStdString(MilestoneCopy::badge(milestone->value, lang == Lang::ar)), lang, this),
            0, Qt::AlignLeading);
        texts->addSpacing(4);
    }
    texts->addWidget(new PillText(QString::fromStdString(NoticeCopy::text(m_notice, lang)), lang,
        {.englishSize = 13.5,
            .arabicSize = 14.5,
            .weight = FontWeight::semibold,
            .colour = Ink::text(),
            .lineSpacing = 2,
            .wraps = true},
        this));
    if (const std::optional<std::string> second = subline(m_notice, lang)) {
        texts->addWidget(new PillText(QString::fromStdString(*second), lang,
            {.englishSize = 11.5, .arabicSize = 12.5, .colour = Ink::muted(), .lineSpacing = 2, .wraps = true}, this));
    }
    if (topUser) {
        texts->addSpacing(8);
        auto* actions = new QHBoxLayout;
        actions->setSpacing(6);
        for (const NoticeAction action : m_notice.actions())
            actions->addWidget(button(action, true));
        actions->addStretch(1);
        texts->addLayout(actions);
    }
    auto* textsBox = new QWidget(this);
    textsBox->setLayout(texts);
    // A layout set on a widget takes default margins from the style. Without zeroing them the text
    // would be inset beyond the row's own 12.
    texts->setContentsMargins(0, 0, 0, 0);
    row->addWidget(textsBox, 1, topUser ? Qt::AlignTop : Qt::AlignVCenter);

    auto* side = new QVBoxLayout;
    side->setSpacing(6);
    auto* close = new MilestoneClose(localText(K::close, lang), this);
    IndicatorModelObject* owner = &model;
    connect(close, &QAbstractButton::clicked, this, [owner] {
        if (const auto& closeCard = owner->model().onCloseCard)
            closeCard();
    });
    side->addWidget(close, 0, Qt::AlignTrailing);
    // Takes up the free height, which keeps the cross at the top and the share buttons at the
    // bottom.
    side->addStretch(1);
    if (!topUser) {
        for (const NoticeAction action : m_notice.actions())
            side->addWidget(button(action, false), 0, Qt::AlignTrailing);
    }
    row->addLayout(side);
    // Has to stay last, because the height is worked out from the finished layout. Where wrapped
    // text makes the height depend on the width, it is asked for at cardWidth.
    setFixedHeight(row->hasHeightForWidth() ? row->heightForWidth(cardWidth) : row->sizeHint().height());
}

} // namespace zorvi::app
