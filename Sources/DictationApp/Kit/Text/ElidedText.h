#pragma once

#include <QString>

class QFontMetricsF;

namespace zorvi::app {

// A line of text cut at its end to fit a width, an ellipsis where it was cut.
// A cut text is a run isolated in its own direction (its first strong
// character's): the ellipsis is neutral and would otherwise take the
// direction of the line around it, so that an English text cut in an Arabic
// row showed its ellipsis at the row's far left, away from the cut.
class ElidedText {
public:
    // `text` as it fits in `width`: unchanged when it fits.
    static QString cut(const QString& text, const QFontMetricsF& metrics, double width);
    // How far a cut moves the text's characters along (the isolate's opening
    // mark), for ranges that were counted in the text before it was cut.
    static constexpr int leadingMarks = 1;
};

} // namespace zorvi::app
