#pragma once

#include "Support/Diagnostics.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// A diagnostics sink that keeps every line, for tests that check what was
// logged. Copies of `diagnostics()` stay valid after this object is gone.
class CapturedDiagnostics {
public:
    struct Line {
        DiagnosticLevel level {DiagnosticLevel::info};
        std::string text;
        bool operator==(const Line&) const = default;
    };

    Diagnostics diagnostics() const;
    std::vector<Line> lines() const;
    std::vector<std::string> texts() const;
    // Whether any line contains `fragment`.
    bool contains(std::string_view fragment) const;
    void clear();

private:
    struct Shared {
        std::mutex mutex;
        std::vector<Line> lines;
    };
    std::shared_ptr<Shared> m_shared {std::make_shared<Shared>()};
};

} // namespace zorvi
