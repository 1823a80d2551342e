#pragma once

#include <QWidget>

namespace zorvi::app {

class TextLabel;

// The small dark pill that previews creator mode's tag: the face in a circle
// and the tag's text, in fixed colours that do not follow the appearance.
class CreatorTagPreview final : public QWidget {
    Q_OBJECT

public:
    explicit CreatorTagPreview(QString text, QWidget* parent = nullptr);

    static QColor fill() { return QColor(26, 23, 20); }
    static QColor ink() { return QColor(243, 239, 235); }

    TextLabel* label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextLabel* m_label;
};

} // namespace zorvi::app
