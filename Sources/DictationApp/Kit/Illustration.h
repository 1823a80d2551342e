#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace zorvi::app {

// A picture of the "Illustrations" resource folder scaled to fill its view
// over a fixed background, in a light and a dark version chosen by the
// appearance of the window tree. A missing picture leaves the background.
class Illustration final : public QWidget {
    Q_OBJECT

public:
    // The smiling face ("banner-face", "banner-face-dark").
    static Illustration* face(QWidget* parent = nullptr);

    Illustration(QString name, QColor lightBackground, QColor darkBackground, QWidget* parent = nullptr);

    // Rounds the corners of the view (0 keeps them square).
    void setCorner(double corner);

    // The picture by name, read once and kept; null when there is none.
    static QImage picture(const QString& name);
    // "Illustrations" beside the executable, else the source tree's.
    static QString folder();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QColor m_light;
    QColor m_dark;
    double m_corner {0};
};

} // namespace zorvi::app
