#pragma once

namespace zorvi {

// The small indicator of whether the profile is in step with the service.
enum class SyncChip { synced, syncing, failed };

} // namespace zorvi
