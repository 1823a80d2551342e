/*
 * Sends D-Bus calls to one accessible object without waiting for each, then collects the replies
 * together and decodes them on request. `method`, `property` and `processId` each append one slot
 * to both `m_pending` and `m_replies` and hand back its index as the `Read`. `wait` turns pending
 * calls into replies, and the decoders look only at `m_replies`, so a read sent but not yet waited
 * for decodes as nothing. Process ids of unique bus names are kept on the connection itself, so
 * later objects on that connection can skip the question. Call counters are kept per thread and
 * for the process.
 */
#include "Platform/Accessibility/AccessibleCalls.h"

#include <dbus/dbus.h>

#include <atomic>

#include <string>
#include <unordered_map>

namespace zorvi {

namespace {

// The first argument of an answer, looked into when it is a variant.
std::optional<DBusMessageIter> firstAnswer(DBusMessage* reply)
{
    // An error is a message too, and its first argument is often a string. Without the type check
    // `text` would return the error's wording as the answer.
    if (!reply || dbus_message_get_type(reply) != DBUS_MESSAGE_TYPE_METHOD_RETURN)
        return std::nullopt;
    DBusMessageIter iter;
    if (!dbus_message_iter_init(reply, &iter))
        return std::nullopt;
    if (dbus_message_iter_get_arg_type(&iter) == DBUS_TYPE_VARIANT) {
        DBusMessageIter inner;
        dbus_message_iter_recurse(&iter, &inner);
        // The iterator is a plain value pointing into the reply, so it may be copied out, but it
        // is usable only while `m_replies` holds that message.
        return inner;
    }
    return iter;
}

// Widened to 64 bits so that both signednesses fit: INT32 -1 stays -1 and UINT32 4294967295 stays
// positive. Any other type is refused, not converted.
std::optional<std::int64_t> numberAt(DBusMessageIter& iter)
{
    switch (dbus_message_iter_get_arg_type(&iter)) {
    case DBUS_TYPE_INT32: {
        dbus_int32_t value = 0;
        dbus_message_iter_get_basic(&iter, &value);
        return value;
    }
    case DBUS_TYPE_UINT32: {
        dbus_uint32_t value = 0;
        dbus_message_iter_get_basic(&iter, &value);
        return value;
    }
    default:
        return std::nullopt;
    }
}

std::optional<AccessibleAddress> addressAt(DBusMessageIter& iter)
{
    if (dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_STRUCT)
        return std::nullopt;
    DBusMessageIter fields;
    dbus_message_iter_recurse(&iter, &fields);
    const char* name = nullptr;
    const char* path = nullptr;
    if (dbus_message_iter_get_arg_type(&fields) != DBUS_TYPE_STRING)
        return std::nullopt;
    dbus_message_iter_get_basic(&fields, &name);
    // The result needs no check: past the last field the argument type reads as invalid, so a
    // structure with one field fails the next test.
    dbus_message_iter_next(&fields);
    if (dbus_message_iter_get_arg_type(&fields) != DBUS_TYPE_OBJECT_PATH)
        return std::nullopt;
    dbus_message_iter_get_basic(&fields, &path);
    // The strings belong to the message, so they are copied into the address, which may then
    // outlive the reply.
    return AccessibleAddress {name ? name : "", path ? path : ""};
}

// Messages nobody asked for (the bus's own signals to us) are taken off the
// connection's queue, so that it never grows: nothing else reads from it.
void drain(DBusConnection* bus)
{
    // Running out of memory also ends the loop, since only DATA_REMAINS continues it.
    while (dbus_connection_dispatch(bus) == DBUS_DISPATCH_DATA_REMAINS) { }
}

thread_local std::uint64_t unansweredCalls = 0;
thread_local std::uint64_t sentCalls = 0;
// Shared by all threads, but it guards no other data, so relaxed order is enough.
std::atomic<std::uint64_t> sentByProcess {0};

// The process behind each unique name on one connection's bus, as that bus
// told it. A bus never gives a unique name to a second connection, so the
// answer stands while the bus runs, and a bus joined anew comes with a
// connection of its own, whose list starts empty. A name a client chooses
// (`org.a11y.atspi.Registry`) can pass to another program: it is always asked.
struct KnownProcesses {
    std::unordered_map<std::string, dbus_uint32_t> byName;
};

// Applications come and go: a long session must not keep every one it met.
constexpr std::size_t processesKept = 256;

// Under the bus lock, or on the main thread, whose connection is its own.
// None when the bus library has no room for it.
KnownProcesses* knownProcesses(DBusConnection* bus, const std::string& name)
{
    // Only unique names begin with a colon. For any other name the null result makes `processId`
    // ask the bus each time and keep nothing.
    if (!bus || name.empty() || name.front() != ':')
        return nullptr;
    // One slot for every connection, kept for the process's lifetime.
    // Allocated once, whichever connection's thread comes first.
    static const dbus_int32_t slot = [] {
        dbus_int32_t allocated = -1;
        return dbus_connection_allocate_data_slot(&allocated) ? allocated : -1;
    }();
    // A failed allocation stays in the static as -1 and is not tried again: ids are then asked
    // each time, and the calls still work.
    if (slot < 0)
        return nullptr;
    if (auto* known = static_cast<KnownProcesses*>(dbus_connection_get_data(bus, slot)))
        return known;
    auto* known = new KnownProcesses();
    // Once stored, the list belongs to the connection, which frees it through this callback. If
    // storing fails, ownership was not taken, so it is deleted here.
    if (!dbus_connection_set_data(bus, slot, known, [](void* data) { delete static_cast<KnownProcesses*>(data); })) {
        delete known;
        return nullptr;
    }
    return known;
}

// An answer as the bus would have given it.
DBusMessage* answerOf(dbus_uint32_t number)
{
    // Built as a method return holding one UINT32, the shape of the bus's own reply, so `number`
    // decodes a kept id by the same path as a fresh one.
    DBusMessage* answer = dbus_message_new(DBUS_MESSAGE_TYPE_METHOD_RETURN);
    if (answer && !dbus_message_append_args(answer, DBUS_TYPE_UINT32, &number, DBUS_TYPE_INVALID)) {
        dbus_message_unref(answer);
        return nullptr;
    }
    return answer;
}

// The answer the bus library makes up when the time-out passed first.
bool timedOut(DBusMessage* reply)
{
    // Errors of another name, such as an unknown method, do count as answers: the other side was
    // not too busy to reply.
    return reply && dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_ERROR
        && dbus_message_is_error(reply, DBUS_ERROR_NO_REPLY);
}

} // namespace

AccessibleCalls::AccessibleCalls(AccessibleAddress object)
    : m_object(std::move(object))
{ }

AccessibleCalls::~AccessibleCalls()
{
    // Calls never waited for are cancelled before their reference is dropped. Those already
    // collected are null here, their reply being held in `m_replies`. The body runs before members
    // are destroyed, so `m_lock` is still held.
    for (DBusPendingCall* pending : m_pending) {
        if (pending) {
            dbus_pending_call_cancel(pending);
            dbus_pending_call_unref(pending);
        }
    }
    for (DBusMessage* reply : m_replies) {
        if (reply)
            dbus_message_unref(reply);
    }
}

// Takes over the caller's reference to `message`, which may be null, and drops it whether or not
// it was sent; the connection keeps its own reference to what it queued.
AccessibleCalls::Read AccessibleCalls::send(DBusMessage* message)
{
    DBusPendingCall* pending = nullptr;
    DBusConnection* bus = m_lock.bus();
    if (message && bus && !m_object.empty()) {
        dbus_connection_send_with_reply(bus, message, &pending, AtSpi::timeoutMs());
        ++sentCalls;
        sentByProcess.fetch_add(1, std::memory_order_relaxed);
    }
    if (message)
        dbus_message_unref(message);
    // A slot is added even when nothing was sent, so the returned index is always valid and such a
    // read decodes as nothing. Both vectors must grow together: the third call returns 2 and owns
    // entry 2 in each.
    m_pending.push_back(pending);
    m_replies.push_back(nullptr);
    return m_pending.size() - 1;
}

AccessibleCalls::Read AccessibleCalls::method(
    const char* interface, const char* name, std::initializer_list<Argument> arguments)
{
    DBusMessage* message = m_object.empty()
        ? nullptr
        : dbus_message_new_method_call(m_object.busName.c_str(), m_object.path.c_str(), interface, name);
    if (message) {
        for (const Argument& argument : arguments) {
            if (const auto* number = std::get_if<std::int32_t>(&argument)) {
                const dbus_int32_t value = *number;
                dbus_message_append_args(message, DBUS_TYPE_INT32, &value, DBUS_TYPE_INVALID);
            } else if (const auto* unsignedNumber = std::get_if<std::uint32_t>(&argument)) {
                const dbus_uint32_t value = *unsignedNumber;
                dbus_message_append_args(message, DBUS_TYPE_UINT32, &value, DBUS_TYPE_INVALID);
            } else {
                // Text that is not valid UTF-8 would make the message invalid:
                // callers give the bus only sanitised text.
                const char* text = std::get<std::string>(argument).c_str();
                // The library takes the address of the pointer and copies the text, so the
                // argument need not outlive this call.
                dbus_message_append_args(message, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID);
            }
        }
    }
    return send(message);
}

AccessibleCalls::Read AccessibleCalls::property(const char* interface, const char* name)
{
    // The reply to Get wraps the value in a variant, which `firstAnswer` opens, so properties and
    // methods share the same decoders.
    DBusMessage* message = m_object.empty() ? nullptr
                                            : dbus_message_new_method_call(m_object.busName.c_str(),
                                                m_object.path.c_str(), DBUS_INTERFACE_PROPERTIES, "Get");
    if (message)
        dbus_message_append_args(message, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
    return send(message);
}

AccessibleCalls::Read AccessibleCalls::processId()
{
    KnownProcesses* known = knownProcesses(m_lock.bus(), m_object.busName);
    if (known) {
        if (const auto found = known->byName.find(m_object.busName); found != known->byName.end()) {
            // A kept id fills its slot with a ready reply and no pending call. Nothing is sent or
            // counted, and `wait` passes over it.
            m_pending.push_back(nullptr);
            m_replies.push_back(answerOf(found->second));
            return m_pending.size() - 1;
        }
    }
    // Addressed to the bus itself, not to the application, so a busy application does not delay
    // it.
    DBusMessage* message = m_object.empty() ? nullptr
                                            : dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                DBUS_INTERFACE_DBUS, "GetConnectionUnixProcessID");
    if (message) {
        const char* name = m_object.busName.c_str();
        dbus_message_append_args(message, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
    }
    const Read read = send(message);
    if (known)
        m_processReads.push_back(read);
    return read;
}

// May be called again after more reads are queued: slots already answered, or never sent, are
// skipped.
void AccessibleCalls::wait()
{
    for (std::size_t read = 0; read < m_pending.size(); ++read) {
        DBusPendingCall* pending = m_pending[read];
        if (!pending || m_replies[read])
            continue;
        // Replies to later calls that arrive during this block are kept with their own pending
        // calls, so blocking on those returns at once.
        dbus_pending_call_block(pending);
        m_replies[read] = dbus_pending_call_steal_reply(pending);
        dbus_pending_call_unref(pending);
        m_pending[read] = nullptr;
        if (timedOut(m_replies[read]))
            ++unansweredCalls;
    }
    if (KnownProcesses* known = m_processReads.empty() ? nullptr : knownProcesses(m_lock.bus(), m_object.busName)) {
        // Emptied by the exchange, so a later `wait` does not store the same ids again. A failed
        // or zero answer is not kept, and the name is asked afresh next time.
        for (const Read read : std::exchange(m_processReads, {})) {
            if (const auto pid = number(read); pid && *pid > 0) {
                // The whole list is dropped, not its oldest entry: with 256 names kept, the next
                // id stored leaves a list of one.
                if (known->byName.size() >= processesKept)
                    known->byName.clear();
                known->byName[m_object.busName] = static_cast<dbus_uint32_t>(*pid);
            }
        }
    }
    if (DBusConnection* bus = m_lock.bus())
        drain(bus);
}

std::uint64_t AccessibleCalls::unanswered()
{
    return unansweredCalls;
}

void AccessibleCalls::countUnanswered(std::uint64_t calls)
{
    unansweredCalls += calls;
}

std::uint64_t AccessibleCalls::sent()
{
    return sentCalls;
}

std::uint64_t AccessibleCalls::sentInProcess()
{
    return sentByProcess.load(std::memory_order_relaxed);
}

bool AccessibleCalls::unanswered(Read read) const
{
    // Before `wait` the reply is null, which reads as false here. An index this object did not
    // hand out throws.
    return timedOut(m_replies.at(read));
}

std::optional<std::int64_t> AccessibleCalls::number(Read read) const
{
    auto answer = firstAnswer(m_replies.at(read));
    return answer ? numberAt(*answer) : std::nullopt;
}

std::optional<std::pair<std::int32_t, std::int32_t>> AccessibleCalls::numbers(Read read) const
{
    auto answer = firstAnswer(m_replies.at(read));
    if (!answer)
        return std::nullopt;
    const auto first = numberAt(*answer);
    // The two numbers are separate arguments of the reply, not a structure; a reply with only one
    // gives nothing.
    if (!first || !dbus_message_iter_next(&*answer))
        return std::nullopt;
    const auto second = numberAt(*answer);
    if (!second)
        return std::nullopt;
    return std::pair {static_cast<std::int32_t>(*first), static_cast<std::int32_t>(*second)};
}

std::optional<std::string> AccessibleCalls::text(Read read) const
{
    auto answer = firstAnswer(m_replies.at(read));
    if (!answer || dbus_message_iter_get_arg_type(&*answer) != DBUS_TYPE_STRING)
        return std::nullopt;
    const char* value = nullptr;
    dbus_message_iter_get_basic(&*answer, &value);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// The first word holds the low bits: words 1 and 2 give 1 | 2 << 32, which is bits 0 and 33. Words
// after the second are ignored, and an empty array gives 0, not nothing.
std::optional<std::uint64_t> AccessibleCalls::states(Read read) const
{
    auto answer = firstAnswer(m_replies.at(read));
    if (!answer || dbus_message_iter_get_arg_type(&*answer) != DBUS_TYPE_ARRAY)
        return std::nullopt;
    DBusMessageIter words;
    dbus_message_iter_recurse(&*answer, &words);
    std::uint64_t bits = 0;
    for (int word = 0; word < 2 && dbus_message_iter_get_arg_type(&words) == DBUS_TYPE_UINT32; ++word) {
        dbus_uint32_t value = 0;
        dbus_message_iter_get_basic(&words, &value);
        // Widened before the shift, since shifting a 32-bit value by 32 is undefined.
        bits |= std::uint64_t {value} << (32 * word);
        dbus_message_iter_next(&words);
    }
    return bits;
}

std::optional<std::array<std::int32_t, 4>> AccessibleCalls::box(Read read) const
{
    auto answer = firstAnswer(m_replies.at(read));
    if (!answer)
        return std::nullopt;
    std::array<std::int32_t, 4> values {};
    for (std::size_t index = 0; index < values.size(); ++index) {
        // The iterator already stands on the first number, so it advances only from the second on.
        // Fewer than four numbers give nothing, not a partly filled box.
        if (index > 0 && !dbus_message_iter_next(&*answer))
            return std::nullopt;
        const auto value = numberAt(*answer);
        if (!value)
            return std::nullopt;
        values[index] = static_cast<std::int32_t>(*value);
    }
    return values;
}

std::optional<bool> AccessibleCalls::flag(Read read) const
{
    auto answer = firstAnswer(m_replies.at(read));
    if (!answer || dbus_message_iter_get_arg_type(&*answer) != DBUS_TYPE_BOOLEAN)
        return std::nullopt;
    // A D-Bus boolean is written as 32 bits, so it must be read into `dbus_bool_t`: a C++ `bool`
    // would be overrun.
    dbus_bool_t value = FALSE;
    dbus_message_iter_get_basic(&*answer, &value);
    return value != FALSE;
}

std::optional<AccessibleAddress> AccessibleCalls::object(Read read) const
{
    auto answer = firstAnswer(m_replies.at(read));
    return answer ? addressAt(*answer) : std::nullopt;
}

std::optional<std::vector<AccessibleAddress>> AccessibleCalls::objects(Read read) const
{
    auto answer = firstAnswer(m_replies.at(read));
    if (!answer || dbus_message_iter_get_arg_type(&*answer) != DBUS_TYPE_ARRAY)
        return std::nullopt;
    std::vector<AccessibleAddress> list;
    DBusMessageIter items;
    dbus_message_iter_recurse(&*answer, &items);
    while (dbus_message_iter_get_arg_type(&items) != DBUS_TYPE_INVALID) {
        auto address = addressAt(items);
        // One malformed entry refuses the whole list, so that a caller comparing lists never sees
        // a shortened one. An empty array is a valid, empty list.
        if (!address)
            return std::nullopt;
        list.push_back(std::move(*address));
        dbus_message_iter_next(&items);
    }
    return list;
}

} // namespace zorvi
