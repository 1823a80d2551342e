#include "WaylandClipboardClient.h"

#include "AppTestSupport/EventLoop.h"

namespace zorvi::test::WaylandClipboardClient {

std::string read()
{
    QProcess paste;
    paste.start(QStringLiteral("wl-paste"),
        {QStringLiteral("--no-newline"), QStringLiteral("--type"), QStringLiteral("text/plain;charset=utf-8")});
    if (!waitUntil([&] { return paste.state() == QProcess::NotRunning; }, 20000)) {
        paste.kill();
        paste.waitForFinished(1000);
        return "<no answer>";
    }
    if (paste.exitCode() != 0)
        return "<empty>";
    return paste.readAllStandardOutput().toStdString();
}

Copy::Copy(const std::string& text)
{
    // In the foreground, so that its PID is the one we end; with a type,
    // since the default names none some compositors accept.
    m_copy.start(QStringLiteral("wl-copy"),
        {QStringLiteral("--foreground"), QStringLiteral("--type"), QStringLiteral("text/plain;charset=utf-8"),
            QString::fromStdString(text)});
    m_copy.waitForStarted(3000);
    waitUntil([&] { return read() == text; }, 5000);
}

Copy::~Copy()
{
    if (m_copy.state() != QProcess::NotRunning) {
        m_copy.kill();
        m_copy.waitForFinished(3000);
    }
}

} // namespace zorvi::test::WaylandClipboardClient
