/*
 * Gives text labels their own accessible interface through a factory registered with Qt, and names
 * each label by the accessible name set on it or, when that is empty, by its drawn text.
 */
#include "Kit/Text/TextLabelAccessible.h"

#include "Kit/Text/TextLabel.h"

namespace zorvi::app {

namespace {

QAccessibleInterface* textLabelInterface(const QString& className, QObject* object)
{
    // Qt asks with each class name up the object's inheritance chain; null passes the question on
    // to the next factory.
    if (className != QLatin1String(TextLabel::staticMetaObject.className()))
        return nullptr;
    auto* label = qobject_cast<TextLabel*>(object);
    return label ? new TextLabelAccessible(label) : nullptr;
}

} // namespace

TextLabelAccessible::TextLabelAccessible(TextLabel* label)
    : QAccessibleWidget(label, QAccessible::StaticText)
{ }

QString TextLabelAccessible::text(QAccessible::Text kind) const
{
    if (kind != QAccessible::Name)
        return QAccessibleWidget::text(kind);
    const QString given = widget()->accessibleName();
    return given.isEmpty() ? static_cast<const TextLabel*>(widget())->text() : given;
}

void TextLabelAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(textLabelInterface);
        return true;
    }();
    (void)installed;
}

} // namespace zorvi::app
