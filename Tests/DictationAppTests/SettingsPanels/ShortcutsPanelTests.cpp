/*
 * Drives the shortcuts panel as a user would and checks the store, its shortcut editor and the
 * redrawn rows. A click on a row's pencil or plus starts a recording; keys sent through
 * recordInput() then build a chord, which is applied, refused or cancelled. The helpers work on
 * the panel that host() built last, so host() comes first and its result is kept while the panel
 * is in use. Other tests set hover, language or desktop keys on the store and check how the rows
 * are drawn.
 */
#include "../../DictationCoreTests/Shortcuts/Chords.h"
#include "Interface/L10n.h"
#include "Kit/Controls/KeyCapView.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/Text/TextLabel.h"
#include "Models/GeneralPanelModel.h"
#include "Models/PageModels.h"
#include "Models/ShortcutsPanelModel.h"
#include "SettingsPanels/General/GeneralPanel.h"
#include "SettingsPanels/PanelKit/PanelHeader.h"
#include "SettingsPanels/PanelKit/ShortcutRecorder.h"
#include "SettingsPanels/PanelsTestSupport.h"
#include "SettingsPanels/Shortcuts/ShortcutPanelRowView.h"
#include "SettingsPanels/Shortcuts/ShortcutsPanel.h"
#include "ShortcutDisplay/ShortcutEditor.h"
#include "ShortcutDisplay/ShortcutList.h"
#include "ShortcutDisplay/ShortcutListCopy.h"
#include "ShortcutDisplay/TalkKey.h"

namespace zorvi::app {
namespace {

using namespace testing_chords;
using test::qs;
using test::shownContent;
using test::shownTexts;

class ShortcutsPanelTests : public test::PanelsFixture {
protected:
    // The caller keeps the returned host: dropped at once, it would be destroyed before the test
    // could use the panel. Each call also points `panel` at a new widget, so the other helpers
    // follow the latest one.
    std::unique_ptr<test::KitHost> host(Lang lang = Lang::en)
    {
        panel = new ShortcutsPanel(pages().shortcuts(), std::nullopt);
        return std::make_unique<test::KitHost>(panel, ThemeContext {.lang = lang}, QSize(640, 1000));
    }

    // Looks the row up by its target after pending redraws. Tests call it again after a click or a
    // store change, since a redraw may have replaced the widget. Null when no row has the action.
    ShortcutPanelRowView* row(ShortcutAction action) const
    {
        QApplication::processEvents();
        for (auto* view : shownContent(panel)->findChildren<ShortcutPanelRowView*>()) {
            if (view->row().target == ShortcutRowTarget {action})
                return view;
        }
        return nullptr;
    }

    void press(int code) { core().recordInput({TapInput::Kind::key, code, KeyChange::press}); }
    void release(int code) { core().recordInput({TapInput::Kind::key, code, KeyChange::release}); }

    // Null when the row has no such button, which is how the desktop test tells a missing button
    // from a disabled one. `view` itself must not be null.
    QAbstractButton* button(ShortcutPanelRowView* view, const char* name) const
    {
        return view->findChild<QAbstractButton*>(QString::fromLatin1(name));
    }

    // The key caps a row or panel draws, in tree order.
    static QStringList capsOf(QWidget* view)
    {
        QStringList caps;
        for (const KeyCapView* cap : shownContent(view)->findChildren<KeyCapView*>())
            caps.push_back(cap->text());
        return caps;
    }

    // Where a label of the row draws the baseline of `text`, from the row's top.
    static double baselineOf(ShortcutPanelRowView* view, const QString& text)
    {
        for (const TextLabel* label : view->findChildren<TextLabel*>()) {
            if (label->text() == text)
                return label->mapTo(view, QPointF(0, label->drawnBaseline())).y();
        }
        // Returning 0 lets the test go on, and the recorded failure keeps two missing labels, both
        // at 0, from passing as aligned.
        ADD_FAILURE() << "no label " << text.toStdString();
        return 0;
    }

    ShortcutsPanel* panel {nullptr};
};

TEST_F(ShortcutsPanelTests, aRecordedModifierChordBecomesTheTalkKeyAtOnce)
{
    std::vector<ShortcutSet> applied;
    core().onApplyShortcuts = [&](const ShortcutSet& set) {
        applied.push_back(set);
        core().setShortcuts(set);
    };
    const auto shown = host();
    button(row(ShortcutAction::pushToTalk), "pencil")->click();
    ASSERT_TRUE(row(ShortcutAction::pushToTalk)->isRecording());
    EXPECT_NE(row(ShortcutAction::pushToTalk)->recorder(), nullptr);
    EXPECT_TRUE(shownTexts(row(ShortcutAction::pushToTalk)).contains(qs(ShortcutListCopy::pressKeys(Lang::en))));

    // With modifiers alone, no ordinary key ends the chord. Alt goes up first and leaves Ctrl
    // held; one entry in `applied` shows that the two releases make one chord, Ctrl+Alt, and not a
    // second one of Ctrl alone.
    press(KeyCode::leftCtrl);
    press(KeyCode::leftAlt);
    release(KeyCode::leftAlt);
    release(KeyCode::leftCtrl);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied.front().chords(ShortcutAction::pushToTalk), std::vector {chord({M::leftControl, M::leftAlt})});
    EXPECT_FALSE(row(ShortcutAction::pushToTalk)->isRecording());
}

TEST_F(ShortcutsPanelTests, escapeCancelsAndAChordInUseIsRefusedWithItsMessage)
{
    const auto shown = host();
    const ShortcutSet before = core().shortcuts();
    button(row(ShortcutAction::pasteLast), "plus")->click();
    press(KeyCode::escape);
    EXPECT_FALSE(row(ShortcutAction::pasteLast)->isRecording());
    EXPECT_EQ(core().shortcuts(), before);

    button(row(ShortcutAction::pasteLast), "plus")->click();
    // Left Ctrl, left Super and C already belong to copy last. The refusal comes at the press of
    // C, with no release needed, and leaves the row recording so that another chord can be tried.
    press(KeyCode::leftCtrl);
    press(KeyCode::leftMeta);
    press(KeyCode::c);
    ASSERT_TRUE(row(ShortcutAction::pasteLast)->isRecording()) << "copy last's chord is refused";
    EXPECT_TRUE(shownTexts(row(ShortcutAction::pasteLast)).contains(qs(L10n::t(K::shortcutInUse, Lang::en))));
    EXPECT_EQ(core().shortcuts(), before);
}

TEST_F(ShortcutsPanelTests, resetAndLeavingThePanelEndTheRecording)
{
    // Starts from the alternative preset, because from the defaults the comparison after the reset
    // would hold even if the button changed nothing.
    core().setShortcuts(ShortcutSet::alternativePreset(FnKey::absent));
    const auto shown = host();
    button(row(ShortcutAction::handsFree), "pencil")->click();
    ASSERT_TRUE(core().shortcutEditor().editing());
    shownContent(panel)->findChild<PanelHeader*>()->actionButton()->click();
    EXPECT_FALSE(core().shortcutEditor().editing());
    EXPECT_EQ(core().shortcuts(), ShortcutSet::defaults());

    button(row(ShortcutAction::handsFree), "pencil")->click();
    ASSERT_TRUE(core().shortcutEditor().editing());
    panel->hide();
    EXPECT_FALSE(core().shortcutEditor().editing()) << "a recording never outlives the panel";
}

TEST_F(ShortcutsPanelTests, theCancelRowCannotAddASecondChord)
{
    const auto shown = host();
    QAbstractButton* plus = button(row(ShortcutAction::cancel), "plus");
    ASSERT_NE(plus, nullptr);
    // The button stays in the row but is disabled, and click() does nothing on a disabled Qt
    // button, so no recording starts.
    EXPECT_FALSE(plus->isEnabled());
    plus->click();
    EXPECT_FALSE(core().shortcutEditor().editing());
}

TEST_F(ShortcutsPanelTests, aLateLeaveOfTheRowBeforeKeepsTheNewHover)
{
    const auto shown = host();
    ShortcutsPanelModel& model = panel->model();
    // Moving between rows can report the new row's enter before the old row's leave. A leave
    // therefore clears the hover only for the row that holds it: leaving shortcut-2 keeps
    // shortcut-3, and leaving shortcut-3 clears it.
    model.setHovered("shortcut-3");
    model.leave("shortcut-2");
    EXPECT_EQ(core().hovered(), std::optional<std::string>("shortcut-3"));
    model.leave("shortcut-3");
    EXPECT_EQ(core().hovered(), std::nullopt);
}

TEST_F(ShortcutsPanelTests, theWindowsKeysCountOnlyWithoutTheKeyTap)
{
    const auto shown = host();
    button(row(ShortcutAction::pressEnter), "plus")->click();
    ShortcutsPanelModel& model = panel->model();
    // The same key press can reach the app through the key tap and through the window. While the
    // tap is active the window's Escape is ignored; once setHotkeyActive(false) is called, the
    // same event cancels the recording.
    model.windowInput({TapInput::Kind::key, KeyCode::escape, KeyChange::press});
    EXPECT_TRUE(core().shortcutEditor().editing()) << "the tap runs: it alone is heard";
    core().setHotkeyActive(false);
    model.windowInput({TapInput::Kind::key, KeyCode::escape, KeyChange::press});
    EXPECT_FALSE(core().shortcutEditor().editing());
}

// The hovered row's edit and add buttons are drawn on their own boxes when
// the panel is drawn at twice its size (a snapshot, a screen's scale), and
// nowhere else: the rows below stay clear of them.
TEST_F(ShortcutsPanelTests, aHoveredRowDrawsItsButtonsOnTheirBoxesAtTwiceTheScale)
{
    // Push to talk's buttons are both enabled; cancel's add is dimmed.
    for (const auto& [lang, hoverKey, action] : {std::tuple {Lang::en, "shortcut-0", ShortcutAction::pushToTalk},
             std::tuple {Lang::ar, "shortcut-0", ShortcutAction::pushToTalk},
             std::tuple {Lang::en, "shortcut-5", ShortcutAction::cancel},
             std::tuple {Lang::ar, "shortcut-5", ShortcutAction::cancel}}) {
        object = makeStore(lang);
        // Hover is set on the new store before the panel is built, so the row is highlighted from
        // its first drawing.
        core().setHovered(hoverKey);
        const auto shown = host(lang);
        ShortcutPanelRowView* hovered = row(action);
        ASSERT_TRUE(hovered->isHighlighted());
        const QImage image = test::imageAtTwiceTheScale(*panel);
        const auto inked = [&](const QRect& box) { return test::inked(image, box); };
        const char* language = lang == Lang::ar ? "Arabic" : "English";
        for (const char* name : {"pencil", "plus"}) {
            QAbstractButton* shownButton = button(hovered, name);
            ASSERT_NE(shownButton, nullptr);
            EXPECT_TRUE(inked(QRect(shownButton->mapTo(panel, QPoint()), shownButton->size())))
                << name << " of " << hovered->row().title << " in " << language;
            // The symbol keeps its size in the middle of its larger button, not stretched to it.
            const SymbolView* symbol = shownButton->findChild<SymbolView*>();
            ASSERT_NE(symbol, nullptr);
            EXPECT_EQ(symbol->size(), symbol->sizeHint()) << name;
            EXPECT_EQ(QRect(symbol->pos(), symbol->size()).center(), shownButton->rect().center()) << name;
        }
        // Past paste last's caps, on the side of its hidden buttons, lies nothing but the row.
        ShortcutPanelRowView* paste = row(ShortcutAction::pasteLast);
        QWidget* caps = paste->findChild<KeyCapView*>()->parentWidget();
        const QRect capsBox(caps->mapTo(panel, QPoint()), caps->size());
        const QRect rowBox(paste->mapTo(panel, QPoint()), paste->size());
        // Right-to-left layout mirrors the row, so the empty side is left of the caps in Arabic
        // and right of them in English. The insets keep the edges of the caps and the row out of
        // the box. With capsBox.right() at 400 in a row that starts at 0 and is 600 wide,
        // rowBox.right() is 599 and the English box runs from 404 to 597.
        const QRect beside = lang == Lang::ar
            ? QRect(QPoint(rowBox.left() + 2, rowBox.top() + 1), QPoint(capsBox.left() - 4, rowBox.bottom() - 2))
            : QRect(QPoint(capsBox.right() + 4, rowBox.top() + 1), QPoint(rowBox.right() - 2, rowBox.bottom() - 2));
        EXPECT_FALSE(inked(beside)) << language;
    }
}

TEST_F(ShortcutsPanelTests, rowsReadInBothLanguages)
{
    for (const Lang lang : {Lang::en, Lang::ar}) {
        object = makeStore(lang);
        const auto shown = host(lang);
        const QStringList all = shownTexts(panel);
        EXPECT_TRUE(all.contains(qs(ShortcutListCopy::notSet(lang)))) << "press Enter has no chord";
        EXPECT_TRUE(all.contains(qs(ShortcutListCopy::alternativeKeys(lang))));
        EXPECT_FALSE(all.contains(qs(ShortcutListCopy::fnHint(lang)))) << "no fn on this keyboard";
    }
}

// Where the desktop's shortcut service holds the keys, the panel and the
// general page's row show what is held there, in the home page's words while
// the desktop named no key; nothing on the panel records, resets or switches
// presets; our own chords come back when the desktop's service stops.
TEST_F(ShortcutsPanelTests, whereTheDesktopHoldsTheKeysTheListShowsItsKeysAndChangesNone)
{
    for (const Lang lang : {Lang::en, Lang::ar}) {
        object = makeStore(lang);
        // The desktop names a key for push to talk alone; the other rows get words in place of
        // caps. It is set before host(), so the first drawing already has them.
        core().setDesktopKeys(DesktopKeys {{{ShortcutAction::pushToTalk, "Ctrl+F9"}}});
        const auto shown = host(lang);
        EXPECT_TRUE(shownTexts(panel).contains(qs(ShortcutListCopy::desktopHolds(lang))));
        EXPECT_FALSE(shownTexts(panel).contains(qs(ShortcutListCopy::alternativeKeys(lang))));
        ASSERT_NE(shownContent(panel)->findChild<PanelHeader*>(), nullptr);
        EXPECT_EQ(shownContent(panel)->findChild<PanelHeader*>()->actionButton(), nullptr) << "no reset";

        // The expected caps are converted for the language, as cap names can differ. "Ctrl+F9" has
        // to become two caps, in that order.
        const QString ctrl = qs(ShortcutList::convertedCaps({"Ctrl"}, lang).front());
        const QString f9 = qs(ShortcutList::convertedCaps({"F9"}, lang).front());
        EXPECT_EQ(capsOf(row(ShortcutAction::pushToTalk)), (QStringList {ctrl, f9}));
        // The desktop named no key for hands-free.
        const std::string handsFree
            = TalkKey::of(core().shortcuts(), DesktopKeys {}, ShortcutAction::handsFree).spoken(lang);
        EXPECT_TRUE(capsOf(row(ShortcutAction::handsFree)).isEmpty());
        EXPECT_TRUE(
            shownTexts(row(ShortcutAction::handsFree)).contains(qs(row(ShortcutAction::handsFree)->row().note)));
        // Letter case is set aside here: the row's note and the spoken form share their words but
        // may be capitalised differently.
        EXPECT_EQ(
            QString::fromStdString(row(ShortcutAction::handsFree)->row().note).toLower(), qs(handsFree).toLower());
        // While the desktop holds the keys these actions are not heard, so their rows have no
        // caps, just the words that say so.
        for (const ShortcutAction action :
            {ShortcutAction::pasteLast, ShortcutAction::cancel, ShortcutAction::viewChanges}) {
            EXPECT_TRUE(capsOf(row(action)).isEmpty());
            EXPECT_TRUE(shownTexts(row(action)).contains(qs(ShortcutListCopy::notHeardHere(lang))));
        }
        // A note reads on its name's baseline, though it is smaller and its glyphs reach lower.
        int notes = 0;
        for (const ShortcutAction action : {ShortcutAction::pushToTalk, ShortcutAction::handsFree,
                 ShortcutAction::pasteLast, ShortcutAction::cancel}) {
            ShortcutPanelRowView* view = row(action);
            // Push to talk has caps and an empty note, so the search falls back to the "not set"
            // words, which its row does not show, and the row is skipped. The other three are
            // compared, hence the 3 below.
            const QString note = view->row().note.empty() ? qs(ShortcutListCopy::notSet(lang)) : qs(view->row().note);
            if (!shownTexts(view).contains(note))
                continue;
            EXPECT_EQ(baselineOf(view, note), baselineOf(view, qs(view->row().title))) << view->row().note;
            ++notes;
        }
        EXPECT_EQ(notes, 3) << "hands-free, paste last and cancel have notes";
        for (const ShortcutAction action : {ShortcutAction::pushToTalk, ShortcutAction::pasteLast}) {
            EXPECT_EQ(button(row(action), "pencil"), nullptr);
            EXPECT_EQ(button(row(action), "plus"), nullptr);
        }

        // The general page's row names the same key.
        auto* general = new GeneralPanel(pages().general());
        test::KitHost generalHost(general, {.lang = lang}, QSize(640, 1000));
        EXPECT_EQ(capsOf(general), (QStringList {ctrl, f9}));
        // Empty DesktopKeys and no value are different states. Empty means the desktop still holds
        // the keys but named none, so words replace the caps in both panels; std::nullopt further
        // down means that our own chords apply again.
        core().setDesktopKeys(DesktopKeys {});
        const std::string talk = core().talkKey().spoken(lang);
        EXPECT_TRUE(capsOf(row(ShortcutAction::pushToTalk)).isEmpty());
        EXPECT_EQ(QString::fromStdString(row(ShortcutAction::pushToTalk)->row().note).toLower(), qs(talk).toLower());
        EXPECT_TRUE(capsOf(general).isEmpty());
        EXPECT_TRUE(shownTexts(general).contains(qs(row(ShortcutAction::pushToTalk)->row().note)));

        core().setDesktopKeys(std::nullopt);
        EXPECT_NE(button(row(ShortcutAction::pushToTalk), "pencil"), nullptr);
        QStringList own;
        for (const std::string& cap :
            ShortcutList::caps(core().shortcuts().chords(ShortcutAction::pushToTalk).front(), lang))
            own.push_back(qs(cap));
        EXPECT_EQ(capsOf(row(ShortcutAction::pushToTalk)), own);
        EXPECT_FALSE(shownTexts(panel).contains(qs(ShortcutListCopy::desktopHolds(lang))));
        EXPECT_TRUE(shownTexts(panel).contains(qs(ShortcutListCopy::alternativeKeys(lang))));
    }
}

} // namespace
} // namespace zorvi::app
