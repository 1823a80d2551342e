#pragma once

#include <QAccessibleWidget>
#include <QWidgetList>

class QAbstractScrollArea;

namespace zorvi::app {

// What a screen reader sees of a scroll area: its viewport, the containers of
// the scroll bars that show, and the corner widget.
//
// Qt's own interface for scroll areas reads its child list without checking the
// index it is asked for. A reader's request that was counted while a scroll bar
// showed and arrives after it hid (a page whose rows shrink) asks one child past
// the end and the application reads freed memory. This interface answers such a
// request with no child.
class ScrollAreaAccessible final : public QAccessibleWidget {
public:
    explicit ScrollAreaAccessible(QAbstractScrollArea* area);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    // Puts this interface before Qt's for every scroll area of the process; once
    // is enough, later calls do nothing.
    static void install();

private:
    QWidgetList accessibleChildren() const;
};

} // namespace zorvi::app
