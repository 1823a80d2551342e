#pragma once

#include "Kit/Theme/ColourRole.h"

#include <QWidget>

namespace zorvi::app {

// A filled circle of one colour: a marker before a line, a state light.
class Dot final : public QWidget {
    Q_OBJECT

public:
    Dot(double diameter, ColourRole colour, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    double m_diameter;
    ColourRole m_colour;
};

} // namespace zorvi::app
