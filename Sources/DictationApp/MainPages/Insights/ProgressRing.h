#pragma once

#include <QString>
#include <QWidget>

namespace zorvi::app {

// A full ring, 150 × 150 and always left to right: a grey track and, from
// twelve o'clock clockwise, the accent share `fraction` of it; in its middle
// a figure over a second line.
class ProgressRing final : public QWidget {
    Q_OBJECT

public:
    struct Texts {
        QString value;
        QString of;
    };

    static constexpr int side = 150;
    static constexpr double padding = 5.5;
    static constexpr double lineWidth = 11;

    ProgressRing(double fraction, Texts texts, QWidget* parent = nullptr);

    // The progress arc's sweep in degrees: the fraction clamped to 0…1 (not a
    // number counts as 0) of the full circle.
    static double sweep(double fraction);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    double m_fraction;
    Texts m_texts;
};

} // namespace zorvi::app
