#pragma once

#include "Kit/PageKit/PageTabs.h"

#include <QList>
#include <QRectF>
#include <QWidget>

namespace zorvi::app {

class PageTab;

// A page's tabs packed to the leading side, 22 apart, over a 1 px divider
// line; the current tab is semibold with a 2 px accent bar on that line.
// A press anywhere in a tab's rectangle reports its index, and so does a
// screen reader's press of the page tab that lies over it.
class PageTabRow final : public QWidget {
    Q_OBJECT

public:
    explicit PageTabRow(PageTabs tabs, QWidget* parent = nullptr);

    const PageTabs& tabs() const { return m_tabs; }
    // The frame of a tab in the row's coordinates (mirrored in Arabic).
    QRectF tabRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The tabs as assistive technologies reach them, in order.
    const QList<PageTab*>& accessibleTabs() const { return m_accessibleTabs; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QFont tabFont(int index) const;
    void placeAccessibleTabs();
    void select(int index);

    PageTabs m_tabs;
    QList<PageTab*> m_accessibleTabs;
};

} // namespace zorvi::app
