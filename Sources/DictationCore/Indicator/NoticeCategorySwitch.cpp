/*
 * Reads and writes each category's switch through Defaults.
 */
#include "Indicator/NoticeCategorySwitch.h"

#include "Support/Defaults.h"

namespace zorvi::NoticeCategorySwitch {

bool isEnabled(NoticeCategory category, const Defaults& defaults)
{
    // Falls back to true when no boolean can be read.
    return defaults.boolean(settingKey(category)).value_or(true);
}

void setEnabled(NoticeCategory category, bool enabled, Defaults& defaults)
{
    defaults.set(settingKey(category), enabled);
}

} // namespace zorvi::NoticeCategorySwitch
