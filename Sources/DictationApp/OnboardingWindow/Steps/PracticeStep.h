#pragma once

#include "Onboarding/PracticeDemo.h"

#include <QWidget>

namespace zorvi::app {

class OnboardingModel;
class TextLabel;

// A practice dictation's content: a mock-up of the application it pretends
// is frontmost (a chat for the personal message, a mail being written for
// the e-mail) into which the dictated text falls, and the instruction below.
class PracticeStep final : public QWidget {
    Q_OBJECT

public:
    static constexpr int cardHeight {212};

    PracticeStep(OnboardingModel& model, PracticeDemo demo, QWidget* parent = nullptr);

    QWidget* card() const { return m_card; }
    // The dictated text as the mock-up shows it; none before a dictation.
    TextLabel* practised() const { return m_practised; }
    // The mail's grey placeholder lines, shown before a dictation.
    QList<QWidget*> placeholders() const { return m_placeholders; }
    TextLabel* instruction() const { return m_instruction; }

private:
    QWidget* header(OnboardingModel& model, PracticeDemo demo, bool dark);
    QWidget* chat(OnboardingModel& model, bool dark);
    QWidget* mail(OnboardingModel& model);

    QWidget* m_card {nullptr};
    TextLabel* m_practised {nullptr};
    QList<QWidget*> m_placeholders;
    TextLabel* m_instruction {nullptr};
};

} // namespace zorvi::app
