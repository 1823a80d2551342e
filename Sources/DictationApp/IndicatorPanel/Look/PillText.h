#pragma once

#include "Interface/Lang.h"
#include "Kit/Text/FontWeight.h"
#include "Kit/Text/TextBlock.h"

#include <QColor>
#include <QWidget>

namespace zorvi::app {

// A text of the indicator in Readex Pro at a fixed size, in the language the
// indicator model names (not the window tree's), always plain text. One line
// unless it wraps; a width limit cuts a single line at its end or middle.
class PillText final : public QWidget {
    Q_OBJECT

public:
    struct Look {
        double englishSize {13};
        double arabicSize {14};
        FontWeight weight {FontWeight::regular};
        QColor colour;
        // Extra space between wrapped lines.
        double lineSpacing {0};
        bool wraps {false};
        // 0 for none.
        int maxWidth {0};
        Qt::TextElideMode elide {Qt::ElideRight};
        bool strikeThrough {false};
        QColor strikeColour {};
        // Digits and clock texts that never turn around.
        bool leftToRight {false};
    };

    PillText(QString text, Lang lang, Look look, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    // Draws the text at this opacity (for fades); 1 by default.
    void setOpacity(double opacity);
    QFont font() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_look.wraps; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextBlock block() const;
    Qt::Alignment side() const;
    Qt::LayoutDirection paragraph(const QString& text) const;
    QString shown(int width) const;

    QString m_text;
    Lang m_lang;
    Look m_look;
    double m_opacity {1};
};

} // namespace zorvi::app
