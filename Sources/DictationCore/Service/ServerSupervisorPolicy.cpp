#include "Service/ServerSupervisorPolicy.h"

#include "Text/Unicode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace zorvi::ServerSupervisorPolicy {

std::optional<int> processId(std::string_view text)
{
    const std::string trimmed = Unicode::trimWhitespaceAndNewlines(text);
    std::string_view digits = trimmed;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.front() < '0' || digits.front() > '9')
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc {} || end != digits.data() + digits.size())
        return std::nullopt;
    if (negative || value <= 1)
        return std::nullopt;
    return value;
}

bool isValidToken(std::string_view token)
{
    if (token.size() != 64)
        return false;
    for (const char c : token) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex)
            return false;
    }
    return true;
}

bool isStaleServer(std::string_view commandLine, std::string_view workingFolder, std::string_view serverDir)
{
    if (commandLine.find("server/server.mjs") != std::string_view::npos)
        return true;
    return commandLine.find("server.mjs") != std::string_view::npos && workingFolder == serverDir;
}

bool shouldRotateLog(std::uintmax_t logBytes)
{
    return logBytes > logRotationBytes;
}

Seconds restartDelay(RetryBackoff& backoff, TimePoint launchedAt, TimePoint now)
{
    if (now - launchedAt > stableUptime)
        backoff.reset();
    return backoff.next();
}

Seconds healthCheckDelay(Seconds first, int slowLooks)
{
    return first * std::ldexp(1.0, std::clamp(slowLooks, 0, slowLooksLimit));
}

Unanswered unanswered(bool listening, Motion motion, int slowLooks)
{
    if (slowLooks >= slowLooksLimit || (listening && motion == Motion::stoodStill))
        return Unanswered::endServer;
    return Unanswered::lookAgain;
}

} // namespace zorvi::ServerSupervisorPolicy
