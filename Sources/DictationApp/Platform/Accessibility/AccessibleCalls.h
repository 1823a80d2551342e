#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

typedef struct _AtspiAccessible AtspiAccessible;
typedef struct DBusMessage DBusMessage;
typedef struct DBusPendingCall DBusPendingCall;

namespace zorvi {

// Reads of one object on the accessibility bus sent all at once and answered
// together: each read one after another is a round trip into the target
// application, which answers the ones already queued in a single turn. Reads
// are queued, then `wait` collects every answer, within the time-out of the
// enclosing `AtSpi::Call`. Used under the bus lock; a failed read reads as
// nothing.
class AccessibleCalls {
public:
    explicit AccessibleCalls(AtspiAccessible* object);
    ~AccessibleCalls();
    AccessibleCalls(const AccessibleCalls&) = delete;
    AccessibleCalls& operator=(const AccessibleCalls&) = delete;

    using Read = std::size_t;
    // A method of one of the object's interfaces that takes numbers.
    Read method(const char* interface, const char* name, std::initializer_list<std::int32_t> arguments = {});
    // A property of one of the object's interfaces.
    Read property(const char* interface, const char* name);
    // The process id of the object's application, as the bus knows it.
    Read processId();

    void wait();

    // The answer as one number (a property's value inside its variant).
    std::optional<std::int64_t> number(Read read) const;
    // The answer as two numbers, such as a range.
    std::optional<std::pair<std::int32_t, std::int32_t>> numbers(Read read) const;
    std::optional<std::string> text(Read read) const;
    // The answer as a set of states, one bit each (a state's bit is its number).
    std::optional<std::uint64_t> states(Read read) const;
    // The answer as a list of objects: each one's bus name and path.
    std::optional<std::vector<std::pair<std::string, std::string>>> objects(Read read) const;

private:
    Read send(DBusMessage* message);

    std::string m_busName {};
    std::string m_path {};
    std::vector<DBusPendingCall*> m_pending {};
    std::vector<DBusMessage*> m_replies {};
};

} // namespace zorvi
