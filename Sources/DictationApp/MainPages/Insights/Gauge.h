#pragma once

#include <QString>
#include <QWidget>
#include <optional>

namespace zorvi::app {

// The half-circle speed gauge, 150 × 80 and always left to right: a grey
// track over the top of a circle, the accent arc from its left end over the
// share `fraction` of it, and under it the number with its unit (a dash
// without a number, a grey bar while the figures are placeholders).
class Gauge final : public QWidget {
    Q_OBJECT

public:
    struct Values {
        double fraction {0};
        std::optional<QString> value {};
        QString unit {};
        bool placeholder {false};
    };

    static constexpr int side = 150;
    static constexpr int shown = 80;
    static constexpr double diameter = 136;
    static constexpr double lineWidth = 14;

    explicit Gauge(Values values, QWidget* parent = nullptr);

    // The value arc's sweep in degrees, clockwise from the left end: none for
    // a negative fraction or one that is not a number, at most the half circle.
    static std::optional<double> sweep(double fraction);
    // What the number row says: the value, or the en dash without one.
    QString shownValue() const;
    const Values& values() const { return m_values; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Values m_values;
};

} // namespace zorvi::app
