#pragma once

#include "Kit/Theme/Themed.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollArea>

namespace zorvi::app {

// Milliseconds since the timer started, to the nanosecond.
inline double elapsedMs(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// A main-window page in its scroll area, in a light English window of
// 1000 × 700 laid out and shown off screen, drawn as the screen would draw it.
class PageWindow final {
public:
    explicit PageWindow(QWidget* page)
        : m_root(ThemeContext {.appearance = Appearance::light, .lang = Lang::en})
        , m_area(new QScrollArea)
    {
        m_area->setWidgetResizable(true);
        m_area->setWidget(page);
        m_root.setContent(m_area);
        m_root.setAttribute(Qt::WA_DontShowOnScreen);
        m_root.resize(1000, 700);
        m_root.show();
        m_frame = QImage(m_root.size(), QImage::Format_ARGB32_Premultiplied);
    }

    PageWindow(const PageWindow&) = delete;
    PageWindow& operator=(const PageWindow&) = delete;
    ~PageWindow() { m_root.hide(); }

    QScrollArea* area() const { return m_area; }

    // Handles what waits (a change's layout and repaint), then draws the whole window.
    void draw()
    {
        QApplication::processEvents();
        m_root.render(&m_frame);
    }

private:
    Themed m_root;
    QScrollArea* m_area;
    QImage m_frame;
};

} // namespace zorvi::app
