#pragma once

#include "Kit/Theme/ColourRole.h"

#include <QAbstractButton>
#include <optional>
#include <string>

namespace zorvi::app {

// A square icon button of a history row: a symbol centred in 28 × 28, on a
// quiet filled square when asked; the label is its tooltip and accessible name.
class RowIconButton final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int side = 28;

    RowIconButton(std::string symbol, const QString& label, std::optional<ColourRole> tint, bool filled,
        QWidget* parent = nullptr);

    void setSymbol(std::string symbol, const QString& label);
    const std::string& symbol() const { return m_symbol; }
    // The symbol's colour: the tint, else the secondary text colour.
    ColourRole symbolColour() const;
    bool filled() const { return m_filled; }
    // The symbol's size; 12, or 13 for the row's menu button.
    void setSymbolSize(double size);

    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string m_symbol;
    std::optional<ColourRole> m_tint;
    bool m_filled;
    double m_symbolSize {12};
};

} // namespace zorvi::app
