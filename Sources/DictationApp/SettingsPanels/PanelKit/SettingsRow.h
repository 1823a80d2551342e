#pragma once

#include <QString>
#include <QWidget>
#include <optional>

namespace zorvi::app {

class TextLabel;

// One row of a settings card: the title with an optional subtitle, taking the
// width left, and the trailing control. At least 52 high; every row but the
// card's last draws a 1 px divider line along its bottom edge.
class SettingsRow final : public QWidget {
    Q_OBJECT

public:
    enum class Position { inside, last };

    SettingsRow(
        QString title, std::optional<QString> sub, Position position, QWidget* trailing, QWidget* parent = nullptr);

    TextLabel* titleLabel() const { return m_title; }
    TextLabel* subLabel() const { return m_sub; }
    QWidget* trailing() const { return m_trailing; }
    bool isLast() const { return m_position == Position::last; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TextLabel* m_title;
    TextLabel* m_sub {nullptr};
    QWidget* m_trailing;
    Position m_position;
};

} // namespace zorvi::app
