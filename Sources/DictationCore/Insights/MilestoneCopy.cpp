#include "Insights/MilestoneCopy.h"

#include "Insights/InsightsCopy.h"
#include "Insights/Milestone.h"
#include "Text/CountText.h"

namespace zorvi::MilestoneCopy {

std::string title(const Milestone& milestone, std::optional<std::int64_t>, bool arabic)
{
    switch (milestone.kind) {
    case MilestoneKind::words:
        if (arabic)
            return "كتبت " + InsightsCopy::arabicWords(milestone.value) + " بصوتك!";
        return CountText::number(milestone.value) + " words dictated!" + (milestone.value == 10000 ? " 🎉" : "");
    case MilestoneKind::streak:
        return InsightsCopy::streak(milestone.value, arabic);
    case MilestoneKind::topUser:
        return arabic ? "أنت من الأوائل في زورفي" : "You're a Zorvi top user";
    }
    return {};
}

} // namespace zorvi::MilestoneCopy
