#pragma once

#include "Kit/Theme/Themed.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollArea>
#include <ctime>

namespace zorvi::app {

// Milliseconds since the timer started, to the nanosecond.
inline double elapsedMs(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The processor time this thread spent since the clock started, in
// milliseconds: on a loaded machine the wall clock also counts the time the
// thread waited for a core, which says little about the code.
class ThreadClock {
public:
    ThreadClock() { m_start = now(); }
    double elapsedMs() const { return (now() - m_start) / 1e6; }

private:
    static double now()
    {
        timespec time {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return static_cast<double>(time.tv_sec) * 1e9 + static_cast<double>(time.tv_nsec);
    }
    double m_start {0};
};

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
