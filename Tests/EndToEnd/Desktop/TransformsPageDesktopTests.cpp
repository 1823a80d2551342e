// A custom transform made on the transforms page of the real `zorvi` program
// on a private desktop, as a user makes it: named and prompted through the
// page, its shortcut recorded from the keyboard, then pressed over a selection
// in another program, where the application's own key routing runs it. View
// Changes, opened by its shortcut, transforms the text again and its accept
// puts that rewrite into the field.
#include "AppTestSupport/EventLoop.h"
#include "Desktop/AppTree.h"
#include "Desktop/PhysicalKeyboard.h"
#include "Desktop/RunningZorvi.h"
#include "Shortcuts/KeyCode.h"
#include "Typing/TargetField.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <initializer_list>

namespace zorvi::test {
namespace {

// Holds the keys down in order and lets them go in the reverse order.
void chord(PhysicalKeyboard& hands, std::initializer_list<int> keys)
{
    for (const int key : keys)
        hands.press(key);
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
        hands.release(*key);
}

// The custom transforms the stand-in keeps, by name.
std::optional<QJsonObject> storedTransform(const RunningZorvi& app, const QString& name)
{
    for (const QJsonValue transform :
        app.get(QStringLiteral("/v1/profile")).value(QStringLiteral("transforms")).toArray())
        if (transform.toObject().value(QStringLiteral("name")).toString() == name)
            return transform.toObject();
    return std::nullopt;
}

// Opens the main window on the transforms page, through the sidebar's row.
void openTransforms(RunningZorvi& app, const AppTree& tree)
{
    ASSERT_TRUE(RunningZorvi::hand({QStringLiteral("--action=open-zorvi")}));
    const auto page = tree.findNamed("Transforms", 60000, "push button");
    ASSERT_TRUE(page) << "the sidebar's Transforms row; " << app.output();
    ASSERT_TRUE(page->act("Press"));
}

TEST(TransformsOnDesktop, ARecordedShortcutRunsTheTransformAndViewChangesAcceptsAnother)
{
    PhysicalKeyboard hands;
    ASSERT_TRUE(hands.ready()) << "no XTest keyboard on the display";
    RunningZorvi app;
    ASSERT_TRUE(app.ready()) << app.output();
    const AppTree tree(app.processId());
    ASSERT_NO_FATAL_FAILURE(openTransforms(app, tree));
    const auto create = tree.findNamed("+ New transform", 60000, "push button");
    ASSERT_TRUE(create) << app.output();
    ASSERT_TRUE(create->act("Press"));

    const auto name = tree.findNamed("Name", 60000, "text");
    ASSERT_TRUE(name) << "the editor's name box; " << app.output();
    ASSERT_TRUE(name->setText("Shout"));
    const auto prompt = tree.findNamed("Prompt", 60000, "text");
    ASSERT_TRUE(prompt);
    ASSERT_TRUE(prompt->setText("Say it louder."));
    ASSERT_TRUE(waitUntil([&] { return storedTransform(app, QStringLiteral("Shout")).has_value(); }))
        << "the transform is saved on the stand-in; " << app.output();

    // The shortcut is recorded from the keys the user presses (the box's
    // press comes a moment after the screen reader's).
    const auto shortcut = tree.findNamed("Shortcut", 60000, "push button");
    ASSERT_TRUE(shortcut);
    ASSERT_TRUE(shortcut->act("Press"));
    waitUntil([] { return false; }, 1000);
    chord(hands, {KeyCode::leftCtrl, KeyCode::leftShift, KeyCode::l});
    ASSERT_TRUE(tree.findNamed("Remove", 60000, "push button"))
        << "the chord ends the recording and can be removed; " << app.output();

    // Over a selection in another program, the chord runs the transform there,
    // once the editor's save has bound it: pressed again until then.
    TargetField field(TargetField::Toolkit::qt, {"--text", "one quick brown three", "--select", "4", "15"});
    ASSERT_TRUE(field.focused());
    const bool ran = waitUntil(
        [&] {
            if (field.text() == "one quick brown three")
                chord(hands, {KeyCode::leftCtrl, KeyCode::leftShift, KeyCode::l});
            return field.waitForText("one Shout: quick brown three", 2000);
        },
        20000);
    EXPECT_TRUE(ran) << field.text() << "; " << app.output();
    ASSERT_EQ(storedTransform(app, QStringLiteral("Shout")).value_or(QJsonObject {}).value(QStringLiteral("prompt")),
        QStringLiteral("Say it louder."));

    // View Changes, by its own shortcut, shows that change; transformed again
    // from there and accepted, the field holds the new rewrite.
    chord(hands, {KeyCode::leftCtrl, KeyCode::leftAlt, KeyCode::o});
    const auto english = tree.findNamed("English", 60000, "push button");
    ASSERT_TRUE(english) << "the View Changes window's chips; " << app.output();
    ASSERT_TRUE(english->act("Press"));
    // The window waits for the second rewrite, then offers it.
    ASSERT_TRUE(waitUntil([&] {
        return app.get(QStringLiteral("/test/rewrite")).value(QStringLiteral("received")).toArray().size() >= 2;
    })) << app.output();
    std::optional<AppTree::Element> accept;
    ASSERT_TRUE(waitUntil([&] {
        accept = tree.findNamed("Accept edits", 500, "push button");
        return accept && accept->enabled();
    })) << app.output();
    ASSERT_TRUE(accept->act("Press"));
    EXPECT_TRUE(field.waitForText("one english: quick brown three", 15000)) << field.text() << "; " << app.output();
    ASSERT_TRUE(app.terminate()) << app.output();
}

// The auto-apply switch, found by its name whatever role the bridge gives a switch.
std::optional<AppTree::Element> autoApplySwitch(const AppTree& tree, int timeoutMs)
{
    std::optional<AppTree::Element> found;
    waitUntil(
        [&] {
            for (const char* role : {"toggle button", "check box"}) {
                if ((found = tree.findNamed("Auto apply after dictation", 0, role)))
                    return true;
            }
            return false;
        },
        timeoutMs);
    return found;
}

QJsonObject profileSettings(const RunningZorvi& app)
{
    return app.get(QStringLiteral("/v1/profile")).value(QStringLiteral("settings")).toObject();
}

// A transform chosen for auto-apply and switched on, then deleted on the page:
// auto-apply reads off, and its chord, pressed again over a selection, sends
// nothing and leaves the field as it was.
TEST(TransformsOnDesktop, ADeletedTransformsChordDoesNothingAndItsAutoApplyReadsOff)
{
    constexpr int keyJ = 36; // KEY_J
    constexpr int keyUp = 103; // KEY_UP
    PhysicalKeyboard hands;
    ASSERT_TRUE(hands.ready()) << "no XTest keyboard on the display";
    RunningZorvi app;
    ASSERT_TRUE(app.ready()) << app.output();
    const AppTree tree(app.processId());
    ASSERT_NO_FATAL_FAILURE(openTransforms(app, tree));
    const auto create = tree.findNamed("+ New transform", 60000, "push button");
    ASSERT_TRUE(create) << app.output();
    ASSERT_TRUE(create->act("Press"));
    const auto name = tree.findNamed("Name", 60000, "text");
    ASSERT_TRUE(name) << app.output();
    ASSERT_TRUE(name->setText("Whisper"));
    const auto prompt = tree.findNamed("Prompt", 60000, "text");
    ASSERT_TRUE(prompt);
    ASSERT_TRUE(prompt->setText("Say it softly."));
    ASSERT_TRUE(waitUntil([&] { return storedTransform(app, QStringLiteral("Whisper")).has_value(); })) << app.output();
    const QString id = storedTransform(app, QStringLiteral("Whisper"))->value(QStringLiteral("id")).toString();
    const QString ref = QStringLiteral("custom:") + id;
    const auto shortcut = tree.findNamed("Shortcut", 60000, "push button");
    ASSERT_TRUE(shortcut);
    ASSERT_TRUE(shortcut->act("Press"));
    waitUntil([] { return false; }, 1000);
    chord(hands, {KeyCode::leftCtrl, KeyCode::leftShift, keyJ});
    ASSERT_TRUE(tree.findNamed("Remove", 60000, "push button")) << app.output();
    ASSERT_TRUE(app.terminate()) << app.output();

    // Started again, the page opens on its list: the menu, named by its
    // choice, offers the custom transforms last; the switch then sends the
    // chosen one to the profile.
    RunningZorvi again;
    ASSERT_TRUE(again.ready()) << again.output();
    const AppTree list(again.processId());
    ASSERT_NO_FATAL_FAILURE(openTransforms(again, list));
    const auto menu = list.findNamed("Polish", 60000, "push button");
    ASSERT_TRUE(menu) << "the auto-apply menu; " << again.output();
    ASSERT_TRUE(menu->act("Press"));
    waitUntil([] { return false; }, 500);
    hands.tap(keyUp);
    waitUntil([] { return false; }, 200);
    hands.tap(KeyCode::enter);
    ASSERT_TRUE(
        waitUntil([&] { return RunningZorvi::preference("transforms.autoApplyChoice") == ref.toStdString(); }, 10000))
        << "the choice is remembered; " << again.output();
    auto toggle = autoApplySwitch(list, 10000);
    ASSERT_TRUE(toggle) << again.output();
    ASSERT_FALSE(toggle->checked());
    ASSERT_TRUE(toggle->act("Toggle"));
    ASSERT_TRUE(waitUntil(
        [&] { return profileSettings(again).value(QStringLiteral("autoApplyTransform")).toString() == ref; }, 10000))
        << again.output();
    EXPECT_TRUE(waitUntil([&] {
        toggle = autoApplySwitch(list, 500);
        return toggle && toggle->checked();
    }));

    // The menu now shows the transform's name too: its card comes after it.
    std::vector<AppTree::Element> named;
    ASSERT_TRUE(waitUntil([&] {
        named = list.allNamed("Whisper", "push button");
        return named.size() == 2;
    })) << "the auto-apply menu and the card; "
        << again.output();
    ASSERT_TRUE(named.back().act("Press"));
    const auto remove = list.findNamed("Delete transform", 60000, "push button");
    ASSERT_TRUE(remove) << again.output();
    ASSERT_TRUE(remove->act("Press"));
    ASSERT_TRUE(waitUntil([&] { return !storedTransform(again, QStringLiteral("Whisper")).has_value(); }))
        << again.output();
    EXPECT_TRUE(waitUntil([&] {
        toggle = autoApplySwitch(list, 500);
        return toggle && !toggle->checked();
    })) << "auto-apply reads off on the list; "
        << again.output();

    const auto sent
        = [&] { return again.get(QStringLiteral("/test/rewrite")).value(QStringLiteral("received")).toArray(); };
    const qsizetype before = sent().size();
    TargetField field(TargetField::Toolkit::qt, {"--text", "one quick brown three", "--select", "4", "15"});
    ASSERT_TRUE(field.focused());
    chord(hands, {KeyCode::leftCtrl, KeyCode::leftShift, keyJ});
    // That nothing happens shows only by waiting: three seconds are many
    // times what a bound chord takes to send its text.
    EXPECT_FALSE(waitUntil([&] { return field.text() != "one quick brown three" || sent().size() != before; }, 3000))
        << field.text() << "; " << again.output();
    EXPECT_FALSE(again.logged("indicator: processing")) << again.output();
    ASSERT_TRUE(again.terminate()) << again.output();
}

} // namespace
} // namespace zorvi::test
