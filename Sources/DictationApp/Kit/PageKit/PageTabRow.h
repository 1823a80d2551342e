#pragma once

#include "Kit/PageKit/PageTabs.h"

#include <QRectF>
#include <QWidget>

namespace zorvi::app {

// A page's tabs packed to the leading side, 22 apart, over a 1 px divider
// line; the current tab is semibold with a 2 px accent bar on that line.
// A press anywhere in a tab's rectangle reports its index.
class PageTabRow final : public QWidget {
    Q_OBJECT

public:
    explicit PageTabRow(PageTabs tabs, QWidget* parent = nullptr);

    const PageTabs& tabs() const { return m_tabs; }
    // The frame of a tab in the row's coordinates (mirrored in Arabic).
    QRectF tabRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont tabFont(int index) const;

    PageTabs m_tabs;
};

} // namespace zorvi::app
