#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace zorvi::app {

class PlainButton;
class RoundedBox;

// A titled box of rows: an optional small heading, the rows in an outlined
// rounded box (no fill), and an optional text button under it.
class TransformsGroup final : public QWidget {
    Q_OBJECT

public:
    struct Add {
        QString title;
        std::function<void()> action;
    };

    TransformsGroup(
        std::optional<QString> head, std::optional<Add> add, QList<QWidget*> rows, QWidget* parent = nullptr);

    // An outlined rounded box without fill (the caller gives it its layout, then its padding).
    static RoundedBox* outlinedBox(double corner);

    PlainButton* addButton() const { return m_add; }
    RoundedBox* box() const { return m_box; }

private:
    RoundedBox* m_box;
    PlainButton* m_add {nullptr};
};

} // namespace zorvi::app
