#pragma once

#include "Kit/Text/TextBlock.h"
#include "Kit/Text/TextFace.h"
#include "Kit/Theme/ColourRole.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTextLayout>
#include <QWidget>

namespace zorvi::app {

struct ThemeContext;

// A text of the interface in a text face and a colour of its window tree.
// Always plain text: whatever the text holds (user words, service messages)
// is shown as written, never read as markup.
class TextLabel final : public QWidget {
    Q_OBJECT

public:
    // Whose direction a text takes: the interface's; that of its own first
    // strong letter (a block of user text, aligned by it); or, for a user's
    // value in a row of the interface (a number, an address, a cue, a word),
    // its own as one isolated run while the row's side still places it.
    enum class Direction { interface, content, value };

    TextLabel(QString text, TextFace face, ColourRole colour, QWidget* parent = nullptr);

    void setText(QString text);
    const QString& text() const { return m_text; }
    void setFace(TextFace face);
    void setColour(ColourRole colour);
    void setAlignment(Qt::Alignment alignment);
    void setWrap(TextBlock::Wrap wrap);
    void setOverflow(TextBlock::Overflow overflow);
    void setDirectionRule(Direction rule);
    void setLine(TextBlock::Line line, ColourRole colour);
    void setTabularDigits(bool tabular);
    // A run of the text kept on one line whenever a line can hold it.
    void setUnbroken(QString run);
    // Background marks over ranges of the text (UTF-16 positions).
    void setFormats(QList<QTextLayout::FormatRange> formats);

    // The block as it would be drawn in the given context.
    TextBlock block(const ThemeContext& context) const;
    // The distance from the label's top to its first baseline.
    double firstBaseline() const;
    // Where the first baseline is drawn, from the label's top: a single line
    // sits in the middle of a taller label, or on the baseline it follows.
    double drawnBaseline() const;
    // A single line set on the baseline of another label of the same row,
    // where each centred in its own box sat a few pixels off when their sizes
    // (or the ink under them) differed.
    void setBaselineFrom(const TextLabel* reference);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void changed();

    QString m_text;
    TextFace m_face;
    ColourRole m_colour;
    Qt::Alignment m_alignment {Qt::AlignLeading};
    TextBlock::Wrap m_wrap {TextBlock::Wrap::none};
    TextBlock::Overflow m_overflow {TextBlock::Overflow::clip};
    Direction m_direction {Direction::interface};
    TextBlock::Line m_line {TextBlock::Line::none};
    ColourRole m_lineColour;
    bool m_tabularDigits {false};
    QString m_unbroken;
    QList<QTextLayout::FormatRange> m_formats;
    QPointer<const TextLabel> m_baselineFrom;
};

} // namespace zorvi::app
