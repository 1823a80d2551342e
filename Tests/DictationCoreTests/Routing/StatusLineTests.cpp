#include "Routing/StatusLine.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

// Where only X applications' keys are heard, the ready line must not promise
// the talk key everywhere: it says where the key works and what to bind.
TEST(StatusLine, ReadyNamesWhatWorksWhereTheKeysAreHeard)
{
    const std::string command = "\"zorvi --action=hands-free\"";
    const struct {
        KeySource keys;
        Lang lang;
        std::string expected;
    } cases[] {
        {KeySource::display, Lang::en, "Ready — Hold Right Alt and talk"},
        {KeySource::portal, Lang::en, "Ready — Hold Right Alt and talk"},
        {KeySource::inputDevices, Lang::en, "Ready — Hold Right Alt and talk"},
        {KeySource::xClientsOnly, Lang::en,
            "Ready — Your shortcut works in X apps only. Bind a key to " + command + "."},
        {KeySource::xClientsOnly, Lang::ar,
            "جاهز — يعمل اختصارك في تطبيقات \u2066X\u2069 فقط. اربط مفتاحًا بالأمر \u2066" + command + "\u2069."},
    };
    for (const auto& test : cases) {
        const StatusLine line = StatusLine::of({
            .tapActive = true,
            .socketReady = true,
            .holdHint = "Hold Right Alt and talk",
            .keys = test.keys,
            .lang = test.lang,
        });
        EXPECT_EQ(line.text, test.expected);
        EXPECT_FALSE(line.problem);
    }
}

// Copied from the line, the command runs: between its quotes stand its own
// characters only, with no joiner or no-break space to keep it whole.
TEST(StatusLine, TheCommandToBindCopiesAsItRuns)
{
    for (const Lang lang : {Lang::en, Lang::ar}) {
        const std::string text = StatusLine::of({
                                                    .tapActive = true,
                                                    .socketReady = true,
                                                    .keys = KeySource::xClientsOnly,
                                                    .lang = lang,
                                                })
                                     .text;
        const auto open = text.find('"');
        const auto close = text.find('"', open + 1);
        ASSERT_NE(close, std::string::npos) << text;
        EXPECT_EQ(text.substr(open + 1, close - open - 1), PermissionSetup::handsFreeCommand) << text;
    }
}

// Where the floating bar can show no window, the ready line says so and what
// to do, after what it says of the keys.
TEST(StatusLine, ReadySaysTheBarCannotShow)
{
    const std::string named = "QT_QPA_PLATFORM=wayland";
    const struct {
        KeySource keys;
        Lang lang;
        std::string expected;
    } cases[] {
        {KeySource::display, Lang::en,
            "Ready — Hold Right Alt and talk — The Zorvi bar can't show here with " + named
                + ". Start Zorvi without it."},
        {KeySource::xClientsOnly, Lang::en,
            "Ready — Your shortcut works in X apps only. Bind a key to "
            "\"zorvi --action=hands-free\". — The Zorvi bar can't show here with "
                + named + ". Start Zorvi without it."},
        {KeySource::display, Lang::ar,
            "جاهز — Hold Right Alt and talk — لا يمكن أن يظهر شريط زورفي هنا مع \u2066" + named
                + "\u2069. شغّل زورفي من دونه."},
    };
    for (const auto& test : cases) {
        const StatusLine line = StatusLine::of({
            .tapActive = true,
            .socketReady = true,
            .holdHint = "Hold Right Alt and talk",
            .keys = test.keys,
            .barHidden = true,
            .lang = test.lang,
        });
        EXPECT_EQ(line.text, test.expected);
        EXPECT_FALSE(line.problem);
    }
}

TEST(StatusLine, AProblemComesBeforeTheKeys)
{
    const StatusLine inactive = StatusLine::of({.keys = KeySource::xClientsOnly});
    EXPECT_EQ(inactive.text, "Hotkey not active — allow keyboard access & Accessibility");
    EXPECT_TRUE(inactive.problem);
    const StatusLine starting = StatusLine::of({.tapActive = true, .keys = KeySource::xClientsOnly});
    EXPECT_EQ(starting.text, "Starting up…");
    EXPECT_TRUE(starting.problem);
}

} // namespace
} // namespace zorvi
