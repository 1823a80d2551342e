/*
 * Builds the picker for the automatically applied transform as one column of header, divider,
 * choices and footer. The constructor takes a snapshot of the model through WandPicker and lays
 * everything out from it; nothing here refreshes the rows later, so a new choice shows only in a
 * newly built view. A click on a row passes its id to chooseAutoApply, with no id standing for
 * off. The height is worked out last, because the wrapped footer's height depends on the fixed
 * width.
 */
#include "IndicatorPanel/Pills/WandPickerView.h"

#include "Indicator/WandPicker.h"
#include "IndicatorPanel/Look/GlyphView.h"
#include "IndicatorPanel/Look/IndicatorGlyphs.h"
#include "IndicatorPanel/Look/Ink.h"
#include "IndicatorPanel/Look/PillText.h"
#include "Kit/Controls/PointerLink.h"
#include "Kit/Drawing/Pill.h"
#include "Models/IndicatorModelObject.h"
#include "QtSupport/LocalText.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// The switch of the header, drawn only: 32 × 19 with a 15 × 15 knob, left to right.
class PickerSwitch final : public QWidget {
public:
    PickerSwitch(bool on, QWidget* parent)
        : QWidget(parent)
        , m_on(on)
    {
        setFixedSize(32, 19);
        setLayoutDirection(Qt::LeftToRight);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_on ? Pill::done() : QColor(74, 69, 65));
        painter.drawRoundedRect(QRectF(rect()), 9.5, 9.5);
        painter.setBrush(Qt::white);
        // The knob keeps 2 clear of the edge it rests at: its left side is at 32 - 2 - 15 = 15
        // when on and at 2 when off.
        painter.drawEllipse(QRectF(m_on ? 32 - 2 - 15 : 2, 2, 15, 15));
    }

private:
    bool m_on;
};

// One row of the picker: a title and a check mark, 32 high, on a faint
// rounded highlight while chosen; the whole row takes the click.
class PickerRow final : public QAbstractButton {
public:
    PickerRow(QString title, bool muted, bool selected, Lang lang, QWidget* parent)
        : QAbstractButton(parent)
        , m_selected(selected)
    {
        setFixedHeight(32);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(title);
        pointerLink(this);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 0, 10, 0);
        row->setSpacing(10);
        auto* text = new PillText(std::move(title), lang,
            {.englishSize = 13, .arabicSize = 14, .colour = muted ? Ink::muted() : Ink::text()}, this);
        // The title's own width is ignored, so a long one cannot push the check mark out; the
        // stretch of 1 gives it whatever the mark and the spacing leave.
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        row->addWidget(text, 1, Qt::AlignVCenter);
        // The mark is added to unselected rows too, at opacity 0, so the title gets the same width
        // whichever row is chosen.
        row->addWidget(
            new GlyphView(IndicatorGlyphs::check,
                {.frame = 13, .lineWidth = 91.0 / 60, .colour = Ink::accentText(), .opacity = selected ? 1.0 : 0.0},
                this),
            0, Qt::AlignVCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_selected)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Ink::white(0.07));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }

private:
    bool m_selected;
};

class PickerDivider final : public QWidget {
public:
    explicit PickerDivider(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(7);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(8, 2, width() - 16, 1), Ink::white(0.1));
    }
};

} // namespace

WandPickerView::WandPickerView(IndicatorModelObject& model, QWidget* parent)
    : PillWidget(PillOutline {14}, parent)
{
    const IndicatorModel& core = model.model();
    const Lang lang = core.lang();
    setLayoutDirection(lang == Lang::ar ? Qt::RightToLeft : Qt::LeftToRight);
    const WandPicker picker(core.transforms(), core.autoApplyTransform());
    // The first row is taken as the off choice, so the switch is on exactly when that row is not
    // selected. WandPicker must give at least one row, since front() on an empty list is
    // undefined.
    m_switchOn = !picker.rows.front().selected;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header->setFixedHeight(40);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(10, 0, 10, 0);
    headerRow->setSpacing(10);
    auto* title = new PillText(localText(K::wandAuto, lang), lang,
        {.englishSize = 13, .arabicSize = 14, .weight = FontWeight::semibold, .colour = Ink::text()}, header);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    headerRow->addWidget(title, 1, Qt::AlignVCenter);
    headerRow->addWidget(new PickerSwitch(m_switchOn, header), 0, Qt::AlignVCenter);
    column->addWidget(header);
    column->addWidget(new PickerDivider(this));

    IndicatorModelObject* owner = &model;
    for (const WandPicker::Row& row : picker.rows) {
        const bool off = !row.id.has_value();
        auto* button = new PickerRow(off ? localText(K::wandOff, lang) : QString::fromStdString(row.name.value_or("")),
            off, row.selected, lang, this);
        // Copied because picker and its rows end with this constructor, while the click handler
        // lives on with the button. The model is held by pointer and must outlive the view.
        const std::optional<std::string> id = row.id;
        connect(button, &QAbstractButton::clicked, this, [owner, id] { owner->model().chooseAutoApply(id); });
        column->addWidget(button);
        m_rows.push_back(button);
    }

    auto* footer = new PillText(localText(K::wandFoot, lang), lang,
        {.englishSize = 11.5, .arabicSize = 12.5, .colour = Ink::muted(), .wraps = true}, this);
    auto* footerBox = new QWidget(this);
    auto* footerRow = new QHBoxLayout(footerBox);
    footerRow->setContentsMargins(10, 6, 10, 6);
    footerRow->addWidget(footer);
    column->addWidget(footerBox);
    setFixedWidth(250);
    // Must follow the last addWidget. Of the full 250, the column's margins take 6 + 6 and the
    // footer box a further 10 + 10, so the footer wraps at 218.
    setFixedHeight(column->hasHeightForWidth() ? column->heightForWidth(250) : column->sizeHint().height());
}

} // namespace zorvi::app
