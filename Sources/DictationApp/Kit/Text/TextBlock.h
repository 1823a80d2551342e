#pragma once

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <optional>

class QPainter;

namespace zorvi::app {

// A plain text laid out for drawing: never read as markup, wrapped or cut at
// its end when asked, with extra space between its lines (a text style's line
// spacing; a single line gets none). Every view of the kit draws its texts
// through it, so that all of them measure and align alike.
class TextBlock {
public:
    enum class Wrap { none, words };
    enum class Overflow { clip, elideEnd };
    enum class Line { none, strikeThrough, underline };

    struct Options {
        // Horizontal alignment; the logical sides follow `direction`.
        Qt::Alignment alignment {Qt::AlignLeading};
        Qt::LayoutDirection direction {Qt::LeftToRight};
        Wrap wrap {Wrap::none};
        Overflow overflow {Overflow::clip};
        double lineSpacing {0};
        // A line through or under the text, in its own colour.
        Line line {Line::none};
        QColor lineColour {};
        // Every digit as wide as the widest, so that figures line up and do
        // not shift as they change. Applies to a figure alone (digits with
        // separators such as "1,204" or "12:30"); other texts are set as usual.
        bool tabularDigits {false};
        // The text is a value of its own (a number, an address, a cue) inside
        // a line of the interface: laid out as one run in its own direction
        // (its first strong letter's, left to right without one), so that a
        // right-to-left line never reorders its parts, and placed by
        // `alignment` on the line's side.
        bool isolated {false};
        // A run of the text (a command to copy) kept on one line whenever a
        // line can hold it: the line before it ends early instead. The run's
        // own characters stay as they are, so that it copies as written.
        QString unbroken {};
    };

    TextBlock(QString text, QFont font, Options options, QList<QTextLayout::FormatRange> formats = {});

    const QString& text() const { return m_text; }
    const QFont& font() const { return m_font; }

    // The size of the text on one line per paragraph, unwrapped.
    QSizeF naturalSize() const;
    // The size when laid out in `width` (wrapped when the options say so).
    // Both sizes hold the ink that reaches below the last line's box (the
    // dots under a final Arabic yeh), so that a label of this size shows it.
    QSizeF sizeForWidth(double width) const;
    // Where the block's top goes to sit in the middle of a frame of this
    // height, by its line boxes, raised as far as its ink below needs; not
    // rounded, so that each caller keeps its own rounding.
    double centredTop(double frameHeight, double width) const;
    // The distance from the top of the block to the first line's baseline.
    double firstBaseline() const;

    // Draws the block at the top of `rect` in `colour`, laid out in its width.
    void draw(QPainter& painter, const QRectF& rect, const QColor& colour) const;
    // The glyphs as `draw` places them in `width`, from the block's top left.
    QList<QGlyphRun> glyphRuns(double width) const;
    // The text of each line as `draw` lays it out in `width`.
    QStringList lines(double width) const;

private:
    // What a laid-out block measures: the widest line, the height of the
    // lines' boxes, and how far the last line's ink reaches below its box.
    struct Measures {
        double used {0};
        double boxes {0};
        double ink {0};
    };

    void layOut(QTextLayout& layout, const QString& text, double width) const;
    Measures measures(const QTextLayout& layout) const;
    // The block laid out in `width` as it is drawn there, measured once.
    Measures measuresIn(double width) const;
    QString shownText(double width) const;
    bool drawsTabularFigure() const;
    double tabularFigureWidth() const;

    QString m_text;
    QFont m_font;
    Options m_options;
    QList<QTextLayout::FormatRange> m_formats;
};

} // namespace zorvi::app
