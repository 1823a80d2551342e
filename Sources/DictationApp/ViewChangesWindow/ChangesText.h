#pragma once

#include "ViewChanges/ChangeSpan.h"

#include <QColor>
#include <QFontMetricsF>
#include <QLineF>
#include <QList>
#include <QTextLayout>
#include <QWidget>
#include <vector>

namespace zorvi::app {

struct Palette;

// One column's text of the word diff: added words on a soft accent, removed
// words in red on a soft red with a line through them. The line has a colour
// of its own, which Qt's strike-out (always in the text's colour) cannot
// give, so it is drawn over the laid-out text. The text runs in the
// direction of its own first strong letter, whatever the window's.
class ChangesText final : public QWidget {
    Q_OBJECT

public:
    static constexpr double fontSize = 16;
    static constexpr double lineSpacing = 8.8;

    explicit ChangesText(std::vector<ChangeSpan> spans, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    Qt::LayoutDirection textDirection() const { return m_direction; }
    // The marks of the added and removed spans, as ranges of the text.
    QList<QTextLayout::FormatRange> formats(const Palette& palette) const;
    // The lines through the removed words when laid out in `width`.
    std::vector<QLineF> strikeLines(double width) const;
    static QColor strikeColour(bool dark);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Range {
        int start;
        int length;
    };

    void layOut(QTextLayout& layout, double width, const QList<QTextLayout::FormatRange>& formats) const;
    std::vector<QLineF> strikeLines(const QTextLayout& layout) const;
    static double strikeThickness(const QFontMetricsF& metrics);

    QString m_text;
    std::vector<Range> m_added;
    std::vector<Range> m_removed;
    Qt::LayoutDirection m_direction {Qt::LeftToRight};
};

} // namespace zorvi::app
