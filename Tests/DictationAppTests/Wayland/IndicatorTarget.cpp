#include "Wayland/IndicatorTarget.h"

#include "AppTestSupport/EventLoop.h"

#include <QProcessEnvironment>

namespace zorvi::test {

IndicatorTarget::IndicatorTarget()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    m_process.setProcessEnvironment(environment);
    m_process.start(QStringLiteral(ZORVI_INDICATOR_TARGET), QStringList());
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

QString IndicatorTarget::shown(int timeoutMs)
{
    waitUntil(
        [this] {
            m_output += m_process.readAllStandardOutput();
            return m_output.contains('\n') || m_process.state() == QProcess::NotRunning;
        },
        timeoutMs);
    if (!m_output.startsWith("shown ") || !m_output.contains('\n'))
        return {};
    return QString::fromUtf8(m_output.mid(6, m_output.indexOf('\n') - 6));
}

QString IndicatorTarget::errors()
{
    return QString::fromUtf8(m_process.readAllStandardError());
}

} // namespace zorvi::test
