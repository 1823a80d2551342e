/*
 * Builds a row of controls once, in the constructor, from the language and state the model has at
 * that moment. Each listed control goes through makeItem, which returns a widget for the row or
 * null to leave it out. Clicks travel the other way: the discs reach the model through m_model, so
 * it must outlive the capsule.
 */
#include "IndicatorPanel/Pills/ControlsCapsule.h"

#include "Indicator/IndicatorControls.h"
#include "IndicatorPanel/Look/GlyphView.h"
#include "IndicatorPanel/Look/IndicatorGlyphs.h"
#include "IndicatorPanel/Look/Ink.h"
#include "IndicatorPanel/Pills/ControlDisc.h"
#include "IndicatorPanel/Pills/ElapsedTime.h"
#include "IndicatorPanel/Pills/StyleLabel.h"
#include "Models/IndicatorModelObject.h"
#include "QtSupport/LocalText.h"

#include <QHBoxLayout>
#include <QPainter>

namespace zorvi::app {

namespace {

// The content of a disc: a glyph centred in a frame of the given side.
ControlDisc::Content glyphContent(const char* path, double frame, double lineWidth, QColor colour)
{
    // The lambda keeps the pointer and not the characters, so the path must outlive the disc.
    return [path, frame, lineWidth, colour](QPainter& painter, const QRectF& disc) {
        // For a frame of 16 in the 32 × 32 disc the box starts at 16 - 8 = 8 on both axes.
        const QRectF box(disc.center().x() - frame / 2, disc.center().y() - frame / 2, frame, frame);
        GlyphView::stroke(painter, path, box, {.frame = frame, .lineWidth = lineWidth, .colour = colour});
    };
}

} // namespace

ControlsCapsule::ControlsCapsule(IndicatorModelObject& model, Now now, QWidget* parent)
    : PillWidget(PillOutline {}, parent)
    , m_model(model)
{
    const Lang lang = model.model().lang();
    setLayoutDirection(lang == Lang::ar ? Qt::RightToLeft : Qt::LeftToRight);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(8);
    const std::vector<IndicatorControl> items = IndicatorControls::items(model.model().state());
    for (const IndicatorControl control : items) {
        // A null item, such as a tone without text, gets neither a place in the row nor an entry
        // in m_items.
        if (QWidget* item = makeItem(control, now)) {
            row->addWidget(item, 0, Qt::AlignVCenter);
            m_items.emplace(control, item);
        }
    }
    // A round button sits in the capsule's round end; the elapsed time, a
    // text, keeps clear of the curve.
    const auto inset = [](std::optional<IndicatorControl> end) {
        // Only the timer gets the wider inset. An empty list passes nullopt, which never equals
        // timer, so it takes the disc's inset.
        return end == IndicatorControl::timer ? textEndInset : discEndInset;
    };
    // Margins are left and right, not leading and trailing: the first item stands at the right in Arabic.
    const int leading = inset(items.empty() ? std::nullopt : std::optional(items.front()));
    const int trailing = inset(items.empty() ? std::nullopt : std::optional(items.back()));
    const bool rightToLeft = lang == Lang::ar;
    // With the timer first and cancel last, leading is 14 and trailing 6; in Arabic that becomes 6
    // at the left and 14 at the right.
    row->setContentsMargins(rightToLeft ? trailing : leading, 0, rightToLeft ? leading : trailing, 0);
    // Measured last, since the hint sums the items, gaps and margins set above: wand and cancel
    // alone give 6 + 32 + 8 + 32 + 6 = 84.
    setFixedSize(row->sizeHint().width(), 44);
}

QWidget* ControlsCapsule::makeItem(IndicatorControl control, Now now)
{
    IndicatorModel& model = m_model.model();
    const Lang lang = model.lang();
    switch (control) {
    case IndicatorControl::timer:
        // The clock arrived by value, so moving it leaves the constructor's own copy intact for
        // the items that follow.
        return new ElapsedTime(model.listeningSince(), std::move(now), this);
    case IndicatorControl::tone:
        if (!model.toneText())
            return nullptr;
        return new StyleLabel(QString::fromStdString(*model.toneText()), lang, this);
    case IndicatorControl::wand: {
        // Read once: the disc keeps these colours for its whole life, and a later toggle does not
        // recolour it.
        const bool open = model.wandOpen();
        auto* disc = new ControlDisc(open ? Ink::accentSoft() : Ink::control(), localText(K::wandTooltip, lang),
            glyphContent(IndicatorGlyphs::wand, 16, 19.0 / 15, open ? Ink::accentText() : Ink::text()), this);
        connect(disc, &QAbstractButton::clicked, this, [this] { m_model.model().toggleWand(); });
        return disc;
    }
    case IndicatorControl::cancel: {
        auto* disc = new ControlDisc(Ink::control(), localText(K::cancel, lang),
            glyphContent(IndicatorGlyphs::cross, 11, 16.0 / 15, Ink::text()), this);
        connect(disc, &QAbstractButton::clicked, this, [this] {
            // Looked up at the click, so a callback set after construction still counts, and an
            // unset one makes the click do nothing.
            if (const auto& cancel = m_model.model().onCancel)
                cancel();
        });
        return disc;
    }
    case IndicatorControl::stop: {
        // The padlock and the disc share one widget, so they count as one item in the row and
        // m_items holds both under stop. The click is connected to the disc alone.
        auto* group = new QWidget(this);
        auto* row = new QHBoxLayout(group);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(
            new GlyphView(IndicatorGlyphs::padlock, {.frame = 14, .lineWidth = 5.0 / 3, .colour = Ink::label()}, group),
            0, Qt::AlignVCenter);
        auto* disc = new ControlDisc(
            Ink::controlStrong(), localText(K::pillStop, lang),
            [](QPainter& painter, const QRectF& frame) {
                // The square runs from 16 - 5 = 11 to 21 on both axes.
                painter.setPen(Qt::NoPen);
                painter.setBrush(Ink::text());
                painter.drawRoundedRect(QRectF(frame.center() - QPointF(5, 5), QSizeF(10, 10)), 2.5, 2.5);
            },
            group);
        connect(disc, &QAbstractButton::clicked, this, [this] {
            if (const auto& stop = m_model.model().onStopHandsFree)
                stop();
        });
        row->addWidget(disc, 0, Qt::AlignVCenter);
        return group;
    }
    }
    // A control without a case above yields no item, and the constructor skips it.
    return nullptr;
}

} // namespace zorvi::app
