/*
 * Drives the helper keyboard program over its standard streams: a line written for each key event,
 * a line read back as its answer. Construction waits for "ready", and finish() ends the helper by
 * closing its input.
 */
#include "KeeperKeyboard.h"

#include "AppTestSupport/EventLoop.h"

namespace zorvi::test {

KeeperKeyboard::KeeperKeyboard(const std::string& layout, const std::string& variant)
{
    QStringList arguments {QString::fromStdString(layout)};
    if (!variant.empty())
        arguments << QString::fromStdString(variant);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QString::fromUtf8(ZORVI_KEEPER_KEYBOARD), arguments);
    m_ready = waitUntil([&] { return m_process.canReadLine() && m_process.readLine().trimmed() == "ready"; });
}

bool KeeperKeyboard::act(const char* verb, int code)
{
    m_process.write(QByteArray(verb) + ' ' + QByteArray::number(code) + '\n');
    // Each try takes one line off the output, matching or not, so an unexpected line is dropped.
    return waitUntil([&] { return m_process.canReadLine() && m_process.readLine().trimmed() == "done"; });
}

bool KeeperKeyboard::finish()
{
    // The destructor's call after a test's own finish() ends here.
    if (m_process.state() == QProcess::NotRunning)
        return false;
    m_process.closeWriteChannel();
    // A leak checker at its end takes seconds on a loaded machine.
    if (!m_process.waitForFinished(30000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
        return false;
    }
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

KeeperKeyboard::~KeeperKeyboard()
{
    finish();
}

} // namespace zorvi::test
