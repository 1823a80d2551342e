/*
 * Builds the whole header in the constructor: the back link's line if there is one, then the title
 * line with its optional action. Both links take the same path: the text goes into a plain button,
 * the title becomes its accessible name, and a click runs the callback moved into the connection.
 * Nothing changes afterwards, and the accessors of a link that was not passed return null.
 */
#include "SettingsPanels/PanelKit/PanelHeader.h"

#include "Kit/Controls/PointerLink.h"
#include "Kit/Controls/UndimmedPlainButton.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/Text/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

constexpr double panelChevronSize = 11;

} // namespace

PanelHeader::PanelHeader(QString title, std::optional<Link> back, std::optional<Link> action, QWidget* parent)
    : QWidget(parent)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);

    if (back) {
        auto* label = new QWidget;
        auto* row = new QHBoxLayout(label);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        // The chevron and the text share one content widget, so the button treats them as a single
        // target.
        m_chevron = new SymbolView("chevron.left", panelChevronSize, ColourRole::of(&Palette::accentInk), label);
        m_chevron->setArabicSymbol("chevron.right");
        row->addWidget(m_chevron, 0, Qt::AlignVCenter);
        m_backLabel = new TextLabel(
            back->title, TextFace::fixed(14, 15.5, FontWeight::medium), ColourRole::of(&Palette::accentInk), label);
        row->addWidget(m_backLabel, 0, Qt::AlignVCenter);
        auto* button = new UndimmedPlainButton(label, this);
        button->setAccessibleName(back->title);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        pointerLink(button);
        // Calling an empty std::function throws, so a link without an action is shown but left
        // unconnected. Moving the callback out is fine here because only the title is read again.
        if (back->action)
            connect(button, &QAbstractButton::clicked, this, [run = std::move(back->action)] { run(); });
        m_back = button;
        stack->addWidget(button, 0, Qt::AlignLeading);
    }

    // Made without a parent; the stack takes ownership when the line is added to it at the end.
    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    m_title
        = new TextLabel(std::move(title), TextFace::style(TextStyle::panelTitle), ColourRole::of(&Palette::text), this);
    line->addWidget(m_title, 0, Qt::AlignVCenter);
    // The stretch takes the free width between the two, which pushes the action to the trailing
    // end.
    line->addStretch(1);
    if (action) {
        auto* text = new TextLabel(
            action->title, TextFace::fixed(11.5, 12.5, FontWeight::semibold), ColourRole::of(&Palette::accentInk));
        auto* button = new UndimmedPlainButton(text, this);
        button->setAccessibleName(action->title);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        pointerLink(button);
        if (action->action)
            connect(button, &QAbstractButton::clicked, this, [run = std::move(action->action)] { run(); });
        m_action = button;
        line->addWidget(button, 0, Qt::AlignVCenter);
    }
    stack->addLayout(line);
    // The fixed vertical policy keeps spare height out of the header, so a parent layout gives it
    // to other items.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

} // namespace zorvi::app
