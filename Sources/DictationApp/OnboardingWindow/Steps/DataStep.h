#pragma once

#include "Onboarding/OnboardingDataRow.h"

#include <QList>
#include <QWidget>
#include <vector>

namespace zorvi::app {

class OnboardingModel;
class StepLink;
class ToggleSwitch;

// The data step: one row per data switch the account is offered (cloud
// storage, product improvement), each switched right here, and the link to
// the Data and Privacy settings. Coming on screen it closes the home page's
// privacy notice for this account, which explains the same switches.
class DataStep final : public QWidget {
    Q_OBJECT

public:
    explicit DataStep(OnboardingModel& model, QWidget* parent = nullptr);

    const std::vector<OnboardingDataRow>& rows() const { return m_rows; }
    QList<ToggleSwitch*> switches() const { return m_switches; }
    // The rows that draw the line below them.
    QList<QWidget*> divided() const { return m_divided; }
    StepLink* link() const { return m_link; }

private:
    std::vector<OnboardingDataRow> m_rows;
    QList<ToggleSwitch*> m_switches;
    QList<QWidget*> m_divided;
    StepLink* m_link {nullptr};
};

} // namespace zorvi::app
