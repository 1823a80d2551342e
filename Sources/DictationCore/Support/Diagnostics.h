#pragma once

#include <functional>
#include <string_view>

namespace zorvi {

// The levels the application's log distinguishes: most lines are plain
// records of what happened; `error` marks a failed operation, `fault` a broken
// assumption of the program itself.
enum class DiagnosticLevel { info, error, fault };

// Where the logic layer writes its diagnostic lines ("area: message", one line
// per event). The application routes them to its logging category; tests
// capture them; the default writes to standard error.
class Diagnostics {
public:
    using Sink = std::function<void(DiagnosticLevel, std::string_view)>;

    Diagnostics();
    explicit Diagnostics(Sink sink);

    static Diagnostics standardError();
    static Diagnostics silent();

    void log(std::string_view line) const { write(DiagnosticLevel::info, line); }
    void error(std::string_view line) const { write(DiagnosticLevel::error, line); }
    void fault(std::string_view line) const { write(DiagnosticLevel::fault, line); }
    void write(DiagnosticLevel level, std::string_view line) const;

private:
    Sink m_sink;
};

} // namespace zorvi
