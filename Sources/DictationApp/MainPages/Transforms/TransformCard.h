#pragma once

#include <QAbstractButton>
#include <QStringList>
#include <functional>
#include <optional>

namespace zorvi::app {

class TextLabel;

// One card of the transforms grid: the name (one line, cut at its end) with
// the chord's caps after it, then the caller's content. With an action the
// whole card is one button named by its title; without one it ignores clicks.
// It is at least 132 high and stretches to the height its row gives it.
class TransformCard final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int minimumCardHeight = 132;

    TransformCard(QString name, QStringList chordCaps, bool highlighted, std::function<void()> action, QWidget* content,
        QWidget* parent = nullptr);

    bool hasAction() const { return static_cast<bool>(m_action); }
    TextLabel* nameLabel() const { return m_name; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> m_action;
    bool m_highlighted;
    TextLabel* m_name;
};

} // namespace zorvi::app
