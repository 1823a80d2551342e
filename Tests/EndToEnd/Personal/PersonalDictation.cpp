#include "Personal/PersonalDictation.h"

#include "AppTestSupport/EventLoop.h"

#include <QJsonArray>

namespace zorvi::test {

void PersonalDictation::SetUpTestSuite()
{
    s_app = std::make_unique<RunningZorvi>();
}

void PersonalDictation::TearDownTestSuite()
{
    s_app.reset();
}

void PersonalDictation::restart()
{
    s_app.reset();
    s_app = std::make_unique<RunningZorvi>();
}

void PersonalDictation::SetUp()
{
    ASSERT_TRUE(hands.ready()) << "no XTest keyboard on the display";
    ASSERT_TRUE(app().ready()) << "the key tap or the socket did not come up: " << app().output();
    app().post(QStringLiteral("/test/reset"), {});
    // The service keeps what it receives only while a test asks.
    app().post(QStringLiteral("/test/record"), {});
}

void PersonalDictation::pause(int ms)
{
    waitUntil([] { return false; }, ms);
}

void PersonalDictation::openFromGeneralPanel(const std::string& row)
{
    ASSERT_TRUE(RunningZorvi::hand({QStringLiteral("--action=settings")}));
    const std::string name = "Change · " + row;
    const auto change = tree().find(name, 15000, "push button");
    ASSERT_TRUE(change) << "the general panel's " << name << " button; " << app().output();
    ASSERT_TRUE(change->act("Press"));
}

void PersonalDictation::backToGeneralPanel()
{
    // The sub-panel's back link and the sidebar's row both lead there.
    const auto general = tree().find("General", 10000, "push button");
    ASSERT_TRUE(general) << "a way back to the general panel";
    ASSERT_TRUE(general->act("Press"));
}

bool PersonalDictation::shownChosen(const std::string& name) const
{
    const auto row = tree().find(name, 500, "push button");
    return row && row->description() == "selected";
}

void PersonalDictation::answerNext(const std::vector<QJsonValue>& answers)
{
    QJsonArray list;
    for (const QJsonValue& answer : answers)
        list.append(answer);
    app().post(QStringLiteral("/test/answers"), {{QStringLiteral("answers"), list}});
}

void PersonalDictation::hold(const std::vector<int>& keys, int ms)
{
    for (const int key : keys)
        hands.press(key);
    pause(ms);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        hands.release(*key);
}

std::optional<RunningZorvi::Dictation> PersonalDictation::answered(int timeoutMs)
{
    std::optional<RunningZorvi::Dictation> found;
    waitUntil(
        [&] {
            for (const auto& dictation : app().dictations()) {
                if (dictation.answeredAt) {
                    found = dictation;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

bool PersonalDictation::anyDictationWithin(int ms)
{
    return waitUntil([] { return !app().dictations().empty(); }, ms);
}

std::string PersonalDictation::whatHappened()
{
    std::string text = "notices:";
    for (const auto& notice : app().notices())
        text += " " + notice;
    text += "; received:";
    for (const auto& type : app().receivedTypes())
        text += " " + type;
    return text;
}

} // namespace zorvi::test
