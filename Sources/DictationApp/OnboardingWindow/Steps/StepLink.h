#pragma once

#include <QAbstractButton>
#include <QString>

namespace zorvi::app {

class TextLabel;

// A text link of the wizard's steps: the title in the accent ink, with an
// optional forward chevron; its whole rectangle takes the click.
class StepLink final : public QAbstractButton {
    Q_OBJECT

public:
    enum class Chevron { none, forward };

    StepLink(QString title, Chevron chevron, QWidget* parent = nullptr);

    TextLabel* label() const { return m_label; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextLabel* m_label;
};

} // namespace zorvi::app
