#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace zorvi::test {

// The indicator alone (Targets/IndicatorTarget.cpp), started as the
// application starts: the environment's platform choice removed, so that the
// application's own rule picks its display, or the platform a user named
// with QT_QPA_PLATFORM.
class IndicatorTarget {
public:
    explicit IndicatorTarget(const QString& namedPlatform = {}, const QStringList& arguments = {});
    ~IndicatorTarget();
    IndicatorTarget(const IndicatorTarget&) = delete;
    IndicatorTarget& operator=(const IndicatorTarget&) = delete;

    // Waits until the indicator is on screen, a minute at most: a loaded machine starts a
    // program slowly. The platform it runs on ("wayland", "xcb"), or empty.
    QString shown(int timeoutMs = 60000);
    // Waits as `shown` does, for it to say instead that the indicator shows
    // no window on this display.
    bool windowless(int timeoutMs = 60000);
    qint64 pid() const { return m_process.processId(); }
    // What it printed on its error output.
    QString errors();

private:
    // Its first report, "shown PLATFORM" or "windowless PLATFORM"; empty when none came.
    QByteArray report(int timeoutMs);

    QProcess m_process;
    QByteArray m_output;
};

} // namespace zorvi::test
