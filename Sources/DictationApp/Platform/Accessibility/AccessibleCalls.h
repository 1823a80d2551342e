#pragma once

#include "Platform/Accessibility/AccessibleAddress.h"
#include "Platform/Accessibility/AtSpi.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

typedef struct DBusMessage DBusMessage;
typedef struct DBusPendingCall DBusPendingCall;

namespace zorvi {

// Reads of one object on the accessibility bus sent all at once and answered
// together: each read one after another is a round trip into the target
// application, which answers the ones already queued in a single turn. Reads
// are queued, then `wait` collects every answer, within the time-out of the
// enclosing `AtSpi::Call`. Holds an `AtSpi::Lock`; a failed read (an object or
// application that is gone, a method the object does not have) reads as
// nothing.
class AccessibleCalls {
public:
    explicit AccessibleCalls(AccessibleAddress object);
    ~AccessibleCalls();
    AccessibleCalls(const AccessibleCalls&) = delete;
    AccessibleCalls& operator=(const AccessibleCalls&) = delete;

    using Read = std::size_t;
    // A signed or unsigned 32-bit number or a string, as the method takes it.
    using Argument = std::variant<std::int32_t, std::uint32_t, std::string>;
    // A method of one of the object's interfaces.
    Read method(const char* interface, const char* name, std::initializer_list<Argument> arguments = {});
    // A property of one of the object's interfaces.
    Read property(const char* interface, const char* name);
    // The process id of the object's application, as the bus knows it; asked
    // once per unique name on the bus.
    Read processId();

    void wait();
    // How many calls this thread made that got no answer within their
    // time-out, so far: what tells a busy application from one that answered.
    static std::uint64_t unanswered();
    // Counts as this thread's the calls a thread made for it that got no answer.
    static void countUnanswered(std::uint64_t calls);
    // How many calls this thread sent over the bus so far: what a search
    // costs the applications it asks, however fast they answer.
    static std::uint64_t sent();
    // The same, by every thread of this process: what looks made on threads
    // of their own cost.
    static std::uint64_t sentInProcess();
    // The call got no answer within its time-out (once waited for).
    bool unanswered(Read read) const;

    // The answer as one number (a property's value inside its variant).
    std::optional<std::int64_t> number(Read read) const;
    // The answer as two numbers, such as a range.
    std::optional<std::pair<std::int32_t, std::int32_t>> numbers(Read read) const;
    std::optional<std::string> text(Read read) const;
    // The answer as a set of states, one bit each (a state's bit is its number).
    std::optional<std::uint64_t> states(Read read) const;
    // The answer as four numbers, such as a box.
    std::optional<std::array<std::int32_t, 4>> box(Read read) const;
    // The answer as a truth value.
    std::optional<bool> flag(Read read) const;
    // The answer as one object (a property's value inside its variant).
    std::optional<AccessibleAddress> object(Read read) const;
    // The answer as a list of objects.
    std::optional<std::vector<AccessibleAddress>> objects(Read read) const;

private:
    Read send(DBusMessage* message);

    AtSpi::Lock m_lock {};
    AccessibleAddress m_object {};
    std::vector<DBusPendingCall*> m_pending {};
    std::vector<DBusMessage*> m_replies {};
    // The process ids asked of the bus, kept for their name once answered.
    std::vector<Read> m_processReads {};
};

} // namespace zorvi
