/*
 * Lists the data step's rows, cloud storage first. An empty list can mean unknown features or none
 * offered, which callers must tell apart themselves.
 */
#include "Onboarding/OnboardingData.h"

namespace zorvi::OnboardingData {

std::vector<OnboardingDataRow> rows(const std::optional<AccountFeatures>& features)
{
    std::vector<OnboardingDataRow> rows;
    if (!features)
        return rows;
    if (features->cloudStorage)
        rows.push_back(OnboardingDataRow::cloudStorage);
    if (features->improve)
        rows.push_back(OnboardingDataRow::improve);
    return rows;
}

} // namespace zorvi::OnboardingData
