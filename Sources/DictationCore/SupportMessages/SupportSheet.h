#pragma once

#include "SupportMessages/SupportAnswer.h"
#include "SupportMessages/SupportEntry.h"
#include "Support/AliveGuard.h"

#include <cstddef>
#include <functional>
#include <string>
#include <variant>

namespace zorvi {

class SupportPort;

// The sheet in which the user writes to support: the text, whether it can be
// sent, and how sending went. Main thread only.
class SupportSheet {
public:
    // The service (or the way to it) refused; the text is kept for another try.
    struct Failed {
        SupportAnswer answer {SupportAnswer::failed};
        bool operator==(const Failed&) const = default;
    };
    struct Editing {
        bool operator==(const Editing&) const = default;
    };
    struct Sending {
        bool operator==(const Sending&) const = default;
    };
    struct Sent {
        bool operator==(const Sent&) const = default;
    };
    using Phase = std::variant<Failed, Editing, Sending, Sent>;

    SupportSheet(SupportEntry entry, SupportPort& port);
    SupportSheet(const SupportSheet&) = delete;
    SupportSheet& operator=(const SupportSheet&) = delete;

    SupportEntry entry() const { return m_entry; }
    const Phase& phase() const { return m_phase; }
    const std::string& text() const { return m_text; }
    // A changed text takes a failed sheet back to editing.
    void setText(std::string text);
    // After every change of the phase or the text, so that the owner can redraw.
    void setOnChange(std::function<void()> action) { m_onChange = std::move(action); }

    // UTF-16 units of the trimmed text.
    std::size_t length() const;
    bool isOverLimit() const;
    bool canSend() const;
    void send();

private:
    void setPhase(Phase phase);
    bool isBusy() const;
    void changed() const;

    SupportEntry m_entry;
    SupportPort& m_port;
    Phase m_phase {Editing {}};
    std::string m_text {};
    std::function<void()> m_onChange {};
    AliveGuard m_alive {};
};

} // namespace zorvi
