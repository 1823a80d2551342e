#pragma once

#include <QString>
#include <QWidget>

class QTextLayout;

namespace zorvi::app {

// A custom transform's prompt on its card: small muted text in its own
// direction, wrapped, cut after a number of lines with an ellipsis.
class ClampedText final : public QWidget {
    Q_OBJECT

public:
    ClampedText(QString text, int maxLines, QWidget* parent = nullptr);

    // The lines drawn at a width, the last one cut when the text goes on.
    QStringList shownLines(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont font() const;
    double lineHeight() const;
    Qt::LayoutDirection direction() const;

    QString m_text;
    int m_maxLines;
};

} // namespace zorvi::app
