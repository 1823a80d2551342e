#pragma once

#include "Interface/Lang.h"
#include "Models/InsightsUsage.h"

#include <QWidget>

namespace zorvi::app {

class Gauge;
class KindsChart;
class TextLabel;

// The "Your usage" tab: speed, total words and fixes in one row (1.05 : 1 :
// 1), the kinds of applications and the streak with its heat map in the next
// (1 : 1.9), 12 apart. Grey bars stand for the figures of a placeholder record.
class UsageCards final : public QWidget {
    Q_OBJECT

public:
    UsageCards(const InsightsUsage& usage, Lang lang, QWidget* parent = nullptr);

    // The pointer's row of the kinds chart changed hands: only the rows' looks follow.
    void setKinds(std::vector<InsightsUsage::Kind> kinds);

    Gauge* gauge() const { return m_gauge; }
    KindsChart* kindsChart() const { return m_kinds; }
    // The total card's figure; none while a placeholder.
    TextLabel* totalLabel() const { return m_total; }

private:
    QWidget* speedCard(const InsightsUsage& usage, Lang lang);
    QWidget* totalCard(const InsightsUsage& usage, Lang lang);
    QWidget* fixesCard(const InsightsUsage& usage, Lang lang);
    QWidget* kindsCard(const InsightsUsage& usage, Lang lang);
    QWidget* streakCard(const InsightsUsage& usage);

    Gauge* m_gauge {nullptr};
    KindsChart* m_kinds {nullptr};
    TextLabel* m_total {nullptr};
};

} // namespace zorvi::app
