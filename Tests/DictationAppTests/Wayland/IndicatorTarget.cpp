/*
 * Runs the indicator program as a child process and learns from its standard output how it
 * started. The constructor fixes the child's platform choice and starts it; shown and windowless
 * both go through report, which gathers output in m_output and yields its first line. That output
 * is kept between calls, so both questions are answered from the same line.
 */
#include "Wayland/IndicatorTarget.h"

#include "AppTestSupport/EventLoop.h"

#include <QProcessEnvironment>

namespace zorvi::test {

IndicatorTarget::IndicatorTarget(const QString& namedPlatform, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (namedPlatform.isEmpty())
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    else
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), namedPlatform);
    m_process.setProcessEnvironment(environment);
    m_process.start(QStringLiteral(ZORVI_INDICATOR_TARGET), arguments);
}

IndicatorTarget::~IndicatorTarget()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
}

QByteArray IndicatorTarget::report(int timeoutMs)
{
    waitUntil(
        [this] {
            // Output may come in pieces, so it is appended until a newline ends the line; a child
            // that exited ends the wait early.
            m_output += m_process.readAllStandardOutput();
            return m_output.contains('\n') || m_process.state() == QProcess::NotRunning;
        },
        timeoutMs);
    return m_output.contains('\n') ? m_output.left(m_output.indexOf('\n')) : QByteArray();
}

QString IndicatorTarget::shown(int timeoutMs)
{
    const QByteArray line = report(timeoutMs);
    // "shown xcb" gives "xcb", the text after the six characters of the prefix.
    return line.startsWith("shown ") ? QString::fromUtf8(line.mid(6)) : QString();
}

bool IndicatorTarget::windowless(int timeoutMs)
{
    return report(timeoutMs).startsWith("windowless ");
}

QString IndicatorTarget::errors()
{
    return QString::fromUtf8(m_process.readAllStandardError());
}

} // namespace zorvi::test
