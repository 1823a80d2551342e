#pragma once

#include <QStringList>
#include <QWidget>

namespace zorvi::app {

// Key caps in a row ("Ctrl", "Shift", "V"), always left to right, in the
// toast's light text on faint white caps.
class KeyCaps final : public QWidget {
    Q_OBJECT

public:
    explicit KeyCaps(QStringList keys, QWidget* parent = nullptr);

    const QStringList& keys() const { return m_keys; }

private:
    QStringList m_keys;
};

} // namespace zorvi::app
