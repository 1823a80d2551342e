/*
 * Lays out the whole group once, in the constructor: heading, outlined box and text button in one
 * column, where a missing heading or button takes no space. The layouts take ownership of the row
 * widgets through the Qt parent tree, so the caller must not delete them.
 */
#include "MainPages/Transforms/TransformsGroup.h"

#include "Kit/Controls/PlainButton.h"
#include "Kit/Drawing/RoundedBox.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvi::app {

RoundedBox* TransformsGroup::outlinedBox(double corner)
{
    auto* box = new RoundedBox(ColourRole::always(Qt::transparent), corner);
    box->setOutline(ColourRole::of(&Palette::divider), 1);
    return box;
}

TransformsGroup::TransformsGroup(
    std::optional<QString> head, std::optional<Add> add, QList<QWidget*> rows, QWidget* parent)
    : QWidget(parent)
    , m_box(outlinedBox(12))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const TextFace small = TextFace::fixed(12.5, 14, FontWeight::semibold);
    if (head)
        column->addWidget(new TextLabel(*head, small, ColourRole::of(&Palette::textMuted)));
    auto* boxColumn = new QVBoxLayout(m_box);
    boxColumn->setSpacing(0);
    // Set only after boxColumn is installed, the order outlinedBox asks for; zero padding lets the
    // rows reach the outline and bring their own margins.
    m_box->setPadding({});
    for (QWidget* row : rows)
        boxColumn->addWidget(row);
    // An empty box still shows as a thin outline.
    if (rows.isEmpty())
        boxColumn->addSpacing(12);
    column->addWidget(m_box);
    if (add) {
        m_add = new PlainButton(add->title);
        m_add->add(new TextLabel(add->title, small, ColourRole::of(&Palette::accentInk)));
        m_add->setCursor(Qt::PointingHandCursor);
        // The action is copied into the connection because add is gone once the constructor
        // returns. It must not be empty, as calling an empty std::function throws.
        connect(m_add, &QAbstractButton::clicked, this, [action = add->action] { action(); });
        column->addWidget(m_add, 0, Qt::AlignLeading);
    }
}

} // namespace zorvi::app
