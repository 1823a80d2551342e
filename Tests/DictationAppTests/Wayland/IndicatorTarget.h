#pragma once

#include <QProcess>
#include <QString>

namespace zorvi::test {

// The indicator alone (Targets/IndicatorTarget.cpp), started as the
// application starts: the environment's platform choice removed, so that the
// application's own rule picks its display.
class IndicatorTarget {
public:
    IndicatorTarget();
    ~IndicatorTarget();
    IndicatorTarget(const IndicatorTarget&) = delete;
    IndicatorTarget& operator=(const IndicatorTarget&) = delete;

    // Waits until the indicator is on screen, a minute at most: a loaded machine starts a
    // program slowly. The platform it runs on ("wayland", "xcb"), or empty.
    QString shown(int timeoutMs = 60000);
    qint64 pid() const { return m_process.processId(); }
    // What it printed on its error output.
    QString errors();

private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace zorvi::test
