/*
 * Builds the whole list screen in one pass: the auto-apply row, then the grid of cards, then the
 * page frame with its action and banner around them. The helpers read the model while building,
 * and the controls they make write to the page state or the page model when used. Nothing here
 * updates a widget after such a write; TransformsPage builds a new list when the model reports a
 * change. The callbacks hold references to the page and its state, so both must outlive these
 * widgets.
 */
#include "MainPages/Transforms/TransformsList.h"

#include "Interface/L10n.h"
#include "Kit/Controls/MenuLook.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Controls/ToggleSwitch.h"
#include "Kit/Drawing/RoundedBox.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/PageKit/PageTemplate.h"
#include "Kit/Status/TeachingBanner.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "MainPages/Transforms/ClampedText.h"
#include "MainPages/Transforms/TransformCard.h"
#include "MainPages/Transforms/TransformsGroup.h"
#include "Models/TransformsPageModel.h"
#include "QtSupport/LocalText.h"
#include "SettingsPanels/PanelKit/PanelSwitch.h"
#include "Text/BidiText.h"
#include "TransformsPage/TransformsPageState.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

bool readsRightToLeft(const std::string& text)
{
    return BidiText::naturalDirection(text) == TextDirection::rightToLeft;
}

// A fixed size with extra line spacing, in both languages.
TextFace spaced(double size, double extra)
{
    // For size 12.5 and extra 3 the third value is 12.5 * 1.25 + 3 = 18.625. The same spec is
    // given twice, once for each language, so the size does not change with the interface
    // language.
    const TextSpec spec {size, FontWeight::regular, size * 1.25 + extra};
    return {spec, spec};
}

// A wrapping label whose direction follows its own text, not the interface language, so an English
// sample still reads left to right in an Arabic window.
TextLabel* directed(const std::string& text, TextFace face, ColourRole colour)
{
    auto* label = new TextLabel(qtText(text), face, colour);
    label->setWrap(TextBlock::Wrap::words);
    label->setDirectionRule(TextLabel::Direction::content);
    // Ignoring the width hint lets the text wrap to the card's width; otherwise a long sample
    // could widen its grid column.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// The add card: "+ New transform" centred on the sidebar colour, as large as a card.
class AddCard final : public QAbstractButton {
public:
    AddCard(const QString& title, std::function<void()> action)
    {
        // The text is kept on the button only as data: paintEvent does not draw it, and the child
        // label below shows it instead.
        setText(title);
        setAccessibleName(title);
        setMinimumHeight(TransformCard::minimumCardHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setCursor(Qt::PointingHandCursor);
        auto* column = new QVBoxLayout(this);
        auto* label = new TextLabel(
            title, TextFace::fixed(12.5, 14, FontWeight::semibold), ColourRole::of(&Palette::accentInk));
        // Without this the label would be the widget under the cursor at the centre of the card;
        // now the button itself gets the hover and the clicks there.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(label, 0, Qt::AlignCenter);
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Palette& palette = ThemeContext::of(this).palette();
        QPainterPath shape;
        // The half-pixel inset centres the 1-wide pen inside the edge pixels, so the outline
        // covers them fully and is not cut off by the widget's bounds.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        painter.fillPath(shape, palette.sidebar);
        painter.setPen(QPen(palette.divider, 1));
        painter.drawPath(shape);
    }
};

// One line with the title, a menu button naming the current transform and the on/off switch. The
// title takes the spare width, which keeps the two controls at the end.
QWidget* autoApplyRow(TransformsPageModel& page)
{
    const Lang lang = page.lang();
    TransformsPageState& state = page.state();
    const AutoApply autoApply = state.autoApply();
    const std::vector<TransformOption> options = page.autoApplyOptions();

    RoundedBox* row = TransformsGroup::outlinedBox(12);
    row->setObjectName(QStringLiteral("transforms-auto-apply"));
    row->setFixedHeight(50);
    auto* line = new QHBoxLayout(row);
    line->setSpacing(12);
    // Comes after the layout is created, as outlinedBox requires. The row height is fixed at 50,
    // so no vertical padding is needed.
    row->setPadding({14, 0, 14, 0});
    const QString title = localText(K::autoApplyTitle, lang);
    auto* titleLabel = new TextLabel(title, TextFace::style(TextStyle::body), ColourRole::of(&Palette::text));
    titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(titleLabel, 1);

    // Stays empty when no option has the stored id, and the button then shows only its chevron.
    QString current;
    for (const TransformOption& option : options)
        if (option.id == autoApply.transformId)
            current = qtText(option.name);
    auto* menuButton = new PlainButton(current);
    menuButton->setObjectName(QStringLiteral("transforms-auto-apply-menu"));
    menuButton->setFill(ColourRole::of(&Palette::sidebar), 7);
    menuButton->setOutline(ColourRole::of(&Palette::control));
    menuButton->setFixedHeight(28);
    menuButton->row()->setContentsMargins(10, 0, 10, 0);
    menuButton->row()->setSpacing(6);
    menuButton->add(new TextLabel(current, TextFace::style(TextStyle::caption), ColourRole::of(&Palette::text)));
    menuButton->add(new SymbolView("chevron.down", 8.5, ColourRole::of(&Palette::textSecondary)));
    menuButton->setCursor(Qt::PointingHandCursor);
    // The options are copied into the handler because the local vector is gone by the time of a
    // click. The menu therefore lists the options as they were when the row was built.
    QObject::connect(menuButton, &QAbstractButton::clicked, menuButton, [&page, menuButton, options] {
        // Read again at each click, so the check mark follows the state at that moment and not the
        // autoApply value taken while building.
        const std::string chosen = page.state().autoApply().transformId;
        QMenu menu(menuButton);
        MenuLook::apply(menu, ThemeContext::of(menuButton).appearance, page.lang());
        for (const TransformOption& option : options) {
            QAction* action = menu.addAction(qtText(option.name));
            action->setCheckable(true);
            action->setChecked(option.id == chosen);
            // The id travels with the action, so the choice does not depend on the shown name and
            // two options with the same name stay distinct.
            action->setData(qtText(option.id));
        }
        // Opens 4 below the button: with its fixed height of 28, at y = 32 in the button's
        // coordinates. exec waits for the menu to close and returns null when it is dismissed,
        // which leaves the state as it was.
        if (QAction* picked = menu.exec(menuButton->mapToGlobal(QPoint(0, menuButton->height() + 4))))
            page.state().chooseAutoApply(picked->data().toString().toStdString());
    });
    line->addWidget(menuButton);
    auto* toggle = PanelSwitch::make(autoApply.enabled, [&page](bool on) { page.state().setAutoApply(on); });
    toggle->setAccessibleName(title);
    line->addWidget(toggle);
    return row;
}

// The body of a built-in card: the sample before the transform, struck through, above the sample
// after it. The trailing stretch in both branches keeps the samples at the top when the card is
// taller than its text.
QWidget* builtinContent(TransformsPageModel& page, BuiltinTransform transform)
{
    const TransformSample shown = sample(transform);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    TextLabel* before = directed(shown.before, spaced(12.5, 3), ColourRole::of(&Palette::textMuted));
    before->setLine(TextBlock::Line::strikeThrough, ColourRole::of(&Palette::accent));
    column->addWidget(before);
    // The size follows the script of the sample, not the interface language: right-to-left text
    // gets 14.5 and a third spec value of 14.5 * 1.25 + 3 = 21.125, other text gets 13 and 19.25.
    column->addWidget(
        directed(shown.after, spaced(readsRightToLeft(shown.after) ? 14.5 : 13, 3), ColourRole::of(&Palette::text)));
    if (transform == BuiltinTransform::polish) {
        column->addStretch(1);
        // Only looks like a link: nothing here handles a click. The action that opens the polish
        // options is given to the whole card in cardGrid.
        auto* link = new QHBoxLayout;
        link->setSpacing(4);
        const ColourRole ink = ColourRole::of(&Palette::accentInk);
        link->addWidget(new TextLabel(
            localText(K::polishOptions, page.lang()), TextFace::fixed(12.5, 14, FontWeight::semibold), ink));
        auto* chevron = new SymbolView("chevron.right", 9, ink);
        // The chevron points forward in the reading direction, which is to the left in Arabic.
        chevron->setArabicSymbol("chevron.left");
        link->addWidget(chevron);
        link->addStretch(1);
        column->addLayout(link);
    } else {
        column->addStretch(1);
    }
    return content;
}

// Collects the cards in display order, built-ins first, then custom transforms, then the add card,
// and places them afterwards by their index alone.
QWidget* cardGrid(TransformsPageModel& page)
{
    TransformsPageState& state = page.state();
    const TransformsModel transforms = page.transforms();
    QList<QWidget*> cards;
    for (const BuiltinCard& builtin : transforms.builtIns()) {
        const bool polish = builtin.transform == BuiltinTransform::polish;
        // Shows the first chord when there are several, and no caps when there are none. Polish is
        // the one built-in with a screen to open; the others are passed an empty action.
        cards.push_back(new TransformCard(page.builtinName(builtin.transform),
            builtin.chords.empty() ? QStringList {} : page.caps(builtin.chords.front()), polish,
            polish ? std::function<void()>([&state] { state.openPolish(); }) : std::function<void()> {},
            builtinContent(page, builtin.transform)));
        cards.back()->setObjectName(QStringLiteral("transform-card-") + qtText(toRaw(builtin.transform)));
    }
    for (const CustomTransform& custom : transforms.custom) {
        const std::optional<KeyChord> chord = transforms.shortcuts.customChord(custom.id);
        auto* prompt = new ClampedText(qtText(custom.prompt), 4);
        // The handler captures custom by value, since the loop variable refers into the local
        // transforms copy. The editor thus opens with the transform as it was when the card was
        // built.
        cards.push_back(new TransformCard(
            qtText(custom.name), chord ? page.caps(*chord) : QStringList {}, false,
            [&state, custom] { state.openEditor(custom); }, prompt));
        // The extra "custom-" part keeps a custom id that equals a built-in's raw name from giving
        // two cards the same object name.
        cards.back()->setObjectName(QStringLiteral("transform-card-custom-") + qtText(custom.id));
    }
    // The same test decides on the primary action in the page header, so both ways to add a
    // transform appear and vanish together. Passing nullopt opens the editor without an existing
    // transform.
    if (transforms.canAdd()) {
        cards.push_back(
            new AddCard(localText(K::addTransformCard, page.lang()), [&state] { state.openEditor(std::nullopt); }));
        cards.back()->setObjectName(QStringLiteral("transform-card-add"));
    }

    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // Equal stretch on all three columns shares out the spare width evenly, whatever the cards
    // hold.
    for (int column = 0; column < 3; ++column)
        layout->setColumnStretch(column, 1);
    // Fills row by row: index 7 gives row 7 / 3 = 2 and column 7 % 3 = 1.
    for (qsizetype index = 0; index < cards.size(); ++index)
        layout->addWidget(cards[index], static_cast<int>(index / 3), static_cast<int>(index % 3));
    return grid;
}

} // namespace

TransformsList::TransformsList(TransformsPageModel& page, QWidget* parent)
    : QWidget(parent)
{
    const Lang lang = page.lang();
    TransformsPageState& state = page.state();

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(autoApplyRow(page));
    column->addWidget(cardGrid(page));

    QList<PageAction> actions;
    if (page.transforms().canAdd()) {
        actions.push_back(PageAction {
            .title = localText(K::newTransform, lang),
            .systemImage = "plus",
            .kind = PageAction::Kind::primary,
            .action = [&state] { state.openEditor(std::nullopt); },
        });
    }
    // Remains null once the banner has been closed, and the frame is then built without one.
    TeachingBanner* banner = nullptr;
    if (!page.bannerClosed()) {
        banner = new TeachingBanner(TeachingBanner::Content {
            .title = {},
            .message = localText(K::transformsBanner, lang),
            .chips = page.tryChips(),
        });
        connect(banner, &TeachingBanner::closeClicked, this, [&page] { page.closeBanner(); });
    }
    // Created last because it takes the finished content, actions and banner as its parts.
    auto* frame = new PageTemplate(
        PageTemplate::Parts {
            .title = localText(K::transforms, lang),
            .actions = actions,
            .banner = banner,
        },
        content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
}

} // namespace zorvi::app
