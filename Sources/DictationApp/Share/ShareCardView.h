#pragma once

#include "Interface/Lang.h"
#include "ShareCards/ShareCard.h"

#include <QString>
#include <QWidget>

class QPainter;

namespace zorvi::app {

// One square share card: the face at the top, the big figure, its label and
// a footer with the product's domain and name at the bottom, over a warm
// glow. Every length scales with the side (260 points in the share sheet,
// 540 in the exported picture). The card paints itself with the light or dark
// palette its `dark` flag names, whatever its window's appearance. It takes
// no clicks: the share sheet's strip decides what a tap or a drag means.
class ShareCardView final : public QWidget {
    Q_OBJECT

public:
    struct Look {
        Lang lang {Lang::en};
        bool dark {false};
        // The edge of the square in points.
        double side {260};
        // Rounded corners and a border.
        bool rounded {true};
        // The selection ring (drawn only when rounded).
        bool selected {false};
    };

    // The side every length is measured against.
    static constexpr double designSide = 260;

    ShareCardView(ShareCard card, Look look, QWidget* parent = nullptr);

    const ShareCard& card() const { return m_card; }
    const Look& look() const { return m_look; }
    void setLook(Look look);
    // Cards beside the selected one are drawn faded.
    void setOpacity(double opacity);

    // Paints the card into the square (0, 0, side, side) of the painter.
    static void paint(QPainter& painter, const ShareCard& card, const Look& look);
    // The figure's size at side 260: 38 up to 16 characters (each isolate
    // mark counts as one), 25 above.
    static double valueSize(const std::string& value);
    // The host of the product's address, shown in the footer.
    static QString domain();
    // "Zorvi", in Arabic "زورفي".
    static QString productName(Lang lang);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void describe();

    ShareCard m_card;
    Look m_look;
    double m_opacity {1};
};

} // namespace zorvi::app
