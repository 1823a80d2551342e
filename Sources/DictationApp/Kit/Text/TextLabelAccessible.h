#pragma once

#include <QAccessibleWidget>

namespace zorvi::app {

class TextLabel;

// What a screen reader sees of a `TextLabel`: a static text whose name is the
// text the label draws (or the name a view gave the label instead). A label
// draws its text itself, so without this Qt would offer an unnamed client.
class TextLabelAccessible final : public QAccessibleWidget {
public:
    explicit TextLabelAccessible(TextLabel* label);

    QString text(QAccessible::Text kind) const override;

    // Puts this interface before Qt's for every text label of the process;
    // once is enough, later calls do nothing.
    static void install();
};

} // namespace zorvi::app
