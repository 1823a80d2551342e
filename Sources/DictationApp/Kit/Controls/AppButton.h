#pragma once

#include "Kit/Controls/AppButtonStyle.h"
#include "Kit/Theme/ColourRole.h"

#include <QAbstractButton>
#include <string>

namespace zorvi::app {

class TextBlock;
struct ThemeContext;

// A button in the application's style: a label (with an optional leading
// symbol) on a rounded rectangle of the kind's colours. Pressing changes only
// the background; the label is never dimmed; there is no hover or disabled
// look. The whole rectangle, padding included, takes clicks.
class AppButton final : public QAbstractButton {
    Q_OBJECT

public:
    // The colours of one kind; the outline is absent (clear) except for `secondary`.
    struct KindColours {
        ColourRole foreground;
        ColourRole background;
        ColourRole pressed;
        ColourRole outline;
    };

    AppButton(QString title, AppButtonStyle style, QWidget* parent = nullptr);

    const AppButtonStyle& style() const { return m_style; }
    void setStyle(AppButtonStyle style);
    // A design symbol before the title ("plus"); empty for none.
    void setSymbol(std::string symbol);
    const std::string& symbol() const { return m_symbol; }
    // The whole button drawn at this opacity (a sheet's held main button is drawn at 0.4).
    void setOpacity(double opacity);
    double opacity() const { return m_opacity; }

    static KindColours colours(AppButtonStyle::Kind kind);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TextBlock titleBlock(const ThemeContext& context) const;
    double symbolSide(const ThemeContext& context) const;

    AppButtonStyle m_style;
    std::string m_symbol;
    double m_opacity {1.0};
};

} // namespace zorvi::app
