#include "Support/Diagnostics.h"
#include "Support/LogLine.h"

#include <cstdio>
#include <string>
#include <utility>

namespace zorvi {

namespace {

std::string_view prefix(DiagnosticLevel level)
{
    switch (level) {
    case DiagnosticLevel::info:
        return "zorvi: ";
    case DiagnosticLevel::error:
        return "zorvi [error]: ";
    case DiagnosticLevel::fault:
        return "zorvi [fault]: ";
    }
    return "zorvi: ";
}

} // namespace

Diagnostics::Diagnostics()
    : Diagnostics(standardError())
{ }

Diagnostics::Diagnostics(Sink sink)
    : m_sink(std::move(sink))
{ }

Diagnostics Diagnostics::standardError()
{
    return Diagnostics(Sink([](DiagnosticLevel level, std::string_view line) {
        // One write per line so that lines from several threads never interleave.
        std::string text(prefix(level));
        text.append(line);
        text.push_back('\n');
        std::fwrite(text.data(), 1, text.size(), stderr);
    }));
}

Diagnostics Diagnostics::silent()
{
    return Diagnostics(Sink([](DiagnosticLevel, std::string_view) {}));
}

void Diagnostics::write(DiagnosticLevel level, std::string_view line) const
{
    if (!m_sink)
        return;
    // Lines carry values from outside (arguments, addresses, messages, names):
    // escaping them here, where every line passes, keeps each one a single line.
    if (needsLogEscapes(line))
        m_sink(level, logLine(line));
    else
        m_sink(level, line);
}

} // namespace zorvi
