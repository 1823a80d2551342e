#pragma once

#include <QWidget>

namespace zorvi::app {

class OnboardingModel;
class StepLink;
class StepMeter;
class TextLabel;

// The microphone check: the microphone's name with the link to change it,
// the live level meter and the check's verdict, then the link that finds the
// right microphone with the quiz.
class MicrophoneStep final : public QWidget {
    Q_OBJECT

public:
    explicit MicrophoneStep(OnboardingModel& model, QWidget* parent = nullptr);

    TextLabel* micName() const { return m_name; }
    StepMeter* meter() const { return m_meter; }
    // The verdict's heading: "Sounds good", or the box's heading; none while listening.
    TextLabel* verdict() const { return m_verdict; }
    StepLink* changeLink() const { return m_change; }
    StepLink* findLink() const { return m_find; }

private:
    QWidget* stateRow(OnboardingModel& model);

    TextLabel* m_name {nullptr};
    StepMeter* m_meter {nullptr};
    TextLabel* m_verdict {nullptr};
    StepLink* m_change {nullptr};
    StepLink* m_find {nullptr};
};

} // namespace zorvi::app
