/*
 * Lists learned corrections with an undo button each, or a box saying there are none. Everything
 * is read from the model once, in the constructor, so a change shows only when a new list is made.
 * The button handlers keep a reference to the model, which must therefore outlive the list.
 */
#include "MainPages/Dictionary/LearnedList.h"

#include "Kit/Controls/AppButton.h"
#include "Kit/Drawing/WidgetOpacity.h"
#include "Kit/Status/CorrectionMark.h"
#include "Kit/Status/NoticeBar.h"
#include "Kit/Status/SectionHeader.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "Models/DictionaryPageModel.h"
#include "QtSupport/LocalText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// A learned row: a divider along its top edge.
class LearnedRow final : public QWidget {
public:
    LearnedRow() { setFixedHeight(54); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width(), 1), ThemeContext::of(this).palette().divider);
    }
};

// The box that says nothing was learned: a dashed outline round its text.
class NothingLearnedBox final : public QWidget {
public:
    explicit NothingLearnedBox(const QString& text)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(22, 22, 22, 22);
        auto* label = new TextLabel(text,
            TextFace {.english = {13.5, FontWeight::regular, 20}, .arabic = {15, FontWeight::regular, 24}},
            ColourRole::of(&Palette::textSecondary));
        label->setWrap(TextBlock::Wrap::words);
        column->addWidget(label);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        constexpr double lineWidth = 1.5;
        QPen pen(ThemeContext::of(this).palette().control, lineWidth, Qt::CustomDashLine, Qt::FlatCap);
        // Qt measures dashes in pen widths, so pixel lengths are divided by the width: 5 / 1.5 is
        // about 3.33 units, drawn as 5 pixels, with gaps of 4. The flat cap adds nothing to the
        // ends of the dashes.
        pen.setDashPattern({5 / lineWidth, 4 / lineWidth});
        // A stroke is centred on its path, so the path moves in by half the width, 0.75, to keep
        // the line from being cut at the widget's edge. The radius shrinks equally, to 13.25,
        // which leaves the outer edge with a radius of 14.
        const double inset = lineWidth / 2;
        QPainterPath edge;
        edge.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 14 - inset, 14 - inset);
        painter.strokePath(edge, pen);
    }
};

} // namespace

LearnedList::LearnedList(DictionaryPageModel& model, QWidget* parent)
    : QWidget(parent)
{
    const Lang lang = model.lang();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new SectionHeader(localText(K::learnedTitle, lang), localText(K::learnedHelper, lang)));
    // The notice comes before the empty check, so it is shown whether or not anything has been
    // learned.
    if (model.learningOff()) {
        m_bar = new NoticeBar(localText(K::learningOff, lang), NoticeBar::Tone::neutral, localText(K::turnOn, lang),
            [&model] { model.turnOnLearning(); });
        column->addWidget(m_bar);
    }
    const std::vector<RecentItem> items = model.learned();
    if (items.empty()) {
        m_empty = new NothingLearnedBox(localText(K::nothingLearned, lang));
        column->addWidget(m_empty);
        // With nothing learned, no rows are made and m_undo stays empty.
        return;
    }
    m_rows = new QWidget;
    auto* rows = new QVBoxLayout(m_rows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const TextFace small {.english = {12.5, FontWeight::regular, 18}, .arabic = {14, FontWeight::regular, 22}};
    for (const RecentItem& item : items) {
        auto* row = new LearnedRow;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(16);
        auto* pairBox = new QWidget;
        // Each row has a separate layout, so the fixed widths here and on the time label are what
        // make the columns line up from row to row. The meaning takes the width between them and
        // is cut with an ellipsis if it is too long.
        pairBox->setFixedWidth(230);
        auto* pairLine = new QHBoxLayout(pairBox);
        pairLine->setContentsMargins(0, 0, 0, 0);
        pairLine->addWidget(new CorrectionMark(qtText(item.from), qtText(item.to), CorrectionMark::Look::chip));
        // The stretch takes the spare width of the box, so a short pair stays at the leading edge.
        pairLine->addStretch(1);
        line->addWidget(pairBox);
        auto* meaning = new TextLabel(
            localText(DictionaryPageModel::meaning(item), lang), small, ColourRole::of(&Palette::textSecondary));
        meaning->setOverflow(TextBlock::Overflow::elideEnd);
        line->addWidget(meaning, 1);
        auto* when = new TextLabel(qtText(model.learnedWhen(item)), small, ColourRole::of(&Palette::textMuted));
        when->setFixedWidth(96);
        line->addWidget(when);
        auto* undo = new AppButton(localText(K::undo, lang), {.kind = AppButtonStyle::Kind::secondary, .height = 30});
        undo->setSymbol("arrow.uturn.backward");
        // The item is captured by copy because the vector it comes from ends with the constructor,
        // long before a click.
        connect(undo, &QAbstractButton::clicked, this, [&model, item] { model.undo(item); });
        line->addWidget(undo);
        // Buttons are added in item order, so the button at an index belongs to the item at that
        // index.
        m_undo.append(undo);
        rows->addWidget(row);
    }
    // Only the opacity changes here; the undo buttons are not disabled by this step.
    if (model.learningOff())
        WidgetOpacity::set(*m_rows, 0.55);
    column->addWidget(m_rows);
}

} // namespace zorvi::app
