/*
 * Joins, groups and normalises a paragraph's runs; neighbours are sure to differ in formatting
 * only if the runs were added through append.
 */
#include "Styles/RichParagraph.h"

namespace zorvi {

std::string RichParagraph::text() const
{
    std::string joined;
    for (const RichRun& run : runs)
        joined += run.text;
    return joined;
}

std::vector<RichParagraph::LinkGroup> RichParagraph::linkGroups() const
{
    std::vector<LinkGroup> groups;
    for (const RichRun& run : runs) {
        // Only the last group is compared, so one address on both sides of unlinked text gives two
        // groups.
        if (run.link && !groups.empty() && groups.back().link == run.link)
            groups.back().runs.push_back(run);
        else
            groups.push_back({run.link, {run}});
    }
    return groups;
}

void RichParagraph::append(RichRun run)
{
    if (run.text.empty())
        return;
    if (!runs.empty() && runs.back().sameFormatting(run)) {
        runs.back().text += run.text;
        return;
    }
    runs.push_back(std::move(run));
}

} // namespace zorvi
