// A formatted snippet made on the snippets page of the running program, as
// a user makes it (its cue and text typed, part made bold and part a link
// with the editor's tools), is kept on the service in its stored form; spoken,
// the service answers with the snippet's text in place of its cue, and the
// program pastes it with its formatting where the field takes formatting (a
// Qt rich-text editor reads the HTML form, a GTK view the RTF form) and as
// plain text where it takes only text. What arrived is read back from the fields.
#include "AppTestSupport/EventLoop.h"
#include "Desktop/Speech.h"
#include "Personal/PersonalDictation.h"
#include "Shortcuts/KeyCode.h"
#include "Typing/TargetField.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zorvi::test {
namespace {

using Toolkit = TargetField::Toolkit;

const std::string cue = "office hours";
const std::string typed = "Office hours: 9 to 5, see the page";
const std::string address = "https://example.com/hours";
// Its stored form, and what that reads as in plain text: a link as "text: address".
const std::string stored = "**Office hours:** 9 to 5, see [the page](https://example.com/hours)";
const std::string plain = "Office hours: 9 to 5, see the page: https://example.com/hours";
const std::string spoken = "Here you go. " + plain;

constexpr int keyEnter = 28; // KEY_ENTER

// The snippet of that cue in the profile the service keeps, if there is one.
std::optional<QJsonObject> storedSnippet(const RunningZorvi& app)
{
    for (const QJsonValue snippet : app.get(QStringLiteral("/v1/profile"))[QStringLiteral("snippets")].toArray())
        if (snippet[QStringLiteral("cue")].toString().toStdString() == cue)
            return snippet.toObject();
    return std::nullopt;
}

struct Target {
    const char* name;
    Toolkit toolkit;
    QStringList arguments;
    // The field's formatting as it describes it; none for a field that only takes text.
    std::optional<std::string> formatted;
};

TEST_F(PersonalDictation, ASnippetMadeOnThePageArrivesFormattedWhereTheFieldTakesFormatting)
{
    ASSERT_TRUE(RunningZorvi::hand({QStringLiteral("--action=open-zorvi")}));
    press("Snippets");
    press("New snippet");
    typeInto("Cue", cue, cue);
    typeInto("Text", typed, typed);
    const auto editor = tree().find("Text", 5000, "text");
    ASSERT_TRUE(editor);
    // "Office hours:" bold, and "the page" a link.
    ASSERT_TRUE(editor->select(0, 13));
    press("Bold");
    // A pressed button clicks a moment later: the selection moves on once the bold is kept.
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto kept = storedSnippet(app());
            return kept
                && (*kept)[QStringLiteral("rich")].toString()
                == QStringLiteral("**Office hours:** 9 to 5, see the page");
        },
        15000))
        << "the bold part was not kept";
    // Saved meanwhile: the same field still holds the text.
    const auto again = tree().find("Text", 5000, "text");
    ASSERT_TRUE(again && again->text() == typed);
    ASSERT_TRUE(again->select(26, 34));
    press("Link");
    typeInto("Link address", "example.com/hours", address);
    hands.tap(keyEnter);
    if (HasFatalFailure())
        return;

    std::optional<QJsonObject> saved;
    EXPECT_TRUE(waitUntil(
        [&] {
            saved = storedSnippet(app());
            return saved && (*saved)[QStringLiteral("rich")].toString().toStdString() == stored;
        },
        20000))
        << "kept on the service: " << (saved ? QJsonDocument(*saved).toJson().toStdString() : "nothing");
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)[QStringLiteral("text")].toString().toStdString(), plain);

    const std::string formatted
        = "Here you go. <b>Office hours:</b> 9 to 5, see <a https://example.com/hours>the page</a>";
    const std::vector<Target> targets {
        {"Qt rich-text editor", Toolkit::qt, {QStringLiteral("--rich")}, formatted},
        {"GTK view that reads RTF", Toolkit::gtk, {QStringLiteral("--rich")}, formatted},
        {"GTK plain text view", Toolkit::gtk, {QStringLiteral("--text-view")}, std::nullopt},
    };
    for (const Target& target : targets) {
        SCOPED_TRACE(target.name);
        TargetField field(target.toolkit, target.arguments);
        ASSERT_TRUE(field.focused());
        answerNext({QJsonObject {{QStringLiteral("text"), QString::fromStdString(spoken)},
            {QStringLiteral("snippets"), QJsonArray {QString::fromStdString(cue)}}}});
        const Speech::Playing speech;
        // The previous dictation's correction window lets go of the focus first.
        pause(1200);
        hold({KeyCode::rightAlt}, 900);
        if (target.formatted) {
            EXPECT_TRUE(field.waitForRich(*target.formatted, 20000)) << field.rich() << "; " << whatHappened();
        } else {
            EXPECT_TRUE(field.waitForText(spoken, 20000)) << field.text() << "; " << whatHappened();
            pause(500);
            EXPECT_EQ(field.rich(), spoken) << "a plain view holds no formatting";
        }
        EXPECT_TRUE(app().settled()) << "the delivery did not end";
        app().post(QStringLiteral("/test/reset"), {});
        app().post(QStringLiteral("/test/record"), {});
    }
}

} // namespace
} // namespace zorvi::test
