#pragma once

#include "Kit/Text/FontLoader.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Themed.h"

#include <QApplication>
#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QWidget>
#include <memory>
#include <optional>
#include <ostream>

// Readable test failures for Qt strings.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace zorvi::test {

// A view shown in a window tree of the given context, off screen, ready to be
// drawn or clicked. The tree owns the view.
class KitHost {
public:
    KitHost(QWidget* view, app::ThemeContext context, QSize size = {})
        : m_root(std::make_unique<app::Themed>(context))
        , m_view(view)
    {
        app::FontLoader::registerBundledFonts(Diagnostics::silent());
        m_root->setContent(view);
        m_root->setAttribute(Qt::WA_DontShowOnScreen);
        m_root->resize(size.isValid() && !size.isEmpty() ? size : m_root->sizeHint().expandedTo(QSize(1, 1)));
        m_root->show();
        QApplication::processEvents();
    }

    app::Themed& root() { return *m_root; }
    QWidget& view() { return *m_view; }

    // The tree drawn at one image pixel per device-independent pixel.
    QImage image()
    {
        QApplication::processEvents();
        QImage image(m_root->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        m_root->render(&image);
        return image;
    }
    // The image of one widget of the tree, without the tree's background.
    QImage imageOf(QWidget& widget)
    {
        QApplication::processEvents();
        QImage image(widget.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // The widget alone: what lies behind it stays transparent.
        widget.render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    }

private:
    std::unique_ptr<app::Themed> m_root;
    QWidget* m_view;
};

// Where a label draws the glyph of a character (one that shapes alone, such
// as a digit or a Latin letter): its left edge in the label, read from the
// glyph runs of the block the label lays out; none when it draws no such glyph.
inline std::optional<double> glyphX(const app::TextLabel& label, QChar character)
{
    const app::TextBlock block = label.block(app::ThemeContext::of(&label));
    for (const QGlyphRun& run : block.glyphRuns(label.width())) {
        const QList<quint32> wanted = run.rawFont().glyphIndexesForString(QString(character));
        const QList<quint32> glyphs = run.glyphIndexes();
        for (qsizetype index = 0; index < glyphs.size() && !wanted.isEmpty(); ++index)
            if (glyphs[index] == wanted.front())
                return run.positions()[index].x();
    }
    return std::nullopt;
}

inline bool sameColour(QColor actual, QColor expected, int tolerance = 3)
{
    return std::abs(actual.red() - expected.red()) <= tolerance
        && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance
        && std::abs(actual.alpha() - expected.alpha()) <= tolerance;
}

// The colour of a colour drawn with its opacity over an opaque background.
inline QColor over(QColor top, QColor below)
{
    const double alpha = top.alphaF();
    return QColor::fromRgbF(static_cast<float>(top.redF() * alpha + below.redF() * (1 - alpha)),
        static_cast<float>(top.greenF() * alpha + below.greenF() * (1 - alpha)),
        static_cast<float>(top.blueF() * alpha + below.blueF() * (1 - alpha)), 1.0F);
}

// The widget drawn at twice its size, as the snapshot writer draws it (an
// image of device pixel ratio 2), on a transparent ground.
inline QImage imageAtTwiceTheScale(QWidget& widget)
{
    QApplication::processEvents();
    QImage image(widget.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

// Whether a box of such an image, in the widget's own pixels, holds ink: a
// colour other than the one at the box's corner, which is its ground.
inline bool inked(const QImage& image, const QRect& box, int tolerance = 24)
{
    const int scale = static_cast<int>(image.devicePixelRatio());
    const QColor ground = image.pixelColor(box.left() * scale, box.top() * scale);
    for (int y = box.top() * scale; y < (box.bottom() + 1) * scale; ++y)
        for (int x = box.left() * scale; x < (box.right() + 1) * scale; ++x)
            if (!sameColour(image.pixelColor(x, y), ground, tolerance))
                return true;
    return false;
}

// How many pixels of the image are this colour (within the tolerance).
inline int countColour(const QImage& image, QColor colour, int tolerance = 3)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += sameColour(image.pixelColor(x, y), colour, tolerance) ? 1 : 0;
    return count;
}

// The mean horizontal position of the pixels of this colour, or -1.
inline double meanX(const QImage& image, QColor colour, int tolerance = 3)
{
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (sameColour(image.pixelColor(x, y), colour, tolerance)) {
                sum += x;
                ++count;
            }
    return count == 0 ? -1 : sum / count;
}

} // namespace zorvi::test
