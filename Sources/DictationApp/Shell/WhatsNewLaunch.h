#pragma once

#include "Updates/WhatsNewTracker.h"

#include <QString>

namespace zorvi::app {

class BundleInfo;

// What this process knows for the What's New launch check: whether it is an
// installed application, its display version, the "WhatsNew.json" resource
// beside the executable (bounded, regular files only) and whether an
// earlier build ran before.
namespace WhatsNewLaunch {

WhatsNewTracker::Launch forThisProcess(const BundleInfo& bundle);
// The resource's text; nothing when it is missing, unreadable or too large.
std::optional<std::string> readResource(const QString& folder);

} // namespace WhatsNewLaunch

} // namespace zorvi::app
