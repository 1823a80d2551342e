// A formatted snippet in the user's profile, spoken: the service answers
// with the snippet's text in place of its cue, and the program pastes it
// with its formatting where the field takes formatting (a Qt rich-text
// editor reads the HTML form, a GTK view the RTF form) and as plain text
// where it takes only text. What arrived is read back from the fields.
#include "AppTestSupport/EventLoop.h"
#include "Desktop/Speech.h"
#include "Personal/PersonalDictation.h"
#include "Shortcuts/KeyCode.h"
#include "Typing/TargetField.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zorvi::test {
namespace {

using Toolkit = TargetField::Toolkit;

const QString cue = QStringLiteral("office hours");
const QString rich = QStringLiteral("**Office hours:** 9 to 5, see [the page](https://example.com/hours)");
// What the formatted form reads as in plain text: a link as "text: address".
const std::string plain = "Office hours: 9 to 5, see the page: https://example.com/hours";
const std::string spoken = "Here you go. " + plain;

struct Target {
    const char* name;
    Toolkit toolkit;
    QStringList arguments;
    // The field's formatting as it describes it; none for a field that only takes text.
    std::optional<std::string> formatted;
};

TEST_F(PersonalDictation, ASpokenSnippetArrivesFormattedWhereTheFieldTakesFormatting)
{
    const int revision = app().get(QStringLiteral("/v1/profile"))[QStringLiteral("revision")].toInt();
    const QJsonObject saved = app().post(QStringLiteral("/v1/profile/snippets"),
        {{QStringLiteral("cue"), cue}, {QStringLiteral("text"), QString::fromStdString(plain)},
            {QStringLiteral("rich"), rich}, {QStringLiteral("revision"), revision}});
    ASSERT_EQ(saved[QStringLiteral("snippets")].toArray().size(), 1) << "the service kept the snippet";
    // The program reads the profile as it starts.
    restart();
    ASSERT_TRUE(app().ready()) << app().output();
    app().post(QStringLiteral("/test/record"), {});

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
        answerNext({QJsonObject {
            {QStringLiteral("text"), QString::fromStdString(spoken)}, {QStringLiteral("snippets"), QJsonArray {cue}}}});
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
        app().post(QStringLiteral("/test/reset"), {});
        app().post(QStringLiteral("/test/record"), {});
        pause(1500);
    }
}

} // namespace
} // namespace zorvi::test
