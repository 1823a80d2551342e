#pragma once

#include <QWidget>
#include <optional>

class QMenu;

namespace zorvi {
struct DictionaryRow;
}

namespace zorvi::app {

class DictionaryPageModel;

// The dictionary's words and corrections, one 44-high row each. The rows are
// painted, not made of widgets: a dictionary of a hundred thousand words
// costs only the rows on screen. Each row has its star, its text (a
// correction's misheard form struck through before an arrow), the imported
// badge, the use count and the "More" menu; the pointer marks the row under
// it in the store, and a click elsewhere on a row opens its edit sheet.
class DictionaryListView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int rowHeight = 44;

    // The parts of a row that take clicks of their own.
    struct RowRects {
        QRectF star;
        QRectF more;
    };

    explicit DictionaryListView(DictionaryPageModel& model, QWidget* parent = nullptr);

    // The model's rows changed: the height follows their number.
    void rowsChanged();
    // Where the star and the menu button of a row sit, in the view's coordinates.
    RowRects rowRects(int index) const;
    // The open "More" menu, while one is open.
    QMenu* openMenu() const { return m_menu; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::optional<int> rowAt(double y) const;
    void paintRow(QPainter& painter, const DictionaryRow& row, int index) const;
    void showMenu(int index);
    // A rectangle given from the leading edge, placed for the reading direction.
    QRectF placed(const QRectF& leading) const;

    DictionaryPageModel& m_model;
    // The row under the pointer as this view last told the model.
    std::optional<std::string> m_entered;
    std::optional<int> m_pressed;
    QMenu* m_menu {nullptr};
};

} // namespace zorvi::app
