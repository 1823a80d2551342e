/*
 * Feeds fixed text in the formats of /proc to the ProcFiles parsers, so no live process or socket
 * is needed. Socket tables give the inodes listening on a port, descriptor links give a socket's
 * inode, and process files give a start time, processor ticks and a readable command. Input that
 * does not fit is expected to be skipped or to yield an empty optional.
 */
#include "Platform/System/ProcFiles.h"

#include <gtest/gtest.h>

using namespace zorvi::app;

TEST(ProcFiles, ListeningInodesOnThePort)
{
    // Port 4320 is 0x10E0.
    const std::string_view tcp
        = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
          "   0: 0100007F:10E0 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 5551 1 0 100\n"
          "   1: 0100007F:10E0 0100007F:9C40 01 00000000:00000000 00:00000000 00000000  1000        0 5552 1 0 20\n"
          "   2: 0100007F:10E1 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 5553 1 0 100\n"
          "   3: 00000000:10E0 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 0 1 0 100\n"
          "garbage\n";
    // Only row 0 counts: row 1 has the port but state 01 (established, where 0A is listening), row
    // 2 is on port 10E1, row 3 has inode 0, and the last line has no fields to read.
    EXPECT_EQ(ProcFiles::listeningInodes(tcp, 4320), std::vector<std::uint64_t> {5551});

    const std::string_view tcp6
        = "  sl  local_address                         remote_address                        st tx_queue rx_queue "
          "tr tm->when retrnsmt   uid  timeout inode\n"
          "   0: 00000000000000000000000001000000:10E0 00000000000000000000000000000000:0000 0A 00000000:00000000 "
          "00:00000000 00000000  1000        0 7001 1 0 100\n";
    EXPECT_EQ(ProcFiles::listeningInodes(tcp6, 4320), std::vector<std::uint64_t> {7001});
}

TEST(ProcFiles, SocketLinksAndCommandLines)
{
    EXPECT_EQ(ProcFiles::socketInode("socket:[5551]"), 5551u);
    EXPECT_EQ(ProcFiles::socketInode("pipe:[5551]"), std::nullopt);
    EXPECT_EQ(ProcFiles::socketInode("socket:[]"), std::nullopt);
    EXPECT_EQ(ProcFiles::socketInode("/dev/null"), std::nullopt);
    // The length is given because a view made from the bare literal would end at the first zero
    // byte, after "node".
    EXPECT_EQ(ProcFiles::commandLine(std::string_view("node\0server.mjs\0", 16)), "node server.mjs");
}

TEST(ProcFiles, StartTimeIsTheTwentySecondFieldWhateverTheCommandName)
{
    const std::string tail = " S 1 4242 4242 0 -1 4194560 100 0 0 0 1 2 0 0 20 0 1 0 987654 1000 50\n";
    EXPECT_EQ(ProcFiles::startTime("4242 (zorvi)" + tail), "987654");
    // A name may hold spaces and parentheses: fields count from the last ")".
    EXPECT_EQ(ProcFiles::startTime("4242 (a) b) c)" + tail), "987654");
    EXPECT_EQ(ProcFiles::startTime("4242 (zorvi) S 1 2"), std::nullopt);
    EXPECT_EQ(ProcFiles::startTime(""), std::nullopt);
}

TEST(ProcFiles, CpuTicksAreTheUserAndSystemFields)
{
    // The state is field 3, which makes 1500 and 27 fields 14 and 15: 1500 + 27 = 1527.
    const std::string tail = " S 1 4242 4242 0 -1 4194560 100 0 0 0 1500 27 0 0 20 0 1 0 987654 1000 50\n";
    EXPECT_EQ(ProcFiles::cpuTicks("4242 (node)" + tail), 1527u);
    EXPECT_EQ(ProcFiles::cpuTicks("4242 (a) 1 2) 3)" + tail), 1527u);
    EXPECT_EQ(ProcFiles::cpuTicks("4242 (node) S 1 4242 4242 0 -1 4194560 100 0 0 0 1500"), std::nullopt);
    EXPECT_EQ(ProcFiles::cpuTicks("4242 (node) S 1 4242 4242 0 -1 4194560 100 0 0 0 x 27 0"), std::nullopt);
    // The first value is the largest 64-bit number, so adding 1 would wrap to 0; no value is
    // expected instead.
    EXPECT_EQ(
        ProcFiles::cpuTicks("4242 (node) S 1 4242 4242 0 -1 4194560 100 0 0 0 18446744073709551615 1 0"), std::nullopt);
}
