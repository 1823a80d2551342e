#pragma once

namespace zorvi {

// How a voice-profile generation ended; the page shows every case but `made`.
enum class VoiceGenerateResult {
    made, // a new profile arrived (and was cached when the sealing key allowed)
    unavailable, // no account, or the history is kept for a day or not at all
    locked, // below the first voice milestone, or the service refused with 403
    noSamples, // the local history holds nothing to sample
    rateLimited, // the service refused with 429
    failed, // any other failure
    dropped, // the answer came after a sign-out or for another account
};

} // namespace zorvi
