/*
 * Assembles a notice card of fixed width once, in the constructor: tile and message in a top row,
 * buttons in a second row, and the close cross floating above both. message() builds the text
 * part. The cross belongs to no layout, so resizeEvent() puts it in the corner, and the column's
 * margins keep the content clear of it. Clicks read the model's callbacks when they happen and do
 * nothing if the callback is unset.
 */
#include "IndicatorPanel/Cards/NoticeCard.h"

#include "IndicatorModel/NoticeCardButtons.h"
#include "IndicatorPanel/Cards/CardButton.h"
#include "IndicatorPanel/Cards/CardIcon.h"
#include "IndicatorPanel/Cards/GlyphTile.h"
#include "IndicatorPanel/Look/GlyphView.h"
#include "IndicatorPanel/Look/IndicatorGlyphs.h"
#include "IndicatorPanel/Look/Ink.h"
#include "IndicatorPanel/Look/Keycap.h"
#include "IndicatorPanel/Look/PillText.h"
#include "Interface/L10n.h"
#include "Interface/NoticeCopy.h"
#include "Models/IndicatorModelObject.h"
#include "QtSupport/LocalText.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// A close cross in a fully clickable square.
class CardClose final : public QAbstractButton {
public:
    CardClose(int side, double glyphLineWidth, QColor colour, QString help, QWidget* parent)
        : QAbstractButton(parent)
        , m_lineWidth(glyphLineWidth)
        , m_colour(std::move(colour))
    {
        // The square is larger than the 10-point cross, and all of it takes clicks.
        setFixedSize(side, side);
        setToolTip(help);
        setAccessibleName(help);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Centres the cross: with a side of 22 it starts at (22 - 10) / 2 = 6 from the left and
        // the top.
        GlyphView::stroke(painter, IndicatorGlyphs::cross, QRectF((width() - 10) / 2.0, (height() - 10) / 2.0, 10, 10),
            {.frame = 10, .lineWidth = m_lineWidth, .colour = m_colour, .join = Qt::MiterJoin});
    }

private:
    double m_lineWidth;
    QColor m_colour;
};

} // namespace

// message() derives its line spacing from this size but gives PillText the sizes 13 and 14 itself,
// so a change here has to be made there too.
double NoticeCard::textSize(Lang lang)
{
    return lang == Lang::ar ? 14 : 13;
}

NoticeCard::NoticeCard(IndicatorModelObject& model, Notice notice, bool closable, QWidget* parent)
    : PillWidget(PillOutline {14}, parent)
    , m_model(model)
    , m_notice(std::move(notice))
{
    const Lang lang = model.model().lang();
    const Qt::LayoutDirection direction = lang == Lang::ar ? Qt::RightToLeft : Qt::LeftToRight;
    setLayoutDirection(direction);
    setFixedWidth(cardWidth);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(9);
    // Margins name left and right and don't follow the layout direction, so they are swapped by
    // hand. The wide side of 38 holds the cross's inset of 10 and its width of 22, and leaves a
    // gap of 6.
    column->setContentsMargins(direction == Qt::RightToLeft ? QMargins(38, 11, 12, 11) : QMargins(12, 11, 38, 11));

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(
        new GlyphTile(CardIcon::of(m_notice), {.side = 28, .radius = 8, .glyphSide = 15, .lineWidth = 1.25}, this), 0,
        Qt::AlignTop);
    auto* messageBox = new QVBoxLayout;
    messageBox->setContentsMargins(0, 4, 0, 0);
    messageBox->addWidget(message(lang));
    top->addLayout(messageBox, 1);
    column->addLayout(top);

    const std::vector<NoticeCardButton> buttons = NoticeCardButtons::of(m_notice, lang);
    if (!buttons.empty()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        // 38 is the tile's 28 plus the top row's spacing of 10, so the first button starts where
        // the message starts.
        row->setContentsMargins(direction == Qt::RightToLeft ? QMargins(0, 0, 38, 0) : QMargins(38, 0, 0, 0));
        for (const NoticeCardButton& button : buttons) {
            const CardButton::Look look {.fill = button.primary ? Ink::accent() : Ink::control(),
                .title = button.primary ? QColor(Qt::white) : Ink::text(),
                .height = 28,
                .padding = 12,
                .radius = 7,
                .englishSize = 12.5,
                .arabicSize = 13};
            // A button without an action is the software update: it gets the update hover here and
            // goes to onUpdate in the click handler.
            auto* view = new CardButton(QString::fromStdString(button.title), lang, look, model,
                button.action ? PillHover::action(*button.action) : PillHover::updateChip(), this);
            IndicatorModelObject* owner = &model;
            // Copied for the lambda, because the vector that button refers to is gone once the
            // constructor returns.
            const std::optional<NoticeAction> action = button.action;
            connect(view, &QAbstractButton::clicked, this, [owner, action] {
                const IndicatorModel& core = owner->model();
                if (!action) {
                    if (core.onUpdate)
                        core.onUpdate();
                } else if (core.onNoticeAction) {
                    core.onNoticeAction(*action);
                }
            });
            row->addWidget(view);
            m_buttons.push_back(view);
        }
        row->addStretch(1);
        column->addLayout(row);
    }

    if (closable) {
        // Made only for a closable card; otherwise m_close stays null, which resizeEvent() and
        // users of closeButton() have to expect.
        m_close = new CardClose(22, 7.0 / 6, Ink::muted(), localText(K::close, lang), this);
        IndicatorModelObject* owner = &model;
        connect(m_close, &QAbstractButton::clicked, this, [owner] {
            if (const auto& close = owner->model().onCloseCard)
                close();
        });
    }
    // The message wraps in the fixed width, so the height follows from it.
    setFixedHeight(column->hasHeightForWidth() ? column->heightForWidth(cardWidth) : column->sizeHint().height());
}

// Gives one wrapping text for all kinds but newVersionCopied, which needs a row of sentence and
// key cap.
QWidget* NoticeCard::message(Lang lang)
{
    // The spacing between lines is 0.35 of the text size: 0.35 × 13 = 4.55 in English and 0.35 ×
    // 14 = 4.9 in Arabic.
    const double size = textSize(lang);
    const PillText::Look look {
        .englishSize = 13, .arabicSize = 14, .colour = Ink::text(), .lineSpacing = 0.35 * size, .wraps = true};
    if (m_notice.kind() != NoticeKind::newVersionCopied)
        return new PillText(QString::fromStdString(NoticeCopy::text(m_notice, lang)), lang, look, this);
    // The paste chord as a key cap after the sentence.
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    PillText::Look single = look;
    // The sentence stays on one line so that the key cap follows directly after its last word.
    single.wraps = false;
    line->addWidget(
        new PillText(QString::fromUtf8(lang == Lang::ar ? "تم نسخ النسخة الجديدة، اضغط" : "New version copied, press"),
            lang, single, row),
        0, Qt::AlignVCenter);
    line->addWidget(new Keycap(QStringLiteral("Ctrl+V"), row), 0, Qt::AlignVCenter);
    line->addStretch(1);
    return row;
}

// At a width of 360 the cross goes to x = 360 - 10 - 22 = 328, or to x = 10 when the card runs
// right to left. raise() keeps it above the card's other children, so they can't cover it or take
// its clicks.
void NoticeCard::resizeEvent(QResizeEvent* event)
{
    PillWidget::resizeEvent(event);
    if (m_close != nullptr) {
        const int x = layoutDirection() == Qt::RightToLeft ? 10 : width() - 10 - m_close->width();
        m_close->move(x, 10);
        m_close->raise();
    }
}

} // namespace zorvi::app
