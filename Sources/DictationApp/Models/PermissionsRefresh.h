#pragma once

#include <QObject>

namespace zorvi::app {

// The counter that makes every permission view read the desktop's answers
// again: each change of `tick` is a new look. Its value means nothing else.
class PermissionsRefresh final : public QObject {
    Q_OBJECT

public:
    explicit PermissionsRefresh(QObject* parent = nullptr)
        : QObject(parent)
    { }

    qint64 tick() const { return m_tick; }
    void bump()
    {
        ++m_tick;
        Q_EMIT ticked(m_tick);
    }

Q_SIGNALS:
    void ticked(qint64 tick);

private:
    qint64 m_tick {0};
};

} // namespace zorvi::app
