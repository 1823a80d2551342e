/*
 * Carries one Secret Service prompt from display to answer while the calling thread waits in a
 * nested event loop. run() subscribes to the Completed signal before it asks for the prompt, so a
 * quick answer is not missed; completed() records the answer and ends the loop. The timer ends the
 * same loop but leaves m_dismissed empty, which is how run() tells a timeout from an answer.
 */
#include "Platform/Keyring/SecretServicePrompt.h"

#include <QDBusMessage>
#include <QTimer>

namespace zorvi::app {

namespace {

const QString promptInterface = QStringLiteral("org.freedesktop.Secret.Prompt");

} // namespace

SecretServicePrompt::Outcome SecretServicePrompt::run(
    QDBusConnection bus, const QString& service, const QDBusObjectPath& prompt, std::chrono::milliseconds limit)
{
    SecretServicePrompt waiter;
    if (!bus.connect(service, prompt.path(), promptInterface, QStringLiteral("Completed"), &waiter,
            SLOT(completed(bool, QDBusVariant))))
        return Outcome::failed;
    // No window of ours to attach the prompt to: an empty id lets it stand alone.
    QDBusMessage show
        = QDBusMessage::createMethodCall(service, prompt.path(), promptInterface, QStringLiteral("Prompt"));
    show << QString();
    const QDBusMessage shown = bus.call(show);
    if (shown.type() != QDBusMessage::ReplyMessage)
        return Outcome::failed;
    QTimer::singleShot(limit, &waiter.m_loop, &QEventLoop::quit);
    // quit() has no effect on a loop that is not running yet, so an answer already recorded must
    // skip exec().
    if (!waiter.m_dismissed)
        waiter.m_loop.exec();
    if (!waiter.m_dismissed) {
        bus.call(QDBusMessage::createMethodCall(service, prompt.path(), promptInterface, QStringLiteral("Dismiss")));
        return Outcome::dismissed;
    }
    return *waiter.m_dismissed ? Outcome::dismissed : Outcome::completed;
}

void SecretServicePrompt::completed(bool dismissed, const QDBusVariant&)
{
    m_dismissed = dismissed;
    m_loop.quit();
}

} // namespace zorvi::app
