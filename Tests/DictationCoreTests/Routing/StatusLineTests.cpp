#include "Routing/StatusLine.h"

#include "Interface/K.h"
#include "Interface/L10n.h"
#include "Settings/Permission.h"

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

// Until the desktop's shortcut service answers, no key is heard: the line
// promises none, and is no problem either.
TEST(StatusLine, PromisesNoKeyWhileItsSourceWaitsForItsService)
{
    for (const Lang lang : {Lang::en, Lang::ar}) {
        const StatusLine line = StatusLine::of({
            .tapActive = true,
            .socketReady = true,
            .holdHint = "Hold Right Alt and talk",
            .keys = KeySource::portal,
            .keysWaiting = true,
            .lang = lang,
        });
        EXPECT_EQ(line.text, lang == Lang::ar ? "جارٍ التشغيل…" : "Starting up…");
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

// While GNOME has not allowed typing, "Ready" is no promise: the line says
// what the settings' notice bar says, in the user's language. Allowed, or
// where nobody but the settings allows typing, the line reads as before.
TEST(StatusLine, WhileGnomeHasNotAllowedTypingTheLineSaysWhatTheSettingsBarSays)
{
    for (const Lang lang : {Lang::en, Lang::ar}) {
        for (const TypingGrant typing : {TypingGrant::gnomeWindow, TypingGrant::gnomeWindowAgain,
                 TypingGrant::gnomeEnded, TypingGrant::gnomeSilent}) {
            const StatusLine::Inputs inputs {
                .tapActive = true,
                .socketReady = true,
                .holdHint = "Hold Right Alt and talk",
                .keys = KeySource::xClientsOnly,
                .typing = typing,
                .typingAllowed = false,
                .lang = lang,
            };
            // The settings bar's word, short: GNOME's window named only while a
            // request is out, or before the first was answered; not after GNOME
            // ended the typing, until a dictation asks again.
            const std::string line = StatusLine::of(inputs).text;
            EXPECT_NE(line.find("GNOME"), std::string::npos) << line;
            EXPECT_EQ(line.find("Remote") != std::string::npos,
                typing != TypingGrant::gnomeSilent && typing != TypingGrant::gnomeEnded)
                << line;
            EXPECT_EQ(line.rfind(L10n::t(K::ready, lang), 0), std::string::npos) << line;
            StatusLine::Inputs allowed = inputs;
            allowed.typingAllowed = true;
            EXPECT_EQ(StatusLine::of(allowed).text.rfind(L10n::t(K::ready, lang), 0), 0U)
                << StatusLine::of(allowed).text;
        }
    }
    const StatusLine elsewhere = StatusLine::of({.tapActive = true,
        .socketReady = true,
        .holdHint = "Hold Right Alt and talk",
        .typing = TypingGrant::settings,
        .typingAllowed = false});
    EXPECT_EQ(elsewhere.text, "Ready — Hold Right Alt and talk");
    // Starting up, or the key not heard, still comes first.
    EXPECT_EQ(StatusLine::of({.tapActive = true, .typing = TypingGrant::gnomeWindow, .typingAllowed = false}).text,
        "Starting up…");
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
