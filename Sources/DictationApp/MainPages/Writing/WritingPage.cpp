/*
 * Turns the stored writing choices into a tree of widgets, with the controls on one side and a
 * preview card on the other. Data runs in a loop: build() reads the model and hands plain values
 * to the widgets, their clicks call back into the model, and the model's changed signal asks for a
 * new build. No click handler updates the page itself. The handlers hold the model by reference
 * and copy whatever else they need, so the model must outlive the page.
 */
#include "MainPages/Writing/WritingPage.h"

#include "Interface/L10n.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Controls/Segmented.h"
#include "Kit/Drawing/RoundedBox.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/PageKit/PageTemplate.h"
#include "Kit/Status/CorrectionMark.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "MainPages/Writing/PairPicker.h"
#include "MainPages/Writing/WritingPreviewCard.h"
#include "Models/WritingPageModel.h"
#include "QtSupport/LocalText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// The value is what the settings store and compare; the label is only shown, so it can change with
// the language without touching stored data.
struct Choice {
    std::string value;
    QString label;
};

// The position of the stored value among the options; -1 selects nothing.
int selectedIndex(const std::vector<Choice>& options, const std::string& value)
{
    // The match is exact and the first one wins. With gulf and egyptian as options, "egyptian"
    // gives 1, and a value that neither option has falls through to -1.
    for (std::size_t index = 0; index < options.size(); ++index)
        if (options[index].value == value)
            return static_cast<int>(index);
    return -1;
}

// Segments follow the order of the options, which is what lets a clicked index lead back to the
// value to store. The control starts on the stored value.
Segmented* choiceControl(WritingPageModel& page, const std::string& key, const std::vector<Choice>& options,
    const std::string& value, double height)
{
    QList<QString> labels;
    for (const Choice& option : options)
        labels.push_back(option.label);
    auto* control = new Segmented(labels, selectedIndex(options, value));
    control->setObjectName(QStringLiteral("writing-") + qtText(key));
    control->setThumbHeight(height);
    control->setWidth(Segmented::Width::fill);
    // The key and options are captured by copy because callers pass temporaries that are gone long
    // before a click. The control is also the connection's context, so the handler goes away with
    // it.
    QObject::connect(control, &Segmented::segmentClicked, control, [&page, key, options](int index) {
        if (index >= 0 && static_cast<std::size_t>(index) < options.size())
            page.setSetting(key, options[static_cast<std::size_t>(index)].value);
    });
    return control;
}

// Puts a title above its content. With the default alignment the content fills the column; passing
// one, as the fixed-width controls do, keeps the content at its own width on that side.
QWidget* group(const QString& title, QWidget* content, Qt::Alignment alignment = {})
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new TextLabel(title, TextFace::style(TextStyle::label), ColourRole::of(&Palette::text)));
    column->addWidget(content, 0, alignment);
    return box;
}

// The dashed outline over the add button.
class DashedOutline final : public QWidget {
public:
    explicit DashedOutline(QWidget* parent)
        : QWidget(parent)
    {
        // The outline lies on top of the button, so without this it would take the clicks meant
        // for the button.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(ThemeContext::of(this).palette().control, 1.5);
        // Qt counts dashes in pen widths, so dividing by the 1.5 width gives pixels: 5 / 1.5
        // widths times 1.5 is a 5 pixel dash, followed by a 4 pixel gap.
        pen.setDashPattern({5 / 1.5, 4 / 1.5});
        painter.setPen(pen);
        QPainterPath shape;
        // The inset is half the pen width, which keeps the whole stroke inside the widget instead
        // of clipping its outer half.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 9, 9);
        painter.drawPath(shape);
    }
};

// Layers a dashed outline over a plain button. The layout manages only the button; the outline is
// a loose child that resizeEvent() has to place.
class AddPairButton final : public QWidget {
public:
    AddPairButton(const QString& title, std::function<void()> action)
        : m_button(new PlainButton(title))
        , m_outline(new DashedOutline(this))
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(m_button);
        m_button->setObjectName(QStringLiteral("writing-add-pair"));
        m_button->setMinimumHeight(38);
        m_button->setCursor(Qt::PointingHandCursor);
        m_button->row()->setSpacing(6);
        // This stretch and the one after the label share the spare width, which centres the symbol
        // and text as a pair.
        m_button->row()->addStretch(1);
        const ColourRole colour = ColourRole::of(&Palette::textSecondary);
        m_button->add(new SymbolView("plus", 12, colour));
        m_button->add(new TextLabel(title, TextFace::fixed(12.5, 14, FontWeight::medium), colour));
        m_button->row()->addStretch(1);
        QObject::connect(m_button, &QAbstractButton::clicked, m_button, [action = std::move(action)] { action(); });
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // No layout moves the outline, so it takes the new size here, and raising it keeps it
        // drawn above the button.
        m_outline->setGeometry(rect());
        m_outline->raise();
    }

private:
    PlainButton* m_button;
    DashedOutline* m_outline;
};

// One row for a pair the user added: the correction on the left of the spare width, and a button
// that removes it. Removal identifies the pair by its from spelling alone.
QWidget* customPair(WritingPageModel& page, const SpellingPair& pair, Lang lang)
{
    auto* row = new RoundedBox(ColourRole::always(Qt::transparent), 9);
    row->setOutline(ColourRole::of(&Palette::divider), 1);
    row->setFixedHeight(36);
    auto* line = new QHBoxLayout(row);
    line->setSpacing(8);
    row->setPadding({10, 0, 10, 0});
    auto* mark = new CorrectionMark(qtText(pair.from), qtText(pair.to), CorrectionMark::Look::chip);
    // Ignoring the natural width lets a long pair shrink to the space its grid column has, rather
    // than push the column wider.
    mark->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(mark, 1);
    auto* remove = new PlainButton(localText(K::remove, lang));
    remove->setAccessibleName(localText(K::remove, lang));
    remove->add(new SymbolView("xmark", 10, ColourRole::of(&Palette::textMuted)));
    remove->setCursor(Qt::PointingHandCursor);
    // The spelling is copied into the handler because the pair is only a reference that need not
    // last until the click.
    QObject::connect(
        remove, &QAbstractButton::clicked, remove, [&page, variant = pair.from] { page.removeSpelling(variant); });
    line->addWidget(remove);
    return row;
}

// Collects the items first and places them afterwards, so presets, custom pairs and the add button
// run on in one sequence with no gaps, the add button last.
QWidget* spellingGrid(WritingPageModel& page, Lang lang)
{
    QList<QWidget*> items;
    for (const SpellingPreset& preset : page.presets()) {
        // An empty answer equals neither spelling, so a preset without a choice stays at
        // Side::none and shows neither side as picked.
        const std::optional<std::string> chosen = page.chosen(preset);
        PairPicker::Side side = PairPicker::Side::none;
        if (chosen == preset.preferred)
            side = PairPicker::Side::preferred;
        else if (chosen == preset.variant)
            side = PairPicker::Side::variant;
        auto* picker = new PairPicker(qtText(preset.preferred), qtText(preset.variant), side);
        QObject::connect(picker, &PairPicker::picked, picker, [&page, preset](PairPicker::Side picked) {
            page.choose(preset, picked == PairPicker::Side::preferred ? preset.preferred : preset.variant);
        });
        items.push_back(picker);
    }
    for (const SpellingPair& pair : page.customSpellings())
        items.push_back(customPair(page, pair, lang));
    items.push_back(new AddPairButton(localText(K::addPair, lang), [&page] { page.addPair(); }));

    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(8);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    // Fills the two columns row by row: item 3 lands in row 1, column 1, and the last of five
    // items in row 2, column 0.
    for (qsizetype index = 0; index < items.size(); ++index)
        layout->addWidget(items[index], static_cast<int>(index / 2), static_cast<int>(index % 2));
    return grid;
}

} // namespace

// The first build happens at once, so the page has its content when the constructor ends. It has
// to follow the binding of m_page, which build() reads. Later changes go through rebuildSoon().
WritingPage::WritingPage(WritingPageModel& page, QWidget* parent)
    : RebuildingView(parent)
    , m_page(page)
{
    rebuild();
    connect(&m_page, &WritingPageModel::changed, this, [this] { rebuildSoon(); });
}

// Makes a new tree on each call and points m_template at it, so a caller should ask pageTemplate()
// again after a rebuild instead of keeping the old pointer.
QWidget* WritingPage::build()
{
    const Lang lang = m_page.lang();
    // One snapshot feeds both the controls and the preview, so the two cannot disagree within a
    // build.
    const WritingPreview choices = m_page.choices();

    auto* choicesColumn = new QWidget;
    auto* groups = new QVBoxLayout(choicesColumn);
    groups->setContentsMargins(0, 0, 0, 0);
    groups->setSpacing(18);
    Segmented* dialect = choiceControl(m_page, "dialect",
        {{"gulf", localText(K::gulf, lang)}, {"egyptian", localText(K::egyptian, lang)}}, choices.dialect, 28);
    dialect->setFixedWidth(240);
    groups->addWidget(group(localText(K::dialect, lang), dialect, Qt::AlignLeading));
    groups->addWidget(group(localText(K::yourSpelling, lang), spellingGrid(m_page, lang)));
    Segmented* digits = choiceControl(m_page, "digits",
        {{"western", QStringLiteral("123")}, {"arabic-indic", QStringLiteral("١٢٣")}}, choices.digits, 28);
    digits->setFixedWidth(240);
    // Set explicitly so that 123 stays on the left even where the page around it runs from the
    // right.
    digits->setLayoutDirection(Qt::LeftToRight);
    groups->addWidget(group(localText(K::numbers, lang), digits, Qt::AlignLeading));
    groups->addWidget(group(localText(K::englishWords, lang),
        choiceControl(m_page, "englishTerms",
            {{"latin", localText(K::englishLetters, lang)}, {"arabic", localText(K::arabicLetters, lang)}},
            choices.englishTerms, 30)));
    groups->addStretch(1);

    auto* content = new QWidget;
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(16);
    auto* subtitle = new TextLabel(localText(K::writingSubtitle, lang), TextFace::style(TextStyle::bodySmall),
        ColourRole::of(&Palette::textSecondary));
    subtitle->setWrap(TextBlock::Wrap::words);
    // The subtitle's one-line width must not set the minimum width of the page; it wraps to
    // whatever it is given.
    subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    body->addWidget(subtitle);
    auto* row = new QHBoxLayout;
    row->setSpacing(28);
    // The choices take all the spare width through their stretch of 1, while the card with 0 keeps
    // its fixed width.
    row->addWidget(choicesColumn, 1, Qt::AlignTop);
    row->addWidget(
        new WritingPreviewCard(WritingPreview::groups(choices.tokens(m_page.presets())), lang), 0, Qt::AlignTop);
    body->addLayout(row);

    m_template = new PageTemplate(PageTemplate::Parts {.title = localText(K::writing, lang)}, content);
    return m_template;
}

} // namespace zorvi::app
