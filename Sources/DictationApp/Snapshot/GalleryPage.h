#pragma once

#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace zorvi::app {

// A sheet of the gallery: the window colour behind rows of samples, each row
// with a short caption naming what it shows.
class GalleryPage final : public QWidget {
    Q_OBJECT

public:
    explicit GalleryPage(QWidget* parent = nullptr);

    // A row: the caption above, the samples side by side from the leading edge.
    void addRow(const QString& caption, const QList<QWidget*>& samples);
    // A sample that takes the whole width.
    void addWide(const QString& caption, QWidget* sample);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_rows;
};

} // namespace zorvi::app
