/*
 * Turns text that was already read from /proc into values; nothing here opens a file. Fields of
 * the stat text are found by statField and most numbers pass through parseNumber, which accepts a
 * text as a whole or not at all. Malformed input raises no error: a bad row of a socket table is
 * skipped, and the functions for single values return nothing.
 */
#include "Platform/System/ProcFiles.h"

#include <charconv>
#include <limits>
#include <sstream>

namespace zorvi::app::ProcFiles {

namespace {

constexpr std::string_view listenState {"0A"};

// The whole text must be one number in `base`: an empty text, "12x" and a value too large for T
// all give nothing.
template <typename T> std::optional<T> parseNumber(std::string_view text, int base)
{
    T value {};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc {} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Field `number` (counted from 1) of the text of /proc/<pid>/stat. The command
// name in field 2 may hold spaces and ")": the fields after it count from the last ")".
std::optional<std::string_view> statField(std::string_view stat, int number)
{
    // In "7 (a) b) S 1" the last ")" ends the name, so field 3 is "S" and field 4 is "1". Fields 1
    // and 2 cannot be asked for.
    const auto close = stat.rfind(')');
    if (close == std::string_view::npos || number < 3)
        return std::nullopt;
    constexpr std::string_view separators {" \t\n"};
    std::string_view rest = stat.substr(close + 1);
    for (int field = 3;; ++field) {
        const auto begin = rest.find_first_not_of(separators);
        if (begin == std::string_view::npos)
            return std::nullopt;
        rest.remove_prefix(begin);
        const auto end = rest.find_first_of(separators);
        if (field == number)
            return rest.substr(0, end);
        if (end == std::string_view::npos)
            return std::nullopt;
        rest.remove_prefix(end);
    }
}

} // namespace

std::vector<std::uint64_t> listeningInodes(std::string_view netTcp, int port)
{
    std::vector<std::uint64_t> inodes;
    std::istringstream lines {std::string(netTcp)};
    std::string line;
    std::getline(lines, line); // column titles
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        // The inode is the tenth column; a row that ends before it is skipped.
        if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode))
            continue;
        const auto colon = local.rfind(':');
        if (state != listenState || colon == std::string::npos)
            continue;
        // The port is the hexadecimal part after the last colon: "0100007F:1F90" gives 0x1F90,
        // which is 8080.
        const auto localPort = parseNumber<int>(std::string_view(local).substr(colon + 1), 16);
        const auto number = parseNumber<std::uint64_t>(inode, 10);
        // A port that did not parse equals no `port`. Inode 0 belongs to rows without an open
        // socket file, so no descriptor could match it.
        if (localPort == port && number && *number != 0)
            inodes.push_back(*number);
    }
    return inodes;
}

std::optional<std::uint64_t> socketInode(std::string_view linkTarget)
{
    constexpr std::string_view prefix {"socket:["};
    if (!linkTarget.starts_with(prefix) || !linkTarget.ends_with(']'))
        return std::nullopt;
    linkTarget.remove_prefix(prefix.size());
    linkTarget.remove_suffix(1);
    return parseNumber<std::uint64_t>(linkTarget, 10);
}

std::string commandLine(std::string_view cmdline)
{
    // The NULs at the end go first, so that "a\0b\0" becomes "a b" without a trailing space.
    while (!cmdline.empty() && cmdline.back() == '\0')
        cmdline.remove_suffix(1);
    std::string line(cmdline);
    for (char& c : line) {
        if (c == '\0')
            c = ' ';
    }
    return line;
}

std::optional<std::string> startTime(std::string_view stat)
{
    const auto value = statField(stat, 22);
    // Only the digits are checked and the text is kept as it is, so no length of number can
    // overflow.
    if (!value || value->find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return std::string(*value);
}

std::optional<std::uint64_t> cpuTicks(std::string_view stat)
{
    const auto user = statField(stat, 14);
    const auto system = statField(stat, 15);
    const auto userTicks = user ? parseNumber<std::uint64_t>(*user, 10) : std::nullopt;
    const auto systemTicks = system ? parseNumber<std::uint64_t>(*system, 10) : std::nullopt;
    // Compared before adding, because an unsigned sum that is too large would wrap round to a
    // small, believable number.
    if (!userTicks || !systemTicks || *userTicks > std::numeric_limits<std::uint64_t>::max() - *systemTicks)
        return std::nullopt;
    return *userTicks + *systemTicks;
}

} // namespace zorvi::app::ProcFiles
