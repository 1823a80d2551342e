#include "QtSupport/ScrollAreaAccessible.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace zorvi::app {

namespace {

QAccessibleInterface* scrollAreaInterface(const QString& className, QObject* object)
{
    // Qt walks the class chain from the most derived name; answering at these
    // two names covers every scroll area Qt has no more specific interface for
    // (text edits and item views are answered by name before they get here).
    if (className != QLatin1String("QScrollArea") && className != QLatin1String("QAbstractScrollArea"))
        return nullptr;
    auto* area = qobject_cast<QAbstractScrollArea*>(object);
    return area ? new ScrollAreaAccessible(area) : nullptr;
}

} // namespace

ScrollAreaAccessible::ScrollAreaAccessible(QAbstractScrollArea* area)
    : QAccessibleWidget(area, QAccessible::Client)
{ }

QWidgetList ScrollAreaAccessible::accessibleChildren() const
{
    QWidgetList children;
    const auto* area = static_cast<const QAbstractScrollArea*>(widget());
    if (!area)
        return children;
    if (QWidget* viewport = area->viewport())
        children.append(viewport);
    for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
        if (bar && bar->isVisible() && bar->parentWidget())
            children.append(bar->parentWidget());
    }
    if (QWidget* corner = area->cornerWidget(); corner && corner->isVisible())
        children.append(corner);
    return children;
}

int ScrollAreaAccessible::childCount() const
{
    return int(accessibleChildren().size());
}

QAccessibleInterface* ScrollAreaAccessible::child(int index) const
{
    const QWidgetList children = accessibleChildren();
    if (index < 0 || index >= children.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(index));
}

int ScrollAreaAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child || !child->object() || !child->object()->isWidgetType())
        return -1;
    return int(accessibleChildren().indexOf(static_cast<QWidget*>(child->object())));
}

void ScrollAreaAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(scrollAreaInterface);
        return true;
    }();
    (void)installed;
}

} // namespace zorvi::app
