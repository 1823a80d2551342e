/*
 * Checks that lines logged through a Diagnostics handle or a copy of it land in one capture, in
 * call order and with their level, and that clearing empties it.
 */
#include "Support/CapturedDiagnostics.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(Diagnostics, CapturedLinesKeepTheirLevelAndOrder)
{
    CapturedDiagnostics captured;
    const Diagnostics log = captured.diagnostics();
    const Diagnostics copy = log;
    log.log("history: started");
    copy.error("keychain: read failed status=-25308");
    log.fault("queue: broken");
    EXPECT_EQ(captured.lines(),
        (std::vector<CapturedDiagnostics::Line> {{DiagnosticLevel::info, "history: started"},
            {DiagnosticLevel::error, "keychain: read failed status=-25308"},
            {DiagnosticLevel::fault, "queue: broken"}}));
    EXPECT_TRUE(captured.contains("status=-25308"));
    EXPECT_FALSE(captured.contains("absent"));
    captured.clear();
    EXPECT_TRUE(captured.lines().empty());
    // There is no capture to inspect here, so this shows just that the call returns.
    Diagnostics::silent().error("goes nowhere");
}

} // namespace
} // namespace zorvi
