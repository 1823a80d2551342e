/*
 * Collects diagnostic lines in memory behind a mutex. The sink holds its own shared reference to
 * the store, so its lines land in the same vector that the readers copy or search under the lock.
 */
#include "Support/CapturedDiagnostics.h"

namespace zorvi {

Diagnostics CapturedDiagnostics::diagnostics() const
{
    return Diagnostics([shared = m_shared](DiagnosticLevel level, std::string_view text) {
        std::lock_guard lock(shared->mutex);
        shared->lines.push_back({level, std::string(text)});
    });
}

std::vector<CapturedDiagnostics::Line> CapturedDiagnostics::lines() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->lines;
}

std::vector<std::string> CapturedDiagnostics::texts() const
{
    std::vector<std::string> result;
    // lines() returns a copy made under the lock, so moving the text out of it leaves the store
    // intact.
    for (auto& line : lines())
        result.push_back(std::move(line.text));
    return result;
}

bool CapturedDiagnostics::contains(std::string_view fragment) const
{
    std::lock_guard lock(m_shared->mutex);
    for (const auto& line : m_shared->lines) {
        if (line.text.find(fragment) != std::string::npos)
            return true;
    }
    return false;
}

void CapturedDiagnostics::clear()
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->lines.clear();
}

} // namespace zorvi
