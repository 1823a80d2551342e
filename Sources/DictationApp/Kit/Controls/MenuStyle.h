#pragma once

#include "Platform/Session/Appearance.h"

#include <QProxyStyle>

namespace zorvi::app {

// Draws the rows of the application's own menus: the leading side holds the
// check mark or icon and the name, the trailing side the keys or the arrow of
// a submenu, mirrored as a whole in a right-to-left menu (Qt's own styles
// kept names at the left there and put the keys over them). The hovered row
// is a rounded accent; sizes come from the base style.
class MenuStyle final : public QProxyStyle {
    Q_OBJECT

public:
    explicit MenuStyle(Appearance appearance);

    Appearance appearance() const { return m_appearance; }

    void drawControl(
        ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    void drawPrimitive(
        PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    QSize sizeFromContents(
        ContentsType type, const QStyleOption* option, const QSize& size, const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;

private:
    Appearance m_appearance;
};

} // namespace zorvi::app
