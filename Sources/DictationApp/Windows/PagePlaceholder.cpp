/*
 * Builds a titled page template without content, or a panel whose stretch keeps its header at the
 * top; the caller must place the widget returned or delete it.
 */
#include "Windows/PagePlaceholder.h"

#include "Kit/PageKit/PageTemplate.h"

#include <QVBoxLayout>

namespace zorvi::app::PagePlaceholder {

QWidget* page(const QString& title)
{
    return new PageTemplate({.title = title}, nullptr);
}

QWidget* panel(const QString& title, std::optional<PanelHeader::Link> back)
{
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new PanelHeader(title, std::move(back)));
    column->addStretch(1);
    return view;
}

} // namespace zorvi::app::PagePlaceholder
