#pragma once

#include "Interface/Lang.h"

#include <QString>
#include <QWidget>
#include <vector>

namespace zorvi::app {

class TextBlock;

// The lines of a What's New entry as one drawn list: an accent dot beside
// each line, every line wrapped to the card's width. One widget for the whole
// list, however many lines it holds.
class WhatsNewLines final : public QWidget {
public:
    WhatsNewLines(std::vector<QString> lines, Lang lang, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextBlock block(const QString& line) const;
    double textWidth(double width) const;
    // Each line's text height at the width, in order.
    std::vector<double> heights(double width) const;

    std::vector<QString> m_lines;
    Lang m_lang;
};

} // namespace zorvi::app
