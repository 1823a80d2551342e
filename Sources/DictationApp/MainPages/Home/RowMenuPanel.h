#pragma once

#include <QString>
#include <QWidget>
#include <vector>

namespace zorvi::app {

// A history row's open "More" menu drawn inside the window, for the pictures
// of the snapshot mode, where a pop-up menu of its own has no place: its
// entries and separators on the palette's surface, with the menu's shadow.
class RowMenuPanel final : public QWidget {
    Q_OBJECT

public:
    struct Item {
        // Empty for a separator.
        QString title;
        bool destructive {false};
    };

    explicit RowMenuPanel(std::vector<Item> items, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Item> m_items;
};

} // namespace zorvi::app
