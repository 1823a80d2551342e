#pragma once

#include "Kit/Theme/ColourRole.h"

#include <QWidget>
#include <string>

namespace zorvi::app {

// One design symbol in a colour of the palette, in a square of `size`.
// A symbol that points (an arrow) can have its own Arabic form, so that it
// points in the reading direction.
class SymbolView final : public QWidget {
    Q_OBJECT

public:
    SymbolView(std::string symbol, double size, ColourRole colour, QWidget* parent = nullptr);

    void setSymbol(std::string symbol);
    void setArabicSymbol(std::string symbol);
    void setColour(ColourRole colour);
    // The symbol drawn in the widget's context.
    const std::string& shownSymbol() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::string m_symbol;
    std::string m_arabicSymbol;
    double m_size;
    ColourRole m_colour;
};

} // namespace zorvi::app
