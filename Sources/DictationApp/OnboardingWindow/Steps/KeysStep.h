#pragma once

#include "Interface/K.h"

#include <QList>
#include <QWidget>

namespace zorvi::app {

class OnboardingModel;
class StepKeyCap;
class StepLink;

// The two ways to talk, each on a card with the talk key as key caps: hold
// it (one cap) or double-tap it (two caps); below, the link to the shortcuts
// panel and the switch to the alternative key preset.
class KeysStep final : public QWidget {
    Q_OBJECT

public:
    explicit KeysStep(OnboardingModel& model, QWidget* parent = nullptr);

    // The hold card's cap first, then the hands-free card's two.
    QList<StepKeyCap*> caps() const { return m_caps; }
    StepLink* changeLink() const { return m_change; }
    StepLink* presetLink() const { return m_preset; }

private:
    QWidget* card(OnboardingModel& model, bool twice, K title, K sub);

    QList<StepKeyCap*> m_caps;
    StepLink* m_change {nullptr};
    StepLink* m_preset {nullptr};
};

} // namespace zorvi::app
