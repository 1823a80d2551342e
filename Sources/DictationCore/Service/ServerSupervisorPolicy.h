#pragma once

#include "Service/RetryBackoff.h"
#include "Support/Clock.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace zorvi {

// The decisions of the built-in server's supervisor that need no process or file.
namespace ServerSupervisorPolicy {

inline constexpr std::uintmax_t logRotationBytes {5 * 1024 * 1024};
// A server that ran longer than this before it exited starts the back-off afresh.
inline constexpr Seconds stableUptime {30.0};

// A process id read from a PID file or a listing: trimmed decimal text, an
// optional sign allowed. Ids 0, 1 and negative ones are refused, since kill()
// would hit a whole process group, init or every process.
std::optional<int> processId(std::string_view text);

// The shared token goes into an HTTP header: only 64 hexadecimal digits pass.
bool isValidToken(std::string_view token);

// A leftover of our own server: "server.mjs" run from exactly `serverDir`, or a
// command line naming "server/server.mjs" wherever it runs.
bool isStaleServer(std::string_view commandLine, std::string_view workingFolder, std::string_view serverDir);

bool shouldRotateLog(std::uintmax_t logBytes);

// The wait before the next launch after an exit at `now` of a server launched at `launchedAt`.
Seconds restartDelay(RetryBackoff& backoff, TimePoint launchedAt, TimePoint now);

// A server that has not answered yet may only be slow to start on a loaded
// machine: the watch looks at it again, later at each look, rather than
// ending it and starting the same slow start over. `slowLooks` counts the
// looks in a row, across launches, that found a server so; a look that finds
// it answering sets it back to 0.
inline constexpr int slowLooksLimit {4};

// How long after a launch, or after the last look, the next look comes:
// `first`, doubled for each slow look, at most `slowLooksLimit` times.
Seconds healthCheckDelay(Seconds first, int slowLooks);

// Whether the server's CPU time grew since the last look.
enum class Motion { moved, stoodStill, unknown };

// What a look that found the server not answering does with it. One that
// does not listen yet is still starting; one that listens is so only while
// it moves (or its CPU time cannot be read): one that listens and stood still
// has hung and is ended at once. One still starting after `slowLooksLimit`
// looks is ended too.
enum class Unanswered { endServer, lookAgain };
Unanswered unanswered(bool listening, Motion motion, int slowLooks);

} // namespace ServerSupervisorPolicy

} // namespace zorvi
