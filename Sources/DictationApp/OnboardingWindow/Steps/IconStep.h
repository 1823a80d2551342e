#pragma once

#include <QList>
#include <QWidget>

namespace zorvi::app {

class OnboardingModel;
class TextLabel;

// The introduction of the floating indicator: a picture of a desktop with a
// window and the panel, the resting character highlighted above it, and three
// tips on how to use it.
class IconStep final : public QWidget {
    Q_OBJECT

public:
    static constexpr int illustrationHeight {206};

    explicit IconStep(OnboardingModel& model, QWidget* parent = nullptr);

    QWidget* illustration() const { return m_illustration; }
    QList<TextLabel*> tips() const { return m_tips; }

private:
    QWidget* m_illustration {nullptr};
    QList<TextLabel*> m_tips;
};

} // namespace zorvi::app
