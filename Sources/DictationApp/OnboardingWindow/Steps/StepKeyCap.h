#pragma once

#include <QString>
#include <QWidget>

namespace zorvi::app {

// A talk key drawn as a keyboard's modifier key, 86 × 64 with a 3-point lower
// edge: the legends joined by spaces (an en dash without any) at the top
// right, shrinking to 60 % before they are cut, and the small name at the
// bottom right.
class StepKeyCap final : public QWidget {
    Q_OBJECT

public:
    StepKeyCap(QString symbol, QString name, QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }
    const QString& name() const { return m_name; }
    // The size the legend is drawn at: 20, or less when it must shrink to fit.
    double symbolSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QString m_name;
};

} // namespace zorvi::app
