#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QEventLoop>
#include <QObject>
#include <chrono>
#include <optional>

namespace zorvi::app {

// One prompt of the Secret Service (an unlock, say) carried to its end: it is
// shown with Prompt.Prompt and its Completed signal is awaited on a local event
// loop. A prompt the desktop cannot show ends dismissed; so does one that
// outlasts its time, which is then withdrawn.
class SecretServicePrompt final : public QObject {
    Q_OBJECT

public:
    enum class Outcome { completed, dismissed, failed };

    static Outcome run(
        QDBusConnection bus, const QString& service, const QDBusObjectPath& prompt, std::chrono::milliseconds limit);

private Q_SLOTS:
    void completed(bool dismissed, const QDBusVariant& result);

private:
    QEventLoop m_loop;
    std::optional<bool> m_dismissed;
};

} // namespace zorvi::app
