#include "Interface/L10n.h"
#include "Interface/NoticeCopy.h"
#include "Notices/Notice.h"
#include "Onboarding/PermissionSetup.h"
#include "Twins/InMemoryPermissions.h"

#include <gtest/gtest.h>
#include <set>

namespace zorvi {
namespace {

TEST(PermissionSetup, EachRowSaysWhatIsMissingAndWhatTheUserCanDo)
{
    InMemoryPermissions probe;
    probe.grantedNow = {Permission::accessibility};
    const std::vector<PermissionRow> missing
        = PermissionSetup::rows(probe, KeySource::display, TypingGrant::settings, false);
    ASSERT_EQ(missing.size(), 3U);
    EXPECT_EQ(missing[0], (PermissionRow {Permission::microphone, false, K::setupMicMissing, K::checkAgain}));
    // Typing works, but the bus is off: the row waits for it to be turned on.
    EXPECT_EQ(missing[1], (PermissionRow {Permission::accessibility, false, K::setupAXReason, K::turnOn}));
    EXPECT_EQ(missing[2], (PermissionRow {Permission::inputMonitoring, false, K::setupIMReason, K::checkAgain}));
    EXPECT_TRUE(PermissionSetup::opensUnasked(probe, KeySource::display));
    EXPECT_FALSE(PermissionSetup::canFinish(missing, KeySource::display));

    probe.grantedNow = {Permission::microphone, Permission::accessibility, Permission::inputMonitoring};
    probe.readable = true;
    const std::vector<PermissionRow> granted
        = PermissionSetup::rows(probe, KeySource::display, TypingGrant::settings, true);
    EXPECT_EQ(granted[0].reason, K::setupMicReason);
    // Turned on from here: the row tells that it holds for this session.
    EXPECT_EQ(granted[1].reason, K::setupAXTurnedOn);
    EXPECT_TRUE(granted[1].granted && granted[2].granted);
    EXPECT_FALSE(PermissionSetup::opensUnasked(probe, KeySource::display));
    EXPECT_TRUE(PermissionSetup::canFinish(granted, KeySource::display));
    // Without a microphone the setup can still be finished: the row says how to get one.
    probe.grantedNow.erase(Permission::microphone);
    EXPECT_TRUE(PermissionSetup::canFinish(
        PermissionSetup::rows(probe, KeySource::display, TypingGrant::settings, false), KeySource::display));
}

TEST(PermissionSetup, TheKeyRowNamesWhatTheKeySourceNeeds)
{
    struct Case {
        const char* tap;
        KeySource source;
        K missingReason;
    };
    for (const Case& c :
        {Case {"x11", KeySource::display, K::setupIMReason}, Case {"portal", KeySource::portal, K::setupIMPortal},
            Case {"evdev", KeySource::inputDevices, K::setupIMInputGroup}}) {
        EXPECT_EQ(PermissionSetup::keySource(c.tap), c.source) << c.tap;
        InMemoryPermissions probe;
        EXPECT_EQ(PermissionSetup::rows(probe, c.source, TypingGrant::settings, false)[2].reason, c.missingReason)
            << c.tap;
        // Once keys are heard, every source gives the plain reason.
        probe.grantedNow = {Permission::inputMonitoring};
        EXPECT_EQ(PermissionSetup::rows(probe, c.source, TypingGrant::settings, false)[2].reason, K::setupIMReason)
            << c.tap;
    }
}

TEST(PermissionSetup, KeysHeardInXApplicationsAloneAreNotTheShortcutWorking)
{
    EXPECT_EQ(PermissionSetup::keySource("xwayland"), KeySource::xClientsOnly);
    InMemoryPermissions probe;
    probe.grantedNow = {Permission::inputMonitoring};
    probe.grantedNow.insert(Permission::accessibility);
    probe.readable = true;
    const std::vector<PermissionRow> rows
        = PermissionSetup::rows(probe, KeySource::xClientsOnly, TypingGrant::settings, false);
    EXPECT_FALSE(rows[2].granted);
    EXPECT_EQ(rows[2].reason, K::setupIMXClientsOnly);
    // Nothing more can be given on such a desktop: the setup can be finished,
    // but not before typing is allowed.
    EXPECT_TRUE(PermissionSetup::canFinish(rows, KeySource::xClientsOnly));
    EXPECT_FALSE(PermissionSetup::canFinish(rows, KeySource::display));
    probe.grantedNow.erase(Permission::accessibility);
    EXPECT_FALSE(PermissionSetup::canFinish(
        PermissionSetup::rows(probe, KeySource::xClientsOnly, TypingGrant::settings, false), KeySource::xClientsOnly));
}

// The setup opens by itself only for what the user can give from it: a start
// that opened it for the desktop's own grants took the keyboard from the
// user's application at every login.
TEST(PermissionSetup, OpensUnaskedOnlyForAGrantTheUserCanGive)
{
    const std::set<Permission> all {Permission::microphone, Permission::accessibility, Permission::inputMonitoring};
    const auto without = [&](Permission missing) {
        std::set<Permission> granted = all;
        granted.erase(missing);
        return granted;
    };
    const struct {
        const char* what;
        std::set<Permission> granted;
        bool readable;
        KeySource keys;
        bool opens;
    } cases[] {
        {"everything given", all, true, KeySource::display, false},
        {"no microphone: a device to connect", without(Permission::microphone), true, KeySource::display, true},
        {"fields not readable: switched on from here", all, false, KeySource::display, true},
        {"typing not yet allowed: the desktop asks itself", without(Permission::accessibility), true,
            KeySource::display, false},
        {"GNOME: typing not yet allowed, keys from X applications", without(Permission::accessibility), true,
            KeySource::xClientsOnly, false},
        {"keys from X applications alone", all, true, KeySource::xClientsOnly, false},
        {"no key source runs", without(Permission::inputMonitoring), true, KeySource::display, true},
        {"input devices not readable: join the group", without(Permission::inputMonitoring), true,
            KeySource::inputDevices, true},
    };
    for (const auto& c : cases) {
        InMemoryPermissions probe;
        probe.grantedNow = c.granted;
        probe.readable = c.readable;
        EXPECT_EQ(PermissionSetup::opensUnasked(probe, c.keys), c.opens) << c.what;
    }
}

// Before GNOME's "Remote desktop" window is answered, nothing in Zorvi's
// settings allows typing: every place that says typing is off says to answer
// that window, in both languages. Elsewhere the accessibility texts stay.
TEST(PermissionSetup, TypingThatGnomesWindowAllowsIsSaidToWaitForThatWindow)
{
    InMemoryPermissions probe;
    probe.grantedNow = {Permission::microphone};
    probe.readable = true;
    const PermissionRow waiting
        = PermissionSetup::rows(probe, KeySource::xClientsOnly, TypingGrant::gnomeWindow, false)[1];
    EXPECT_EQ(waiting, (PermissionRow {Permission::accessibility, false, K::setupAXGnomeWindow, K::checkAgain}));
    EXPECT_EQ(PermissionSetup::typingOff(TypingGrant::gnomeWindow), NoticeKind::gnomeTypingNotAllowed);
    EXPECT_EQ(PermissionSetup::missingNotice(Permission::accessibility, TypingGrant::gnomeWindow),
        (MissingNotice {K::gnomeTypingOffNotice, K::checkAgain}));
    for (const Lang lang : {Lang::en, Lang::ar}) {
        for (const std::string& shown : {NoticeCopy::text(Notice(NoticeKind::gnomeTypingNotAllowed), lang),
                 std::string(L10n::t(K::gnomeTypingOffNotice, lang)),
                 std::string(L10n::t(K::setupAXGnomeWindow, lang))}) {
            // GNOME's own labels, as its window shows them (it has no Arabic of its own here),
            // kept whole in Arabic by no-break spaces.
            std::string text = shown;
            const std::string noBreak = "\u00A0";
            for (std::size_t at = text.find(noBreak); at != std::string::npos; at = text.find(noBreak, at))
                text.replace(at, noBreak.size(), " ");
            EXPECT_NE(text.find("Remote desktop"), std::string::npos) << text;
            EXPECT_NE(text.find("Allow remote interaction"), std::string::npos) << text;
            EXPECT_EQ(text.find("Settings"), std::string::npos) << text;
        }
    }

    // Allowed, the row reads as on any desktop: fields are readable, typing works.
    probe.grantedNow.insert(Permission::accessibility);
    EXPECT_EQ(PermissionSetup::rows(probe, KeySource::xClientsOnly, TypingGrant::gnomeWindow, false)[1],
        (PermissionRow {Permission::accessibility, true, K::setupAXReason, K::turnOn}));
    // Where nobody but the setup grants it, the old texts stay.
    probe.grantedNow.erase(Permission::accessibility);
    EXPECT_EQ(
        PermissionSetup::rows(probe, KeySource::display, TypingGrant::settings, false)[1].reason, K::setupAXReason);
    EXPECT_EQ(PermissionSetup::typingOff(TypingGrant::settings), NoticeKind::accessibilityOff);
    EXPECT_EQ(PermissionSetup::missingNotice(Permission::accessibility, TypingGrant::settings),
        (MissingNotice {K::accessibilityOffNotice, K::openSystemSettings}));
    EXPECT_EQ(
        PermissionSetup::missingNotice(Permission::microphone, TypingGrant::gnomeWindow).text, K::microphoneOffNotice);
}

// How GNOME's asking stands picks what is said: its window before typing was
// ever allowed, its window again (not "yet") after GNOME ended the typing it
// allowed, and no window while no request is out. The settings' bar says that
// GNOME's window may be behind ours wherever it names that window.
TEST(PermissionSetup, GnomesAskingPicksTheNoticeAndTheSettingsBar)
{
    const struct {
        TypingGrant typing;
        NoticeKind notice;
        K bar;
        bool namesWindow;
        // The press that shows the notice asks again: the window it brings may be behind ours.
        bool noticeSaysAltTab;
    } cases[] {
        {TypingGrant::gnomeWindow, NoticeKind::gnomeTypingNotAllowed, K::gnomeTypingOffNotice, true, false},
        {TypingGrant::gnomeWindowAgain, NoticeKind::gnomeTypingStopped, K::gnomeTypingAgainNotice, true, true},
        {TypingGrant::gnomeEnded, NoticeKind::gnomeTypingStopped, K::gnomeTypingEndedNotice, true, true},
        {TypingGrant::gnomeSilent, NoticeKind::gnomeNotAnswering, K::gnomeSilentNotice, false, false},
    };
    const std::string notYet = NoticeCopy::text(Notice(NoticeKind::gnomeTypingNotAllowed), Lang::en);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.typing));
        EXPECT_TRUE(PermissionSetup::byGnome(c.typing));
        EXPECT_EQ(PermissionSetup::typingOff(c.typing), c.notice);
        EXPECT_EQ(PermissionSetup::missingNotice(Permission::accessibility, c.typing),
            (MissingNotice {c.bar, K::checkAgain}));
        for (const Lang lang : {Lang::en, Lang::ar}) {
            const std::string notice = NoticeCopy::text(Notice(c.notice), lang);
            const std::string bar(L10n::t(c.bar, lang));
            EXPECT_NE(notice.find("GNOME"), std::string::npos) << notice;
            EXPECT_EQ(notice.find("Remote") != std::string::npos, c.namesWindow) << notice;
            if (c.noticeSaysAltTab) {
                EXPECT_NE(notice.find("Alt+Tab"), std::string::npos) << notice;
            }
            EXPECT_EQ(bar.find("Remote") != std::string::npos, c.namesWindow) << bar;
            EXPECT_EQ(bar.find("Alt+Tab") != std::string::npos, c.namesWindow) << bar;
        }
    }
    // Typing worked before: not "hasn't let Zorvi type yet".
    EXPECT_NE(NoticeCopy::text(Notice(NoticeKind::gnomeTypingStopped), Lang::en), notYet);
    EXPECT_EQ(NoticeCopy::text(Notice(NoticeKind::gnomeTypingStopped), Lang::en).find("yet"), std::string::npos);
    EXPECT_FALSE(PermissionSetup::byGnome(TypingGrant::settings));
}

// A desktop that refused typing, with nothing else to type through, is named
// as what refused: the press and the settings' bar say so in both languages,
// and neither sends the user to Zorvi's settings, where nothing allows it.
TEST(PermissionSetup, TypingTheDesktopRefusedIsSaidToBeItsRefusal)
{
    EXPECT_EQ(PermissionSetup::typingOff(TypingGrant::refusedByDesktop), NoticeKind::desktopRefusedTyping);
    const MissingNotice bar = PermissionSetup::missingNotice(Permission::accessibility, TypingGrant::refusedByDesktop);
    EXPECT_EQ(bar.text, K::desktopRefusedTypingNotice);
    for (const Lang lang : {Lang::en, Lang::ar}) {
        for (const std::string& shown :
            {NoticeCopy::text(Notice(NoticeKind::desktopRefusedTyping), lang), std::string(L10n::t(bar.text, lang))}) {
            EXPECT_NE(shown, NoticeCopy::text(Notice(NoticeKind::accessibilityOff), lang));
            EXPECT_EQ(shown.find(lang == Lang::en ? "Settings" : "الإعدادات"), std::string::npos) << shown;
            EXPECT_NE(shown.find(lang == Lang::en ? "desktop" : "سطح المكتب"), std::string::npos) << shown;
        }
    }
}

// Where only X applications hear the talk key, the tips that say "hold it"
// say where it works and name the command to bind, as the status line does.
TEST(PermissionSetup, HoldTipsNameWhatWorksWhereOnlyXApplicationsHearTheKey)
{
    for (const KeySource keys : {KeySource::display, KeySource::portal, KeySource::inputDevices}) {
        EXPECT_EQ(PermissionSetup::holdTip(keys), K::obTipHold);
        EXPECT_EQ(PermissionSetup::historyEmptyLine(keys), K::historyEmpty);
    }
    for (const Lang lang : {Lang::en, Lang::ar}) {
        for (const K key : {PermissionSetup::holdTip(KeySource::xClientsOnly),
                 PermissionSetup::historyEmptyLine(KeySource::xClientsOnly)}) {
            const std::string text(L10n::t(key, lang));
            EXPECT_NE(text.find(PermissionSetup::handsFreeCommand), std::string::npos) << text;
            EXPECT_NE(text.find("{0}"), std::string::npos) << text;
            EXPECT_NE(text.find("X"), std::string::npos) << text;
        }
    }
}

} // namespace
} // namespace zorvi
