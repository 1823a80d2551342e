/*
 * Lays out one category's applications as clickable chips in a wrapping line and turns the choices
 * made there into signals. The rows are taken over at construction and not changed afterwards, so
 * a chip needs only its index to find its row again when its menu is made. Moving, removing and
 * adding are only announced: the line itself stays as it was, and whoever listens has to carry out
 * the change and show a new line.
 */
#include "MainPages/Styles/AppsLine.h"

#include "Interface/StylePageCopy.h"
#include "Kit/Controls/MenuLook.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/PageKit/RTLFlow.h"
#include "Kit/Status/FilledTag.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/LogicalMargins.h"
#include "Kit/Theme/ThemeContext.h"
#include "QtSupport/LocalText.h"

#include <QHBoxLayout>
#include <QMenu>

namespace zorvi::app {

namespace {

// Application names and the add link: semibold, no extra line spacing.
const TextFace chipFace = TextFace::fixed(12.5, 14, FontWeight::semibold);

// A text of the line with room on its sides.
QWidget* padded(QWidget* content, LogicalMargins margins, Lang lang)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    // Content margins are physical left and right, so the leading and trailing sides are resolved
    // by language first. The 8 after the opening label falls on the right in English and on the
    // left in Arabic.
    row->setContentsMargins(margins.resolve(lang == Lang::ar ? Qt::RightToLeft : Qt::LeftToRight));
    row->addWidget(content);
    return holder;
}

TextLabel* lineText(const QString& text, QColor Palette::*colour)
{
    return new TextLabel(text, TextFace::style(TextStyle::caption), ColourRole::of(colour));
}

} // namespace

AppsLine::AppsLine(std::vector<StylesPageModel::AppRow> rows, Lang lang, QWidget* parent)
    : QWidget(parent)
    , m_rows(std::move(rows))
    , m_lang(lang)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The height depends on the width, since a narrower line wraps its chips onto more rows.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* flow = new RTLFlow(0, 4, this);
    flow->addWidget(padded(lineText(localText(K::appsHere, lang), &Palette::textSecondary), {0, 0, 8, 0}, lang));
    if (m_rows.empty()) {
        m_none = lineText(localText(K::noAppsHere, lang), &Palette::textMuted);
        flow->addWidget(m_none);
    }
    for (int index = 0; index < static_cast<int>(m_rows.size()); ++index) {
        const StylesPageModel::AppRow& row = m_rows[static_cast<std::size_t>(index)];
        auto* chip = new PlainButton(qtText(row.app.name));
        // A plain chip gets a transparent fill with the same padding and face as a highlighted
        // one, so highlighting does not shift its neighbours.
        chip->add(new FilledTag(qtText(row.chip),
            FilledTag::Look {
                .face = chipFace,
                .text = ColourRole::of(&Palette::text),
                .fill = row.highlighted ? ColourRole::of(&Palette::accentSoft) : ColourRole::always(Qt::transparent),
                .corner = 5,
                .hPadding = 3,
                .vPadding = 1,
            }));
        chip->setCursor(Qt::PointingHandCursor);
        // popup() returns at once, so the menu has to live on the heap after this handler ends.
        // menuFor() leaves its lifetime to the caller; without WA_DeleteOnClose each click would
        // leave one more menu as a child of this line. The point (0, height) is the chip's lower
        // left corner, so the menu opens below it.
        connect(chip, &QAbstractButton::clicked, this, [this, chip, index] {
            QMenu* menu = menuFor(index);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(chip->mapToGlobal(QPoint(0, chip->height())));
        });
        flow->addWidget(chip);
        m_chips.append(chip);
    }
    flow->addWidget(padded(lineText(QStringLiteral(u"\u00B7"), &Palette::textSecondary), {8, 0, 8, 0}, lang));
    auto* add = new PlainButton(localText(K::addAppOrWebsite, lang));
    add->add(new TextLabel(localText(K::addAppOrWebsite, lang), chipFace, ColourRole::of(&Palette::accentInk)));
    add->setCursor(Qt::PointingHandCursor);
    connect(add, &QAbstractButton::clicked, this, &AppsLine::addRequested);
    flow->addWidget(add);
    m_add = add;
}

QMenu* AppsLine::menuFor(int index)
{
    // at() throws for an index outside the rows, and a negative one becomes a huge number in the
    // cast and throws as well.
    const StylesPageModel::AppRow row = m_rows.at(static_cast<std::size_t>(index));
    auto* menu = new QMenu(this);
    MenuLook::apply(*menu, ThemeContext::of(this).appearance, m_lang);
    QAction* heading = menu->addAction(localText(K::moveTo, m_lang));
    heading->setEnabled(false);
    for (const StyleCategory category : row.moveTargets) {
        QAction* move = menu->addAction(localText(StylePageCopy::tabKey(category), m_lang));
        // The application and category are captured by value because the menu outlives this
        // function and its local row. With two move targets and a removable website the menu holds
        // five actions: the disabled heading, two moves, the separator and Remove.
        connect(
            move, &QAction::triggered, this, [this, app = row.app, category] { Q_EMIT moveRequested(app, category); });
    }
    if (row.removableHost) {
        menu->addSeparator();
        QAction* remove = menu->addAction(localText(K::removeWebsite, m_lang));
        connect(remove, &QAction::triggered, this,
            [this, host = qtText(*row.removableHost)] { Q_EMIT removeRequested(host); });
    }
    return menu;
}

} // namespace zorvi::app
