/*
 * Checks the permission list that a user works through before dictating, first as a bare view and
 * then in its window. The rows are computed from an in-memory probe and a key source, and the view
 * takes them up again when the shared refresh ticks; so the tests change the probe, tick, and
 * fetch the row's widget anew. They cover the button or chip of a row, when Done opens, what the
 * hint says for each source of keys, and that the window ticks only while it is shown.
 */
#include "AppTestSupport/EventLoop.h"
#include "Kit/Controls/AppButton.h"
#include "Kit/Controls/KeyCapView.h"
#include "Kit/KitTestSupport.h"
#include "Kit/Status/PermissionChip.h"
#include "Kit/Text/TextLabel.h"
#include "Models/PermissionsRefresh.h"
#include "PermissionsWindow/PermissionsWindow.h"
#include "PermissionsWindow/SetupView.h"
#include "QtSupport/LocalText.h"
#include "Shortcuts/KeyChord.h"
#include "Shortcuts/ShortcutAction.h"
#include "Twins/InMemoryPermissions.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

// The view reads the probe through a function but is given the talk key and the key source when it
// is made, so set keys before make().
class SetupViewTest : public testing::Test {
protected:
    // Replaces the host of the view made before, so use only the pointer from the latest call.
    SetupView* make(Lang lang = Lang::en, TalkKey talk = TalkKey::of(ShortcutSet::defaults(), std::nullopt))
    {
        auto* view = new SetupView(&refresh, lang,
            {.rows = [this] { return PermissionSetup::rows(probe, keys, TypingGrant::settings, false); },
                .talkKey = talk,
                .keys = keys});
        host = std::make_unique<test::KitHost>(view, ThemeContext {.appearance = Appearance::light, .lang = lang});
        return view;
    }

    InMemoryPermissions probe;
    KeySource keys {KeySource::display};
    // Declared above the host and so destroyed after it, as the view keeps a pointer to it.
    PermissionsRefresh refresh;
    std::unique_ptr<test::KitHost> host;
};

TEST_F(SetupViewTest, MissingRowsOfferTheirButtonAndGrantedOnesTheChipAfterTheNextTick)
{
    SetupView* view = make();
    auto* button = qobject_cast<AppButton*>(view->rowTrailing(Permission::accessibility));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Turn on"));
    // With an empty probe the row explains what is missing; once the microphone is there, the same
    // row gives the reason it is wanted.
    EXPECT_EQ(view->rowReason(Permission::microphone)->text(),
        QStringLiteral("No microphone found. Connect one, then check again."));
    QSignalSpy requested(view, &SetupView::requested);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(requested.size(), 1);
    EXPECT_EQ(requested.front().front().value<Permission>(), Permission::accessibility);

    // Granted on the desktop: nothing shows until the next look.
    probe.grantedNow = {Permission::accessibility, Permission::microphone};
    probe.readable = true;
    // The probe has changed but the row still has its button: the view looks only when it is told
    // to.
    EXPECT_NE(qobject_cast<AppButton*>(view->rowTrailing(Permission::accessibility)), nullptr);
    // Takes effect within the call, with no event loop run. The button fetched earlier may be gone
    // after it, so the row is asked again.
    refresh.bump();
    auto* chip = qobject_cast<PermissionChip*>(view->rowTrailing(Permission::accessibility));
    ASSERT_NE(chip, nullptr);
    EXPECT_TRUE(chip->allowed());
    EXPECT_EQ(view->rowReason(Permission::microphone)->text(), QStringLiteral("So it can hear you."));
}

TEST_F(SetupViewTest, DoneWaitsForTypingAndTheKeysButNotForAMicrophone)
{
    SetupView* view = make();
    QSignalSpy done(view, &SetupView::doneClicked);
    // Tries both ways to finish, so one call gives two signals when Done is open and none when it
    // waits.
    const auto tryDone = [&] {
        QTest::mouseClick(view->doneButton(), Qt::LeftButton);
        QTest::keyClick(view, Qt::Key_Return);
    };
    // The microphone and typing are allowed but the keys are not heard, so neither the click nor
    // Return may get through, and the button is dimmed.
    probe.grantedNow = {Permission::microphone, Permission::accessibility};
    probe.readable = true;
    refresh.bump();
    tryDone();
    EXPECT_EQ(done.size(), 0);
    EXPECT_DOUBLE_EQ(view->doneButton()->opacity(), 0.45);

    // Now the microphone is the one missing, and that does not hold the user back: one call of
    // tryDone makes the count 2.
    probe.grantedNow = {Permission::accessibility, Permission::inputMonitoring};
    refresh.bump();
    EXPECT_DOUBLE_EQ(view->doneButton()->opacity(), 1.0);
    tryDone();
    EXPECT_EQ(done.size(), 2);
}

TEST_F(SetupViewTest, TheHintNamesTheTalkKeyOrNothingWithoutOne)
{
    SetupView* view = make();
    EXPECT_FALSE(view->keyCaps().isEmpty());
    EXPECT_TRUE(view->hint()->text().startsWith(QStringLiteral("Try it: hold ")));
    // The translated text carries this mark where the key's name goes, and it must not reach the
    // screen.
    EXPECT_FALSE(view->hint()->text().contains(QStringLiteral("%@")));

    const ShortcutSet defaults = ShortcutSet::defaults();
    ShortcutSet none = defaults;
    // Walks the chords of the untouched defaults while removing them from the copy, so the list is
    // not changed under the loop.
    for (const KeyChord& chord : defaults.chords(ShortcutAction::pushToTalk))
        none.remove(chord, ShortcutAction::pushToTalk);
    SetupView* bare = make(Lang::en, TalkKey::of(none, std::nullopt));
    EXPECT_TRUE(bare->keyCaps().isEmpty());
    // The empty name leaves the space before it and the one after it side by side, hence the two
    // spaces.
    EXPECT_EQ(bare->hint()->text(), QStringLiteral("Try it: hold  and say hello"));

    // Where the desktop's shortcut service holds the talk key: its key, whatever the set says.
    keys = KeySource::portal;
    // The set still holds the default talk key, so two caps ending in F9 prove that the desktop's
    // binding wins over it.
    SetupView* desktop = make(Lang::en, TalkKey::of(defaults, DesktopKeys {{{ShortcutAction::pushToTalk, "Meta+F9"}}}));
    ASSERT_EQ(desktop->keyCaps().size(), 2);
    const auto* last = qobject_cast<KeyCapView*>(desktop->keyCaps().back());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->text(), QStringLiteral("F9"));
    EXPECT_EQ(desktop->hint()->text(), QStringLiteral("Try it: hold Meta+F9 and say hello"));

    // Where only X applications' keys are heard, no key is offered to hold:
    // the key row alone says what to bind instead, as the status line does.
    keys = KeySource::xClientsOnly;
    for (const Lang lang : {Lang::en, Lang::ar}) {
        SetupView* xOnly = make(lang);
        EXPECT_FALSE(xOnly->hint()->isVisibleTo(xOnly));
        // Compared with the text table in both languages, so the test holds when the wording
        // changes.
        EXPECT_EQ(xOnly->rowReason(Permission::inputMonitoring)->text(), localText(K::setupIMXClientsOnly, lang));
        EXPECT_TRUE(xOnly->doneButton()->isVisibleTo(xOnly));
    }
}

TEST_F(SetupViewTest, TheKeyRowSaysWhatTheUserMustDoForTheKeySource)
{
    keys = KeySource::inputDevices;
    // Made in Arabic, so that one view shows both the mirrored layout and the translated reason.
    SetupView* view = make(Lang::ar);
    EXPECT_EQ(view->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(view->rowReason(Permission::inputMonitoring)->text(), localText(K::setupIMInputGroup, Lang::ar));
}

TEST(PermissionsWindow, RefreshesOnlyWhileOnScreenAndShowsARequestAtOnce)
{
    InMemoryPermissions probe;
    PermissionsWindow window;
    window.operations.rows
        = [&] { return PermissionSetup::rows(probe, KeySource::display, TypingGrant::settings, false); };
    // Stands in for the desktop's answer: asking for typing changes the probe at once, and a
    // request for anything else changes nothing.
    window.operations.request = [&](Permission permission) {
        if (permission == Permission::accessibility)
            probe.allowFieldReading();
    };
    probe.grantedNow = {Permission::accessibility};
    window.show(Lang::en);
    // Kept to show at the end that opening again after a close brings back the same window and not
    // a second one.
    QWidget* made = window.window();
    EXPECT_TRUE(window.refreshing());
    QTest::mouseClick(window.view()->rowTrailing(Permission::accessibility), Qt::LeftButton);
    EXPECT_NE(qobject_cast<PermissionChip*>(window.view()->rowTrailing(Permission::accessibility)), nullptr)
        << "shown without waiting for the next second";

    // Changed elsewhere: the next tick shows it.
    probe.grantedNow.insert(Permission::microphone);
    // Waits for the window's own timer and not for a bump by hand, for at most three seconds.
    const qint64 before = window.refresh().tick();
    ASSERT_TRUE(test::waitUntil([&] { return window.refresh().tick() > before; }, 3000));
    EXPECT_NE(qobject_cast<PermissionChip*>(window.view()->rowTrailing(Permission::microphone)), nullptr);

    window.window()->close();
    ASSERT_TRUE(test::waitUntil([&] { return !window.refreshing(); }, 3000)) << "the first tick after closing stops it";
    window.show(Lang::en);
    EXPECT_EQ(window.window(), made);
    // The closed window had stopped its ticks, so showing it must start them again, or later
    // grants would go unseen.
    EXPECT_TRUE(window.refreshing());
}

} // namespace
} // namespace zorvi::app
