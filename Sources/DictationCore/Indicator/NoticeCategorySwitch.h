#pragma once

#include "Indicator/NoticeCategory.h"

namespace zorvi {

class Defaults;

// The user's switch for a category of notices, kept under its setting key.
namespace NoticeCategorySwitch {

// On unless a Boolean false is stored.
bool isEnabled(NoticeCategory category, const Defaults& defaults);
void setEnabled(NoticeCategory category, bool enabled, Defaults& defaults);

} // namespace NoticeCategorySwitch

} // namespace zorvi
