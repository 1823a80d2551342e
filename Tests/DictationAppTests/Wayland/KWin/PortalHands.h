#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace zorvi::test {

// The user's hands on a keyboard of KWin's seat: a remote desktop session of
// the test's own, on a bus connection of its own, whose keys KWin takes as
// any keyboard's (held ones repeat, shortcuts match). Keys by evdev code.
class PortalHands final : public QObject {
    Q_OBJECT
public:
    PortalHands();
    ~PortalHands() override;

    // True once the desktop started the session with a keyboard.
    bool ready() const { return m_ready; }
    bool press(int code) { return key(code, true); }
    bool release(int code) { return key(code, false); }

private Q_SLOTS:
    void answered(uint response, const QVariantMap& results);

private:
    // Makes the request and waits for its answer; nothing when none came or it was refused.
    std::optional<QVariantMap> request(const QString& method, const QVariantList& arguments, const QString& token);
    bool key(int code, bool pressed);

    QDBusConnection m_bus;
    QString m_session {};
    std::optional<uint> m_response {};
    QVariantMap m_results {};
    bool m_ready {false};
};

} // namespace zorvi::test
