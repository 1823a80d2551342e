#pragma once

#include "Indicator/MicMenuRow.h"

#include <vector>

namespace zorvi {

struct MicPickerOptions;

namespace MicrophoneMenu {

// Auto-detect, the physical microphones, then a separator and the virtual
// ones when there are any. A microphone that cannot record is listed disabled.
std::vector<MicMenuRow> rows(const MicPickerOptions& options);

} // namespace MicrophoneMenu

} // namespace zorvi
