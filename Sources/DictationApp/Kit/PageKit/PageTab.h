#pragma once

#include <QAbstractButton>

namespace zorvi::app {

// One tab of a page's tab row as assistive technologies see it: a page tab
// named by its title, selected when it is the current one, with a press action.
// The row draws the tabs and takes the pointer's clicks; this widget only lies
// over its tab, so that a screen reader finds the tab there and can press it.
class PageTab final : public QAbstractButton {
    Q_OBJECT

public:
    PageTab(const QString& title, bool current, QWidget* parent = nullptr);

    bool isCurrent() const { return m_current; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_current;
};

} // namespace zorvi::app
