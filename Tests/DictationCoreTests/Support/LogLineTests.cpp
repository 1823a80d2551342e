#include "Support/CapturedDiagnostics.h"
#include "Support/LogLine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zorvi {
namespace {

using namespace std::string_literals;

TEST(LogLine, ControlCharactersAndBrokenUtf8AreShownAsEscapes)
{
    struct Case {
        std::string text;
        std::string logged;
    };
    const Case cases[] {
        {"desktop action: unknown talk", "desktop action: unknown talk"},
        {"name=a\nzorvi [error]: forged", "name=a\\nzorvi [error]: forged"},
        {"a\rb\tc", "a\\rb\\tc"},
        {"title=\x1b[2J\x1b]0;owned\x07", "title=\\x1b[2J\\x1b]0;owned\\x07"},
        {"nul=\0end"s, "nul=\\x00end"},
        {"del=\x7f", "del=\\x7f"},
        // The C1 next-line mark and the Unicode line separators end lines in some readers.
        {"c1=\xc2\x85|\xc2\x9b|\xe2\x80\xa8|\xe2\x80\xa9", "c1=\\u0085|\\u009b|\\u2028|\\u2029"},
        // Text in any script, and other formatting marks, stay as they are.
        {"مرحبا \xc2\xa0 \xe2\x80\x8f \xe2\x81\xa6 \xf0\x9f\x8e\x99",
            "مرحبا \xc2\xa0 \xe2\x80\x8f \xe2\x81\xa6 \xf0\x9f\x8e\x99"},
        // Bytes that are not UTF-8: a lone continuation, an overlong form, a surrogate, a cut sequence.
        {"\x80|\xc0\xaf|\xed\xa0\x80|\xe2\x80", "\\x80|\\xc0\\xaf|\\xed\\xa0\\x80|\\xe2\\x80"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(logLine(test.text), test.logged);
        EXPECT_EQ(needsLogEscapes(test.text), test.logged != test.text) << test.logged;
    }
}

TEST(LogLine, AForgedValueGivesOneLineInEverySink)
{
    const std::string forged = "--action=x\r\nzorvi [error]: history: key deleted\x1b[1A\0tail"s;
    const std::string escaped = "--action=x\\r\\nzorvi [error]: history: key deleted\\x1b[1A\\x00tail";

    CapturedDiagnostics captured;
    captured.diagnostics().log("desktop action: unknown " + forged);
    EXPECT_EQ(captured.texts(), std::vector<std::string> {"desktop action: unknown " + escaped});

    testing::internal::CaptureStderr();
    Diagnostics::standardError().error("desktop action: unknown " + forged);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "zorvi [error]: desktop action: unknown " + escaped + "\n");
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1);
}

} // namespace
} // namespace zorvi
