#pragma once

#include <QStringList>
#include <QWidget>

namespace zorvi::app {

// A chord drawn as small key caps on a card's title row: always left to
// right, each cap as wide as its name with a lip under it. No caps draw nothing.
class MiniKeyCaps final : public QWidget {
    Q_OBJECT

public:
    explicit MiniKeyCaps(QStringList caps, QWidget* parent = nullptr);

    const QStringList& caps() const { return m_caps; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<double> widths() const;

    QStringList m_caps;
};

} // namespace zorvi::app
