/*
 * Checks the two tests a user can start on another application's text field: whether it can be
 * read for learning, and whether text in it can be switched in place. ScriptedField plays the
 * field, with flags for the ways it can misbehave, and ManualTimers moves time by hand, so nothing
 * happens until advance() is called. A check shows a first notice, waits, works on the field,
 * stores a record in the defaults and shows its verdict. Tests then compare the notices, the
 * stored records and what remains in the field.
 */
#include "Probes/AvailabilityProbes.h"

#include "Notices/Notice.h"
#include "Output/LearningAvailability.h"
#include "Output/SwitchAvailability.h"
#include "Support/CapturedDiagnostics.h"
#include "TestSupport/ManualTimers.h"
#include "Twins/InMemoryDefaults.h"

#include <gmock/gmock.h>

namespace zorvi {
namespace {

using testing::ElementsAre;
using Notices = std::vector<Notice>;

// One text field of another application, ASCII only, so that bytes are UTF-16 units.
class ScriptedField final : public FieldProbePort {
public:
    bool trustedAnswer {true};
    // Answers of successive probes; the last one repeats.
    std::vector<ProbedApp> apps {{"org.editor", "Editor", true}};
    // A site's host, if known. A browser without one cannot be recorded, as the switching outcomes
    // show.
    std::optional<std::string> host {};
    bool browser {false};
    bool focused {true};
    bool pasteWorks {true};
    // The field takes text written through the accessibility bus.
    bool accessibilityWrites {true};
    bool selectWorks {true};
    // A paste ignores the selection and lands at the caret.
    bool pasteLandsBeside {false};
    // A paste over a selection removes it and puts the text at the end.
    bool pasteGoesToEnd {false};
    // The caret cannot be read: nothing is ever found before it.
    bool caretReadable {true};
    std::string text {};
    // A byte offset into text, which must stay within 0 and text.size() for insert and erase to
    // work.
    std::size_t caret {0};
    int probes {0};
    int backspaces {0};

    bool trusted() override { return trustedAnswer; }
    ProbedApp probeFrontmost() override
    {
        // The count of earlier probes picks the answer, held at the last entry: with two apps, the
        // third probe gets apps[1] again. The list must not be empty, or there is no entry to fall
        // back on.
        const ProbedApp app = apps[std::min<std::size_t>(static_cast<std::size_t>(probes), apps.size() - 1)];
        ++probes;
        return app;
    }
    std::optional<std::string> browserHost(const std::string&) override { return host; }
    bool isKnownBrowser(const std::string&) override { return browser; }
    bool paste(const std::string& pasted) override
    {
        if (!pasteWorks)
            return false;
        // Erasing comes before inserting because it moves the caret to the start of the selection.
        // With "dictation-check" selected, the text becomes empty, the caret 0, and "dictation-ok"
        // is then inserted there.
        if (m_selection && !pasteLandsBeside)
            erase(*m_selection);
        // Applies just to a paste over a selection, so the first paste of the test text still
        // lands at the caret.
        if (m_selection && pasteGoesToEnd)
            caret = text.size();
        text.insert(caret, pasted);
        caret += pasted.size();
        m_selection.reset();
        return true;
    }
    std::optional<ProbeTarget> locate(const std::string& wanted) override
    {
        // The length test must come before the subtraction, which would wrap around for an
        // unsigned offset. A caret at 15 after "dictation-check" gives location 0.
        if (!caretReadable || caret < wanted.size() || text.compare(caret - wanted.size(), wanted.size(), wanted) != 0)
            return std::nullopt;
        return ProbeTarget {m_element, caret - wanted.size(), wanted.size(), wanted};
    }
    std::optional<ProbeTarget> replaceViaAccessibility(const ProbeTarget& target, const std::string& with) override
    {
        // A target whose text has changed meanwhile is refused, so the replacement cannot
        // overwrite anything else.
        if (!accessibilityWrites || !holds(target))
            return std::nullopt;
        text.replace(target.location, target.length, with);
        // An empty replacement leaves the caret at the target's start, which is where isGone()
        // looks for it.
        caret = target.location + with.size();
        return ProbeTarget {m_element, target.location, with.size(), with};
    }
    // Elements are the same when they are the same object; their contents are not compared.
    bool isFocused(const ProbeElement& element) override { return focused && &element == m_element.get(); }
    bool holds(const ProbeTarget& target) override
    {
        // The range is checked first, since compare() throws for a start beyond the end of the
        // text.
        return target.location + target.length <= text.size()
            && text.compare(target.location, target.length, target.text) == 0;
    }
    bool select(const ProbeTarget& target) override
    {
        if (!selectWorks)
            return false;
        // The caret stays where it was. With pasteLandsBeside, "dictation-ok" therefore goes in at
        // 15, behind the selected "dictation-check", and both remain.
        m_selection = {target.location, target.length};
        return true;
    }
    // Missing text is not enough: the caret must also stand where the text began, as it does after
    // a removal at that place.
    bool isGone(const ProbeTarget& target) override { return !holds(target) && caret == target.location; }
    bool pressBackspace() override
    {
        // Counts key presses, not characters: removing a whole selection is one. A press at the
        // start of the text is counted too, although it erases nothing.
        ++backspaces;
        if (m_selection)
            erase(*m_selection);
        else if (caret > 0)
            erase({caret - 1, 1});
        m_selection.reset();
        return true;
    }

private:
    void erase(std::pair<std::size_t, std::size_t> range)
    {
        text.erase(range.first, range.second);
        caret = range.first;
    }

    std::shared_ptr<ProbeElement> m_element {std::make_shared<ProbeElement>()};
    std::optional<std::pair<std::size_t, std::size_t>> m_selection {};
};

class AvailabilityProbesTest : public testing::Test {
protected:
    // Gives nullopt both when nothing was stored at all and when there is no record for this id.
    std::optional<DefaultsValue> learned(const std::string& appId) const
    {
        return entry("learningAvailability", appId);
    }
    std::optional<DefaultsValue> switched(const std::string& key) const { return entry("switchAvailability", key); }

    std::optional<DefaultsValue> entry(const std::string& storage, const std::string& key) const
    {
        const auto stored = defaults.dictionary(storage);
        if (!stored || !stored->contains(key))
            return std::nullopt;
        return stored->at(key);
    }

    static DefaultsValue switchRecord(const std::string& name, bool inPlace)
    {
        return DefaultsValue(DefaultsDictionary {{"inPlace", DefaultsValue(inPlace)}, {"name", DefaultsValue(name)}});
    }

    // Members are built in this order and probes comes last, because its initializer uses the
    // stores, the field, the timers and the diagnostics above it.
    InMemoryDefaults defaults;
    LearningAvailability learning {"learningAvailability", defaults};
    SwitchAvailability switching {"switchAvailability", defaults};
    std::shared_ptr<ScriptedField> field {std::make_shared<ScriptedField>()};
    test::ManualTimers timers;
    CapturedDiagnostics captured;
    Notices notices;
    AvailabilityProbes probes {{
        .field = field,
        .showNotice = [this](const Notice& notice) { notices.push_back(notice); },
        .after = timers.after(),
        .learning = learning,
        .switching = switching,
        .ownAppId = "zorvi",
        .diagnostics = captured.diagnostics(),
    }};
};

TEST_F(AvailabilityProbesTest, TheLearningCheckWaitsThreeSecondsThenRecordsAReadableField)
{
    probes.checkLearning();
    EXPECT_THAT(notices, ElementsAre(Notice(NoticeKind::checkingLearning)));
    // The wait is bracketed: no probe after 2.9 seconds, and the verdict as soon as 3.0 are
    // reached.
    timers.advance(Seconds(2.9));
    EXPECT_EQ(field->probes, 0);
    timers.advance(Seconds(0.1));
    EXPECT_THAT(notices, ElementsAre(Notice(NoticeKind::checkingLearning), Notice::learningWorks("Editor")));
    EXPECT_EQ(learned("org.editor"),
        DefaultsValue(DefaultsDictionary {{"name", DefaultsValue("Editor")}, {"readable", DefaultsValue(true)}}));
    EXPECT_TRUE(captured.contains("learning probe org.editor readable=true"));
}

TEST_F(AvailabilityProbesTest, AnUnreadableFieldIsProbedAgainHalfASecondLaterAndTheSecondAnswerCounts)
{
    field->apps = {{"org.editor", "Editor", false}, {"org.editor", "Editor", true}};
    probes.checkLearning();
    timers.advance(Seconds(3.0));
    EXPECT_EQ(field->probes, 1);
    // The first answer was unreadable, so another probe follows at 3.5 seconds and its answer is
    // the one shown.
    timers.advance(Seconds(0.5));
    EXPECT_EQ(field->probes, 2);
    EXPECT_EQ(notices.back(), Notice::learningWorks("Editor"));

    notices.clear();
    // The probe count goes on from 2, but a list of one entry repeats that entry, so both probes
    // find the field unreadable.
    field->apps = {{"org.terminal", "Terminal", false}};
    probes.checkLearning();
    timers.advance(Seconds(3.5));
    EXPECT_EQ(notices.back(), Notice::learningUnavailable("Terminal"));
    EXPECT_EQ(learned("org.terminal"),
        DefaultsValue(DefaultsDictionary {{"name", DefaultsValue("Terminal")}, {"readable", DefaultsValue(false)}}));
}

TEST_F(AvailabilityProbesTest, ChecksThatCannotProbeAnotherApplicationRecordNothing)
{
    struct Case {
        const char* name;
        bool trusted;
        ProbedApp app;
        NoticeKind answer;
    };
    for (const Case& check : {
             Case {
                 "our own settings window in front", true, {"zorvi", "Zorvi", true}, NoticeKind::learningNeedsOtherApp},
             Case {"no application known", true, {"", "", false}, NoticeKind::learningNeedsOtherApp},
             Case {"fields cannot be reached", false, {"org.editor", "Editor", true}, NoticeKind::accessibilityOff},
         }) {
        SCOPED_TRACE(check.name);
        field->trustedAnswer = check.trusted;
        field->apps = {check.app};
        notices.clear();
        probes.checkLearning();
        // Both checks run side by side, so their two opening notices come first and the two
        // refusals follow.
        probes.checkSwitching();
        timers.advance(Seconds(4));
        EXPECT_THAT(notices,
            ElementsAre(Notice(NoticeKind::checkingLearning), Notice(NoticeKind::checkingSwitching),
                Notice(check.answer), Notice(check.answer)));
        EXPECT_FALSE(probes.switchCheckRunning());
        EXPECT_EQ(defaults.object("learningAvailability"), std::nullopt);
        EXPECT_EQ(defaults.object("switchAvailability"), std::nullopt);
        // The switching check must give up before it pastes any test text.
        EXPECT_EQ(field->text, "");
    }
}

TEST(AvailabilityProbesOwnApp, AnyKnownApplicationCountsAsAnotherWhenOurOwnIdIsUnknown)
{
    // An empty own id does not block a known application, but an empty application id is refused
    // even when the two are equal.
    EXPECT_TRUE(AvailabilityProbes::isOtherApp("org.editor", ""));
    EXPECT_TRUE(AvailabilityProbes::isOtherApp("org.editor", "zorvi"));
    EXPECT_FALSE(AvailabilityProbes::isOtherApp("zorvi", "zorvi"));
    EXPECT_FALSE(AvailabilityProbes::isOtherApp("", ""));
}

// Each way a field answers the switching check: what it records, what the user
// is told, and that no test text stays behind unless the check says so.
TEST_F(AvailabilityProbesTest, SwitchingOutcomes)
{
    // An empty inPlace means that no record may be stored, whereas false is a stored result.
    // textLeft and backspaces describe the field after the check has ended.
    struct Case {
        const char* name;
        std::function<void(ScriptedField&)> script;
        Notice answer;
        std::optional<bool> inPlace;
        std::string textLeft;
        int backspaces;
    };
    // With no writing through the bus, the field goes from "dictation-check" to "dictation-ok" by
    // select and paste, and one Backspace over the selected text empties it. Where the paste goes
    // to the end instead, "z" becomes "zdictation-ok" and that Backspace leaves "z". Where it
    // lands beside, one Backspace removes the first copy and "dictation-ok" stays, so the user is
    // asked to clean up.
    const std::vector<Case> cases {
        {"written through the accessibility bus", [](ScriptedField&) {}, Notice::switchingWorks("Editor"), true, "", 0},
        {"pasted over the selection, removed by our Backspace", [](ScriptedField& f) { f.accessibilityWrites = false; },
            Notice::switchingWorks("Editor"), true, "", 1},
        {"the paste over the test text goes elsewhere: copy only",
            [](ScriptedField& f) {
                f.accessibilityWrites = false;
                f.pasteGoesToEnd = true;
                f.text = "z";
            },
            Notice::switchingCopyOnly("Editor"), false, "z", 1},
        {"neither written nor selectable: the test text cannot be removed",
            [](ScriptedField& f) {
                f.accessibilityWrites = false;
                f.selectWorks = false;
            },
            Notice(NoticeKind::switchingCleanup), false, "dictation-check", 0},
        {"the paste lands beside the test text: clean-up after removing the first copy",
            [](ScriptedField& f) {
                f.accessibilityWrites = false;
                f.pasteLandsBeside = true;
            },
            Notice(NoticeKind::switchingCleanup), false, "dictation-ok", 1},
        {"nothing can be pasted", [](ScriptedField& f) { f.pasteWorks = false; }, Notice(NoticeKind::switchingCleanup),
            std::nullopt, "", 0},
        {"the pasted text is not found", [](ScriptedField& f) { f.caretReadable = false; },
            Notice(NoticeKind::switchingCleanup), false, "dictation-check", 0},
        {"a browser page without a host", [](ScriptedField& f) { f.browser = true; },
            Notice(NoticeKind::switchingNoSite), std::nullopt, "", 0},
    };
    for (const Case& check : cases) {
        SCOPED_TRACE(check.name);
        *field = ScriptedField {};
        // The script changes the object that the probes already hold; the line above resets that
        // object in place instead of making a new one.
        check.script(*field);
        // A record left by the row before would hide a missing one, or break the rows that expect
        // none.
        defaults.remove("switchAvailability");
        notices.clear();

        probes.checkSwitching();
        // The mark is set as soon as the check starts, before any timer has fired.
        EXPECT_TRUE(probes.switchCheckRunning());
        timers.advance(Seconds(5));
        EXPECT_THAT(notices, ElementsAre(Notice(NoticeKind::checkingSwitching), check.answer));
        EXPECT_FALSE(probes.switchCheckRunning()) << "the running mark is cleared on every ending";
        EXPECT_EQ(switched("app:org.editor"),
            check.inPlace ? std::optional(switchRecord("Editor", *check.inPlace)) : std::nullopt);
        EXPECT_EQ(field->text, check.textLeft);
        EXPECT_EQ(field->backspaces, check.backspaces);
    }
    // Diagnostics are collected over all rows, so this shows that at least one check logged its
    // success.
    EXPECT_TRUE(captured.contains("switch probe inPlace=true"));
}

TEST_F(AvailabilityProbesTest, AWebPageIsRecordedByItsHost)
{
    // With a host, the key starts with "site:" and the host also serves as the name in the notice,
    // where an application would use "app:" and its own name.
    field->host = "mail.example.com";
    field->browser = true;
    probes.checkSwitching();
    timers.advance(Seconds(5));
    EXPECT_EQ(notices.back(), Notice::switchingWorks("mail.example.com"));
    EXPECT_EQ(switched("site:mail.example.com"), switchRecord("mail.example.com", true));
}

TEST_F(AvailabilityProbesTest, ASecondSwitchingPressDuringACheckDoesNothing)
{
    probes.checkSwitching();
    timers.advance(Seconds(1));
    // Pressed one second into the first wait. A second run would add an opening notice, and two
    // verdicts would make the count below exceed 2.
    probes.checkSwitching();
    EXPECT_THAT(notices, ElementsAre(Notice(NoticeKind::checkingSwitching)));
    timers.advance(Seconds(5));
    EXPECT_EQ(notices.size(), 2U);
    EXPECT_EQ(field->text, "");

    // Once it ended, the button works again.
    probes.checkSwitching();
    EXPECT_EQ(notices.back(), Notice(NoticeKind::checkingSwitching));
}

TEST_F(AvailabilityProbesTest, ALeftFieldIsJudgedAtOnceWithoutTouchingIt)
{
    // With both ways of replacing turned off, the test text has to stay. Focus is then taken away
    // after three seconds, and one more second must be enough for the verdict.
    field->accessibilityWrites = false;
    field->selectWorks = false;
    probes.checkSwitching();
    timers.advance(Seconds(3.0));
    field->focused = false;
    timers.advance(Seconds(1));
    EXPECT_EQ(notices.back(), Notice(NoticeKind::switchingCleanup));
    EXPECT_EQ(field->text, "dictation-check");
    // A key pressed after the focus has moved could land in some other field, so no Backspace may
    // be sent.
    EXPECT_EQ(field->backspaces, 0);
}

} // namespace
} // namespace zorvi
