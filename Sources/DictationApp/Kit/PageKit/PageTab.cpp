#include "Kit/PageKit/PageTab.h"

#include "Kit/PageKit/PageTabRow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <mutex>

namespace zorvi::app {

namespace {

// The tab for assistive technologies: role page tab, its title, selected
// when current, and Press, which clicks it as the pointer would.
class PageTabAccessible final : public QAccessibleWidget {
public:
    explicit PageTabAccessible(PageTab* tab)
        : QAccessibleWidget(tab, QAccessible::PageTab)
    { }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return tab()->text();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = tab()->isCurrent();
        return state;
    }

    QStringList actionNames() const override { return QStringList {pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& action) override
    {
        // Later, from the event loop: what the press does may replace the row
        // while the accessibility bridge still talks to this tab.
        if (action == pressAction())
            tab()->animateClick();
        else
            QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    PageTab* tab() const { return static_cast<PageTab*>(widget()); }
};

QAccessibleInterface* pageTabInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String(PageTab::staticMetaObject.className()) && object->isWidgetType())
        return new PageTabAccessible(static_cast<PageTab*>(object));
    // The row is the list that holds the tabs.
    if (className == QLatin1String(PageTabRow::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::PageTabList);
    return nullptr;
}

} // namespace

PageTab::PageTab(const QString& title, bool current, QWidget* parent)
    : QAbstractButton(parent)
    , m_current(current)
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(pageTabInterface); });
    setText(title);
    setFocusPolicy(Qt::NoFocus);
    // The row under it hit-tests and draws the tabs.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PageTab::paintEvent(QPaintEvent*)
{ }

} // namespace zorvi::app
