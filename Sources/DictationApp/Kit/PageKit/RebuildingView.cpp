#include "Kit/PageKit/RebuildingView.h"

#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>

namespace zorvi::app {

RebuildingView::RebuildingView(QWidget* parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
}

void RebuildingView::rebuild()
{
    // A hidden view (also one whose window is going) builds again when it shows.
    if (m_content != nullptr && !isVisible()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    QWidget* built = build();
    if (m_content != nullptr) {
        // The focus leaves the old content without moving to a widget of the new one (a recorder may hold it).
        if (QWidget* focused = QApplication::focusWidget(); focused != nullptr && m_content->isAncestorOf(focused))
            focused->clearFocus();
        m_content->hide();
        m_column->removeWidget(m_content);
        // Gone once the event that changed the model is over.
        m_content->deleteLater();
    }
    m_content = built;
    m_column->addWidget(m_content);
    replaced();
}

void RebuildingView::rebuildSoon()
{
    if (m_queued)
        return;
    m_queued = true;
    QTimer::singleShot(0, this, [this] {
        m_queued = false;
        if (!upToDate())
            rebuild();
    });
}

void RebuildingView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_stale)
        rebuild();
}

} // namespace zorvi::app
